// Bytes read from files never reach the terminal as controls: escape sequences, C1 controls
// and NUL in a reference table and in a work file's texts are shown as glyphs, and the bytes
// the program writes to the terminal hold none of them.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include "kit_drive.h"

namespace e2e {
namespace {

using namespace std::string_literals;

// Each carries a marker that must be seen on the screen as text.
const std::vector<std::string> kHostile = {
    "osc\x1b]0;INJECTED-TITLE\x07!"s,                            // set the window title
    "clip\x1b]52;c;SU5KRUNURUQ=\x07!"s,                          // write the clipboard
    "csi\x1b[6n\x1b[31;1;4mINJECTED-SGR\x1b[0m!"s,               // report the cursor, colours
    "c1\x9b"s + "2J\x9d"s + "0;x\x9cINJECTED-C1!"s,              // C1 controls as single bytes
    "u8\xc2\x9b"s + "6n\xc2\x9d"s + "0;y\xc2\x9cINJECTED-U8!"s,  // C1 controls in UTF-8
    "nul\x00"s + "x\x1bPqINJECTED-DCS\x1b\\!"s,                  // NUL, a device control string
};

// The sequences the hostile texts would put on the wire if they got through.
const std::vector<std::string> kMustNotReach = {
    "\x1b]0;"s, "\x1b]52;"s, "\x1b[6n"s, "\x1b[31;1;4m"s, "\x1bPq"s, "\x1b\\"s,
};

// Every problem with the bytes written: a sequence of the hostile texts, a NUL, a byte that
// is not UTF-8, or a C1 control encoded in UTF-8.
std::string wireProblems(const std::string& out) {
  std::string problems;
  for (const std::string& seq : kMustNotReach) {
    if (out.find(seq) != std::string::npos) problems += "sequence reached the terminal; ";
  }
  for (std::size_t i = 0; i < out.size();) {
    const auto c = static_cast<unsigned char>(out[i]);
    if (c == 0) problems += "NUL at byte " + std::to_string(i) + "; ";
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    bool valid = n != 0 && i + n <= out.size();
    char32_t cp = valid ? (c & (0x7F >> n)) : 0;
    for (std::size_t k = 1; valid && k < n; ++k) {
      const auto b = static_cast<unsigned char>(out[i + k]);
      valid = (b & 0xC0) == 0x80;
      cp = (cp << 6) | (b & 0x3F);
    }
    if (!valid) {
      problems += "raw byte " + std::to_string(c) + " at byte " + std::to_string(i) + "; ";
      ++i;
      continue;
    }
    if (cp >= 0x80 && cp <= 0x9F) problems += "C1 control " + std::to_string(cp) + "; ";
    i += n;
  }
  return problems;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

TEST(EscapeInjection, HostileTextsInATableAndAWorkFileAreShownNeverSent) {
  if (!std::filesystem::exists(kBinDir / "oqmw")) GTEST_SKIP() << "oqmw is not built";
  // The check of the wire would see each hostile text, were it sent as it is.
  for (const std::string& text : kHostile) EXPECT_NE(wireProblems(text), "") << text;
  KitDrive drive("inject");
  // The type table: nothing but hostile lines.
  std::string table;
  for (const std::string& line : kHostile) table += line + "\r\n";
  writeFile(drive.programDir() / "TypeFlag.txt", table);
  // A work file whose first item holds a hostile text in each field the browser shows as it
  // is: the four descriptions, the extra and the wear flags (the type is shown by name).
  const int fields[15] = {0, 1, 2, 3, -1, 4, 5, -1, -1, -1, -1, -1, -1, -1, -1};
  std::string work = " 30 \r\n 1 \r\n";
  for (int field : fields) work += (field < 0 ? "" : kHostile[field]) + "\r\n";
  for (int item = 2; item <= 100; ++item) {
    work += " 0 \r\n";
    for (int field = 0; field < 15; ++field) work += "\r\n";
  }
  writeFile(drive.programDir() / "WORK" / "zone", work);

  VtermSession s(drive.launch(drive.aloneCopyOf("oqmw")));
  ASSERT_TRUE(s.waitForText(11, "(Q)uit", 10s)) << s.screenDump();
  s.send("L");
  ASSERT_TRUE(s.waitForText(6, "Filename (or blank to cancel):")) << s.screenDump();
  s.send("zone\r");
  ASSERT_TRUE(s.waitForText(13, "VNum Base=  30")) << s.screenDump();

  // The browser shows the item's texts.
  s.send("E");
  ASSERT_TRUE(s.waitForText(23, "Press +/- to scan")) << s.screenDump();
  EXPECT_EQ(s.rowText(6), "Item#  3000");
  for (const char* marker :
       {"INJECTED-TITLE", "INJECTED-SGR", "INJECTED-C1", "INJECTED-U8", "INJECTED-DCS"}) {
    EXPECT_NE(s.screenDump().find(marker), std::string::npos) << marker << "\n" << s.screenDump();
  }
  // The field editor's type list shows the table.
  s.send("E");
  ASSERT_TRUE(s.waitForText(6, "Alias List: ?")) << s.screenDump();
  s.send("\r");
  ASSERT_TRUE(s.waitForText(6, "Short Description:")) << s.screenDump();
  s.send("\r");
  ASSERT_TRUE(s.waitForText(6, "Long Description:")) << s.screenDump();
  s.send("\r");
  ASSERT_TRUE(s.waitForText(7, "Choose a Letter")) << s.screenDump();
  ASSERT_TRUE(s.waitFor([&] { return s.screenDump().find("INJECTED-DCS") != std::string::npos; }))
      << s.screenDump();
  for (const char* marker : {"INJECTED-TITLE", "INJECTED-SGR", "INJECTED-C1", "INJECTED-U8"}) {
    EXPECT_NE(s.screenDump().find(marker), std::string::npos) << marker << "\n" << s.screenDump();
  }
  s.kill(SIGTERM);
  s.waitForExit(5s);

  EXPECT_EQ(wireProblems(s.output()), "");
}

}  // namespace
}  // namespace e2e
