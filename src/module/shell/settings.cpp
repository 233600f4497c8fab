#include "console/input.h"
#include "console/number_form.h"
#include "module/shell/shell.h"

namespace qm {

namespace {

constexpr int kConfigFile = 1;

// Reads one line of the open configuration file; a line past the end is reported by the
// trap and leaves `line` as it was, so the field keeps its value.
bool readConfigLine(Module& m, std::string& line) { return m.files.readLine(kConfigFile, line); }

void readTextItem(Module& m, std::string& field) {
  std::string line;
  // The item ends at a comma; what follows it on the line is not taken into the next
  // setting, so one comma cannot shift every later setting out of its line.
  if (readConfigLine(m, line)) field = textItem(line);
}

void readWholeLine(Module& m, std::string& field) {
  std::string line;
  if (readConfigLine(m, line)) field = line;
}

void readNumber(Module& m, float& field) {
  std::string line;
  if (readConfigLine(m, line)) field = parseNumber(line);
}

}  // namespace

void loadSettings(Module& m) {
  Settings& s = m.settings;
  s.defaultColor = 3;
  s.highlightColor = 4;
  m.con.cls();
  useHighlightColor(m);
  m.con.locate(6, 1);
  m.con.printLine("Loading your configuration file.");
  m.con.beep();
  pause(m);
  useDefaultColor(m);

  m.scratchText = "QMW.CFG";
  m.files.openRead(kConfigFile, m.scratchText);
  if (m.openFailed()) {
    applyDefaultSettings(m);
    return;
  }
  // Held, so that each line missing from a short file is reported as a read past its end.
  m.files.hold(kConfigFile);
  readTextItem(m, s.programDrive);
  readTextItem(m, s.programPath);
  readTextItem(m, s.workDrive);
  readTextItem(m, s.workPath);
  readNumber(m, s.beepOption);
  readNumber(m, s.spareNumber1);
  readNumber(m, s.spareNumber2);
  readWholeLine(m, s.spareText1);
  readWholeLine(m, s.spareText2);
  readNumber(m, s.spareNumber3);
  readNumber(m, s.defaultColor);
  readNumber(m, s.highlightColor);
  readNumber(m, s.vnumBase);
  m.files.hold(kConfigFile, false);
  m.files.close(kConfigFile);
  if (s.vnumBase == 0) s.vnumBase = 100;
}

void applyDefaultSettings(Module& m) {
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

void saveSettings(Module& m, int variant) {
  const Settings& s = m.settings;
  if (variant == 2) {
    m.con.cls();
    m.con.locate(10, 1);
    m.con.printLine("Saving your configuration.");
  }
  m.scratchText = s.programDrive + s.programPath + (variant == 2 ? "qmw.cfg" : "QMW.CFG");
  m.files.openWrite(kConfigFile, m.scratchText);
  if (m.openFailed()) {
    if (variant == 1) {
      applyDefaultSettings(m);
    } else {
      m.files.close(kConfigFile);
      pause(m);
    }
    return;
  }
  float base = (variant == 2 && s.vnumBase == 0) ? 100 : s.vnumBase;
  const std::string lines[] = {
      s.programDrive,
      s.programPath,
      s.workDrive,
      s.workPath,
      printedNumber(s.beepOption),
      printedNumber(s.spareNumber1),
      printedNumber(s.spareNumber2),
      s.spareText1,
      s.spareText2,
      printedNumber(s.spareNumber3),
      printedNumber(s.defaultColor),
      printedNumber(s.highlightColor),
      printedNumber(base),
  };
  // A line that cannot be written has been reported and the file given up: the
  // configuration that was there stays as it was.
  for (const auto& line : lines) {
    if (!m.files.writeLine(kConfigFile, line)) return;
  }
  m.files.close(kConfigFile);
}

}  // namespace qm
