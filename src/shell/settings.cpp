#include "console/input.h"
#include "console/number_form.h"
#include "shell/shell.h"

namespace qm {

namespace {

constexpr int kConfigFile = 1;

// How a line of the configuration file holds its setting.
enum class Form {
  kTextItem,   // one text item: it ends at a comma unless typed in double quotes
  kWholeLine,  // the line as it is, commas and quotes included
  kNumber,     // a number in the form numbers are printed in
};

struct ConfigLine {
  Form form;
  std::string Settings::*text = nullptr;
  float Settings::*number = nullptr;
};

// The thirteen lines of the configuration file, in their order.
const ConfigLine kConfigLines[] = {
    {Form::kTextItem, &Settings::programDrive},
    {Form::kTextItem, &Settings::programPath},
    {Form::kTextItem, &Settings::workDrive},
    {Form::kTextItem, &Settings::workPath},
    {Form::kNumber, nullptr, &Settings::beepOption},
    {Form::kNumber, nullptr, &Settings::spareNumber1},
    {Form::kNumber, nullptr, &Settings::spareNumber2},
    {Form::kWholeLine, &Settings::spareText1},
    {Form::kWholeLine, &Settings::spareText2},
    {Form::kNumber, nullptr, &Settings::spareNumber3},
    {Form::kNumber, nullptr, &Settings::defaultColor},
    {Form::kNumber, nullptr, &Settings::highlightColor},
    {Form::kNumber, nullptr, &Settings::vnumBase},
};

// One line into its setting. A line past the end is reported by the trap and the setting
// keeps its value. A text item ends at a comma; what follows it on the line is not taken
// into the next setting, so one comma cannot shift every later setting out of its line.
void readConfigLine(Shell& m, const ConfigLine& c) {
  std::string line;
  if (!m.files.readLine(kConfigFile, line)) return;
  switch (c.form) {
    case Form::kTextItem:
      m.settings.*c.text = textItem(line);
      break;
    case Form::kWholeLine:
      m.settings.*c.text = line;
      break;
    case Form::kNumber:
      m.settings.*c.number = parseNumber(line);
      break;
  }
}

}  // namespace

void loadSettings(Shell& m) {
  Settings& s = m.settings;
  s.defaultColor = 3;
  s.highlightColor = 4;
  m.con.cls();
  useHighlightColor(m);
  m.con.locate(6, 1);
  m.con.printLine("Loading your configuration file.");
  m.con.beep();
  pauseUntilKey(m);
  useDefaultColor(m);

  m.scratchText = "QMW.CFG";
  if (!m.opened(m.files.openRead(kConfigFile, m.scratchText))) {
    applyDefaultSettings(m);
    return;
  }
  // Held, so that each line missing from a short file is reported as a read past its end.
  m.files.hold(kConfigFile);
  for (const ConfigLine& line : kConfigLines) readConfigLine(m, line);
  m.files.hold(kConfigFile, false);
  m.files.close(kConfigFile);
  if (s.vnumBase == 0) s.vnumBase = 100;
}

void applyDefaultSettings(Shell& m) {
  Settings& s = m.settings;
  s.defaultColor = 3;
  s.highlightColor = 4;
  useHighlightColor(m);
  m.con.locate(6, 1);
  m.con.printLine("Configuration File Not Found or Error In File! Using Defaults!");
  m.con.beep();
  pause(m);
  useDefaultColor(m);
  s.programDrive = "C:";
  s.programPath = "\\QMW\\";
  s.workDrive = "C:";
  s.workPath = "\\QMW\\WORK\\";
  s.vnumBase = 100;
}

void saveSettings(Shell& m, int variant) {
  const Settings& s = m.settings;
  if (variant == 2) {
    m.con.cls();
    m.con.locate(10, 1);
    m.con.printLine("Saving your configuration.");
  }
  m.scratchText = s.programDrive + s.programPath + (variant == 2 ? "qmw.cfg" : "QMW.CFG");
  if (!m.opened(m.files.openWrite(kConfigFile, m.scratchText))) {
    // The trap has said why; the settings in memory stay as they were, whichever screen
    // saved them (the defaults would put the zone back to 100 without a word).
    m.files.close(kConfigFile);
    if (variant == 2) pause(m);
    return;
  }
  float base = (variant == 2 && s.vnumBase == 0) ? 100 : s.vnumBase;
  // A line that cannot be written has been reported and the file given up: the
  // configuration that was there stays as it was.
  for (const ConfigLine& c : kConfigLines) {
    std::string line;
    if (c.form != Form::kNumber) {
      line = s.*c.text;
    } else {
      line = printedNumber(c.number == &Settings::vnumBase ? base : s.*c.number);
    }
    if (!m.files.writeLine(kConfigFile, line)) return;
  }
  m.files.close(kConfigFile);
}

LineEnds serverLineEnds(const Settings& s) {
  return s.serverFilesEndInLf() ? LineEnds::lf : LineEnds::crlf;
}

}  // namespace qm

namespace qm {

std::string fittedName(std::string_view name, std::size_t width) {
  if (name.size() <= width) return std::string(name);
  if (width <= 3) return std::string(width, '.');
  return "..." + std::string(name.substr(name.size() - (width - 3)));
}

}  // namespace qm
