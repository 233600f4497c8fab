// A signal while the object module saves a work file: the terminal is given back, the
// earlier file stays as it was, and the save's temporary file is not left beside it.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

#include "kit_drive.h"

namespace e2e {
namespace {

std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> namesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Blocks until a file whose name starts with `prefix` is made in the watched directory;
// false after a second without one.
bool waitForCreation(int watch, const std::string& prefix) {
  alignas(inotify_event) char buffer[4096];
  for (int tries = 0; tries < 100; ++tries) {
    pollfd p{watch, POLLIN, 0};
    if (::poll(&p, 1, 10) <= 0) continue;
    const ssize_t n = ::read(watch, buffer, sizeof buffer);
    if (n <= 0) continue;
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->len > 0 && std::string(event->name).rfind(prefix, 0) == 0) return true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return false;
}

TEST(WriteSignal, ASignalDuringASaveLeavesTheEarlierFileAndNoTemporary) {
  if (!std::filesystem::exists(kBinDir / "oqmw")) GTEST_SKIP() << "oqmw is not built";
  const struct {
    int sig;
    const char* name;
  } cases[] = {{SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The signal must come while the temporary is there; one that comes after the save was
    // put in place shows nothing, and the save is tried again.
    bool caughtMidWrite = false;
    for (int attempt = 0; attempt < 8 && !caughtMidWrite; ++attempt) {
      KitDrive drive("signal");
      const auto work = drive.programDir() / "WORK";
      const std::string earlier = "an earlier file\r\n";
      { std::ofstream(work / "zone", std::ios::binary) << earlier; }

      // A zone whose every text is long, so that its save takes a while.
      {
        std::ofstream big(work / "big", std::ios::binary);
        big << " 30 \r\n";
        for (int item = 1; item <= 100; ++item) {
          big << " 1 \r\n";
          for (int field = 0; field < 15; ++field) big << std::string(250, 'x') << "\r\n";
        }
      }

      VtermSession s(drive.launch(drive.aloneCopyOf("oqmw")));
      ASSERT_TRUE(s.waitForText(11, "(Q)uit", 10s)) << s.screenDump();
      s.send("L");
      ASSERT_TRUE(s.waitForText(6, "Filename (or blank to cancel):")) << s.screenDump();
      s.send("big\r");
      ASSERT_TRUE(s.waitForText(11, "(Q)uit")) << s.screenDump();
      s.send("S");
      ASSERT_TRUE(s.waitForText(6, "Filename (or blank to cancel):")) << s.screenDump();
      const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
      ASSERT_GE(watch, 0);
      ASSERT_GE(inotify_add_watch(watch, work.c_str(), IN_CREATE), 0);
      s.send("zone\r");
      const bool created = waitForCreation(watch, ".zone.qmw-");
      s.kill(c.sig);
      ::close(watch);
      ASSERT_TRUE(created) << "the save never began";

      const auto ending = s.waitForExit(5s);
      ASSERT_TRUE(ending) << "the module did not end on " << c.name;
      EXPECT_FALSE(ending->exited && ending->code == 0) << describe(ending);
      EXPECT_EQ(s.restorationProblems(), "");
      EXPECT_EQ(namesIn(work), (std::vector<std::string>{"big", "zone"}));
      caughtMidWrite = readAll(work / "zone") == earlier;
    }
    EXPECT_TRUE(caughtMidWrite) << "no signal came while the temporary was there";
  }
}

}  // namespace
}  // namespace e2e
