// The gallery program run as a user would run it under automation.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

struct Outcome {
  int status = -1;
  std::string err, log;
};

class GalleryE2E : public ::testing::Test {
 protected:
  // Runs the gallery on `script` with its own prefix and log.
  Outcome Gallery(const std::string& script, const std::vector<std::string>& extra = {}) {
    w16test::WriteHostFile(dir_ / "script.txt", script);
    std::vector<std::string> args = {GALLERY_PATH, "--prefix=" + (dir_ / "prefix"),
                                     "--automate=" + (dir_ / "script.txt"), "--log=" + (dir_ / "log.txt")};
    args.insert(args.end(), extra.begin(), extra.end());
    std::string errPath = dir_ / "stderr.txt";
    pid_t pid = fork();
    if (pid == 0) {
      std::freopen(errPath.c_str(), "w", stderr);
      std::freopen("/dev/null", "w", stdout);
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    Outcome r;
    int st = 0;
    waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    r.err = w16test::ReadHostFile(errPath);
    r.log = w16test::ReadHostFile(dir_ / "log.txt");
    return r;
  }
  w16test::TempDir dir_;
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Reads a PNG: width, height and the number of distinct colours.
bool ReadPng(const std::string& path, int& width, int& height, size_t& colours) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return false;
  width = (int)image.width;
  height = (int)image.height;
  std::set<uint32_t> seen;
  for (size_t i = 0; i + 2 < pixels.size(); i += 3)
    seen.insert((uint32_t)pixels[i] << 16 | (uint32_t)pixels[i + 1] << 8 | pixels[i + 2]);
  colours = seen.size();
  return true;
}

TEST_F(GalleryE2E, AScriptThatRunsToTheEndExitsWithTheProgramsCode) {
  std::string png = dir_ / "gallery.png", dump = dir_ / "dump.txt";
  Outcome r = Gallery(
      "# answer a question, scroll the list, take pictures, leave\n"
      "wait Gallery\n"
      "key 5\n"
      "wait-text \"upside down\"\n"
      "press Yes\n"
      "wait-text \"Last answer: Yes\"\n"
      "key Down\n"
      "key Down\n"
      "key Down\n"
      "expect \"List item 4 of 100\"\n"
      "expect-not \"List item 1 of 100\"\n"
      "advance 3000\n"
      "snapshot \"" + png + "\"\n"
      "dump \"" + dump + "\"\n"
      "log \"all done\"\n"
      "menu 109\n");
  EXPECT_EQ(r.status, 0) << r.err;
  int w = 0, h = 0;
  size_t colours = 0;
  ASSERT_TRUE(ReadPng(png, w, h, colours));
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_GE(colours, 8u);  // the desktop, the frame, text, shapes and the picture
  std::string d = w16test::ReadHostFile(dump);
  EXPECT_TRUE(Has(d, "Gallery \"Gallery\" id=0 40,30 520x400 focus active\n")) << d;
  EXPECT_TRUE(Has(d, "\nscreen text:\n")) << d;
  EXPECT_TRUE(Has(d, " \"Last answer: Yes\"\n")) << d;
  EXPECT_TRUE(Has(d, " \"Helv 8: the dialog font, AaBbCc 0123\"\n")) << d;
  EXPECT_TRUE(Has(r.log, "message box \"Gallery\" \"Hang the picture upside down?\" -> Yes\n")) << r.log;
  EXPECT_TRUE(Has(r.log, "automation: line 5: press Yes\n")) << r.log;
  EXPECT_TRUE(Has(r.log, "\nall done\n")) << r.log;
}

TEST_F(GalleryE2E, AMalformedLineStopsBeforeTheProgramStarts) {
  Outcome r = Gallery("wait Gallery\n\npresss OK\n");
  EXPECT_EQ(r.status, 70);
  EXPECT_TRUE(Has(r.err, "script.txt:3: unknown command \"presss\"")) << r.err;
}

TEST_F(GalleryE2E, AFailingWaitEndsWith70AndTheDump) {
  Outcome r = Gallery("wait Gallery\nkey 2\nwait \"Not there\"\n");
  EXPECT_EQ(r.status, 70);
  EXPECT_TRUE(Has(r.err, "line 3: wait \"Not there\": no active window with the caption \"Not there\"")) << r.err;
  EXPECT_TRUE(Has(r.err, "MsgBox \"Gallery\"")) << r.err;  // the dump: the box on top ...
  EXPECT_TRUE(Has(r.err, "  MsgBoxButton \"Cancel\" id=2 ")) << r.err;
  EXPECT_TRUE(Has(r.err, " \"Shall the gallery go on?\"\n")) << r.err;  // ... and the screen text
  EXPECT_TRUE(Has(r.log, "FAILED")) << r.log;
}

TEST_F(GalleryE2E, AScriptThatRunsOutEndsWith71AndTheDump) {
  Outcome r = Gallery("wait Gallery\nkey 3\nwait-text \"framed\"\n");
  EXPECT_EQ(r.status, 71);
  EXPECT_TRUE(Has(r.err, "the script has run out")) << r.err;
  EXPECT_TRUE(Has(r.err, "MsgBoxButton \"&Retry\" id=4 ")) << r.err;
  EXPECT_TRUE(Has(r.err, "screen text:\n")) << r.err;
}

}  // namespace
