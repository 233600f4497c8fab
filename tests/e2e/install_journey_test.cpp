// The kit as a builder installs it: make install into a staging directory, then the
// installed programs alone, far from the source and build trees, on a drive that does not
// exist yet.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "kit_drive.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every regular file of a directory by name, with its bytes.
std::map<std::string, std::string> filesIn(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file()) files[entry.path().filename()] = readFile(entry.path());
  return files;
}

bool isExecutable(const fs::path& path) {
  return fs::is_regular_file(path) && ::access(path.c_str(), X_OK) == 0;
}

class InstalledKit {
 public:
  InstalledKit() : temp_("qm-install"), root_(temp_.path()) {}
  InstalledKit(const InstalledKit&) = delete;
  InstalledKit& operator=(const InstalledKit&) = delete;

  // cmake --install of the build into DESTDIR=<root>/stage with the prefix /usr; the
  // exit status, with what it said in `log`.
  int install(std::string& log) const {
    const fs::path out = root_ / "install.log";
    const std::string command = "DESTDIR='" + (root_ / "stage").string() +
                                "' '" QMW_CMAKE "' --install '" QMW_BUILD_DIR "' --prefix /usr >'" +
                                out.string() + "' 2>&1";
    int status = std::system(command.c_str());
    log = readFile(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path usr() const { return root_ / "stage" / "usr"; }
  fs::path drives() const { return root_ / "drives"; }
  fs::path home() const { return root_ / "home"; }

  // What an installed program prints to standard output, without a terminal.
  std::string output(const std::string& program, const std::string& argument, int& status) const {
    const fs::path out = root_ / "stdout.txt";
    const std::string command = "'" + (usr() / "bin" / program).string() + "' " + argument +
                                " </dev/null >'" + out.string() + "' 2>/dev/null";
    int raw = std::system(command.c_str());
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return readFile(out);
  }

 private:
  qm::test::TempDir temp_;
  fs::path root_;
};

// The bytes of a gzip file, uncompressed; "" when gzip cannot read it.
std::string gunzipped(const fs::path& path, const fs::path& scratch) {
  const fs::path out = scratch / "gunzipped";
  const std::string command = "gzip -dc '" + path.string() + "' >'" + out.string() + "' 2>/dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? readFile(out) : "";
}

// The programs a builder starts are on the PATH with their pages; the quit module, which only
// the launcher starts, is with the kit's own programs.
// They are those of the module list, as the build names them.
const std::vector<std::string> kUserPrograms = [] {
  std::vector<std::string> programs;
  std::istringstream words(QMW_USER_PROGRAMS);
  for (std::string word; words >> word;) programs.push_back(word);
  return programs;
}();
const fs::path kKitPrograms = fs::path("libexec") / "quillmere";

TEST(InstallJourney, InstalledKitRunsOnItsOwnAndPreparesANewDrive) {
  for (const std::string& program : kUserPrograms)
    if (!fs::exists(kBinDir / program)) GTEST_SKIP() << program << " is not built";
  ASSERT_TRUE(fs::exists(fs::path(QMW_BUILD_DIR) / kKitPrograms / "bqmw"))
      << "the build tree keeps the quit module where an installed kit has it";
  InstalledKit kit;
  std::string log;
  ASSERT_EQ(kit.install(log), 0) << log;

  for (const std::string& program : kUserPrograms) {
    EXPECT_TRUE(isExecutable(kit.usr() / "bin" / program)) << program;
    const std::string page = std::string(program) + ".1";
    EXPECT_FALSE(fs::exists(kit.usr() / "share" / "man" / "man1" / page)) << page;
    const fs::path compressed = kit.usr() / "share" / "man" / "man1" / (page + ".gz");
    EXPECT_EQ(gunzipped(compressed, kit.home().parent_path()),
              readFile(fs::path(QMW_SOURCE_DIR) / "man" / page))
        << compressed;
  }
  // Every program installed has its page compressed beside the others, as it is written.
  for (const auto& entry : fs::directory_iterator(kit.usr() / "bin")) {
    const std::string page = entry.path().filename().string() + ".1";
    const fs::path source = fs::path(QMW_SOURCE_DIR) / "man" / page;
    if (!fs::exists(source)) continue;
    EXPECT_EQ(gunzipped(kit.usr() / "share" / "man" / "man1" / (page + ".gz"),
                        kit.home().parent_path()),
              readFile(source))
        << page;
  }
  EXPECT_TRUE(isExecutable(kit.usr() / kKitPrograms / "bqmw"));
  EXPECT_FALSE(fs::exists(kit.usr() / "bin" / "bqmw"));
  const std::map<std::string, std::string> kitFiles = filesIn(kDataDir);
  EXPECT_EQ(filesIn(kit.usr() / "share" / "quillmere"), kitFiles);

  // What Debian asks of every package: the licence, and a changelog of this version.
  const fs::path doc = kit.usr() / "share" / "doc" / "quillmere";
  const std::string copyright = readFile(doc / "copyright");
  EXPECT_NE(copyright.find("License: Expat\n Permission is hereby granted"), std::string::npos)
      << copyright;
  EXPECT_EQ(copyright.find("\n\n Permission"), std::string::npos) << "no blank line in a field";
  const std::string changelog = gunzipped(doc / "changelog.Debian.gz", kit.home().parent_path());
  EXPECT_EQ(changelog.substr(0, changelog.find('\n')),
            "quillmere (3.1-1) unstable; urgency=medium");

  for (const char* program : {"oqmw", "qmw"}) {
    int status = -1;
    const std::string version = kit.output(program, "--version", status);
    EXPECT_EQ(version.substr(0, version.find('\n') + 1),
              std::string(program) + " (Quillmere Workshop) 3.1\n");
    EXPECT_EQ(status, 0) << program;
  }

  // A builder's first start, in their home directory, with no drive C: yet.
  fs::create_directories(kit.home());
  Launch launch;
  launch.program = kit.usr() / "bin" / "qmw";
  launch.cwd = kit.home();
  launch.env = {{"QMW_DRIVES", kit.drives().string()}, {"HOME", kit.home().string()}};
  launch.unset = {"QMW_SLOW_FLAG", "QMW_DEBUG_FLAG", "QMW_DRIVE_C"};
  VtermSession s(launch);
  const std::string launcherTitle = "Welcome to the Quillmere Workshop!";
  ASSERT_TRUE(s.waitFor([&] {
    return s.rowText(3).find(launcherTitle) != std::string::npos && s.rowText(12) == "Q)uit";
  })) << s.screenDump();

  s.send("o");
  ASSERT_TRUE(s.waitFor(
      [&] { return s.rowText(11) == "(Q)uit" && s.rowText(13) == "VNum Base=  100"; }, 10s))
      << "the installed object module's main menu\n"
      << s.screenDump();
  EXPECT_NE(s.rowText(3).find("Object Module"), std::string::npos) << s.screenDump();

  s.send("q");
  ASSERT_TRUE(s.waitFor([&] {
    return s.rowText(3).find(launcherTitle) != std::string::npos && s.rowText(12) == "Q)uit";
  })) << "back in the installed launcher\n"
      << s.screenDump();

  s.send("q");
  auto ending = s.waitForExit(5s);
  ASSERT_TRUE(ending) << s.screenDump();
  EXPECT_EQ(describe(ending), "exit 0");
  EXPECT_EQ(s.restorationProblems(), "");
  s.pump();
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(s.rowText(row), "") << s.screenDump();

  // Drive C: was prepared from the installed files.
  const fs::path qmw = kit.drives() / "C" / "QMW";
  EXPECT_EQ(filesIn(qmw), kitFiles);
  EXPECT_TRUE(fs::is_directory(qmw / "WORK"));
}

}  // namespace
}  // namespace e2e
