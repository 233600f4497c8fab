// The pictures and the page in a real browser: Debian's chromium, headless, takes a
// screenshot of each, and a few of its pixels are where the drawing puts them. Without
// chromium on the machine these tests are skipped (`scripts/install-deps --browser` installs
// it; CI does).
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "worldcheck/check_command.h"
#include "worldcheck/html_report.h"
#include "worldcheck/world_pictures.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

const fs::path kWorld = fs::path(QMW_FIXTURE_DIR) / "world/three_zones/lib/world";

std::string chromium() {
  if (const char* given = std::getenv("QMW_CHROMIUM"); given && *given) return given;
  for (const char* name : {"/usr/bin/chromium", "/usr/bin/chromium-browser"}) {
    if (fs::exists(name)) return name;
  }
  return "";
}

struct Image {
  unsigned width = 0, height = 0;
  std::vector<unsigned char> rgba;
  struct Pixel {
    int r, g, b;
  };
  Pixel at(unsigned x, unsigned y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
};

bool readPng(const fs::path& path, Image& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGBA;
  out.width = image.width;
  out.height = image.height;
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) != 0;
}

class Browser : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = chromium();
    if (program_.empty()) GTEST_SKIP() << "chromium is not installed (scripts/install-deps --browser)";
    dir_ = fs::temp_directory_path() /
           ("qmw-browser-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
    if (!socketDir_.empty()) fs::remove_all(socketDir_);
  }

  // Where chromium makes its socket: the kernel holds a socket's path to 107 bytes, and
  // chromium's name inside the temporary directory takes about 45 of them, so a deep build
  // directory gets a short folder of its own for it, removed with the test's.
  std::string socketDirectory() {
    const std::string tmp = fs::temp_directory_path().string();
    if (tmp.size() <= 40) return tmp;
    if (socketDir_.empty()) {
      char name[] = "/tmp/qmw-browser-XXXXXX";
      if (::mkdtemp(name) == nullptr) return tmp;
      socketDir_ = name;
    }
    return socketDir_.string();
  }

  // The page's screenshot at a window of `width` x `height`.
  Image shoot(const std::string& bytes, const std::string& name, int width, int height) {
    const fs::path page = dir_ / name;
    std::ofstream(page, std::ios::binary) << bytes;
    const fs::path png = dir_ / (name + ".png");
    const std::string command =
        "TMPDIR='" + socketDirectory() + "' '" + program_ + "' --headless --no-sandbox --disable-gpu --hide-scrollbars "
        "--force-device-scale-factor=1 --user-data-dir='" + (dir_ / "profile").string() +
        "' --window-size=" + std::to_string(width) + "," + std::to_string(height) +
        " --screenshot='" + png.string() + "' 'file://" + page.string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    Image image;
    EXPECT_TRUE(readPng(png, image)) << png;
    return image;
  }

  std::string program_;
  fs::path dir_;
  fs::path socketDir_;
};

bool near(Image::Pixel p, int r, int g, int b, int slack = 24) {
  return std::abs(p.r - r) <= slack && std::abs(p.g - g) <= slack && std::abs(p.b - b) <= slack;
}

// How many pixels of the image are (about) of one colour.
int count(const Image& image, int r, int g, int b) {
  int n = 0;
  for (unsigned y = 0; y < image.height; ++y) {
    for (unsigned x = 0; x < image.width; ++x) n += near(image.at(x, y), r, g, b, 6);
  }
  return n;
}

TEST_F(Browser, TheZoneMapShowsItsRoomsWhereTheDrawingPutsThem) {
  const std::string svg = *worldcheck::zoneMapOf(worldcheck::hostWorldFiles(kWorld), 30);
  const Image image = shoot(svg, "zone30.svg", 1200, 900);
  ASSERT_EQ(image.width, 1200u);
  ASSERT_EQ(image.height, 900u);
  EXPECT_TRUE(near(image.at(3, 3), 255, 255, 255));
  // The pit, a DEATH room: its box's fill inside, its red frame on its left edge, and the
  // grey mark of its sector (INSIDE) in its corner.
  const std::regex pit(R"re(<g class="room" data-vnum="3016">.*?<rect x="(\d+)" y="(\d+)" width="(\d+)" height="(\d+)")re");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(svg, m, pit));
  const unsigned x = std::stoul(m[1]), y = std::stoul(m[2]), w = std::stoul(m[3]), h = std::stoul(m[4]);
  ASSERT_LT(x + w, image.width);
  ASSERT_LT(y + h, image.height);
  EXPECT_TRUE(near(image.at(x + w - 8, y + h - 8), 0xff, 0xfd, 0xf5));
  EXPECT_TRUE(near(image.at(x, y + h / 2), 0xb7, 0x1c, 0x1c, 60));
  EXPECT_TRUE(near(image.at(x + 10, y + 10), 0x9e, 0x9e, 0x9e));
}

TEST_F(Browser, TheCheckPageShowsItsSummaryAndItsGradedProblems) {
  const worldcheck::WorldFiles files = worldcheck::hostWorldFiles(kWorld);
  const worldcheck::WorldReport report = worldcheck::checkWorld(files, "world/");
  const Image image = shoot(worldcheck::htmlReport(report, files, "world/", "world"), "report.html",
                            1000, 1400);
  ASSERT_EQ(image.width, 1000u);
  ASSERT_EQ(image.height, 1400u);
  EXPECT_TRUE(near(image.at(3, 3), 255, 255, 255));
  // The summary's cell of warnings is filled, and the warnings' blocks have their orange edge.
  EXPECT_GT(count(image, 0xff, 0xe0, 0xb2), 500);
  EXPECT_GT(count(image, 0xef, 0x6c, 0x00), 200);
  // The marked line of a problem's file.
  EXPECT_GT(count(image, 0xff, 0xf5, 0x9d), 1000);
}

}  // namespace
}  // namespace qm
