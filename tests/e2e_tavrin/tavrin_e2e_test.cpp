// Tandrel as a user runs it: the built program under automation on real
// directories, `make run`'s demo on the console driver, and a real window.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

using Outcome = w16test::CommandOutcome;
using w16test::RunCommand;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Two directories and a script naming them as drive D:.
void MakeData(const w16test::TempDir& dir) {
  w16test::WriteHostFile(dir / "data/one/letter.txt", "Dear all,");
  w16test::WriteHostFile(dir / "data/one/old.bak", "old");
  w16test::WriteHostFile(dir / "data/two/photo.pic", "....");
  w16test::WriteHostFile(dir / "data/work.tds",
                         "[Tavrin]\r\nVersion=1.30\r\nRecDir1=D:\\ONE\r\nRecDir2=D:\\TWO\r\n"
                         "IncludeMasks=*.*\r\nExcludeMasks=*.BAK\r\n");
}

std::vector<std::string> TavrinArgs(const w16test::TempDir& dir, const std::string& script) {
  w16test::WriteHostFile(dir / "script.txt", script);
  return {TAVRIN_PATH, "--prefix=" + (dir / "prefix"), "--drive=D:" + (dir / "data"),
          "--automate=" + (dir / "script.txt"), "--log=" + (dir / "log.txt"), "--", "D:\\WORK.TDS"};
}

TEST(TavrinE2E, AScriptReconcilesRealDirectoriesAndTheHelpIsFoundBesideTheProgram) {
  w16test::TempDir dir;
  MakeData(dir);
  std::string dump = dir / "dump.txt";
  Outcome r = RunCommand(TavrinArgs(dir,
                             "wait \"Tandrel: d:\\\\work.tds\"\n"
                             "wait-gone \"Reconciling files\"\n"
                             "expect \"Copied to Dir 2\"\n"
                             "expect \"Excluded by name\"\n"
                             "dump \"" + dump + "\"\n"
                             "key F1\n"
                             "wait \"Tandrel Help\"\n"
                             "wait-text \"Tandrel at a Glance\"\n"
                             "key Alt+F4\n"
                             "wait-gone \"Tandrel Help\"\n"
                             "menu 106\n"),
                  dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(w16test::ReadHostFile(dir / "data/two/letter.txt"), "Dear all,");
  EXPECT_EQ(w16test::ReadHostFile(dir / "data/one/photo.pic"), "....");
  EXPECT_FALSE(w16test::HostExists(dir / "data/two/old.bak"));
  std::string d = w16test::ReadHostFile(dump);
  EXPECT_TRUE(Has(d, "\"..\\\\letter.txt\"")) << d;
  EXPECT_TRUE(Has(d, "\"Copied to Dir 1\"")) << d;
  EXPECT_TRUE(Has(d, "\"Dir 1: d:\\\\one\"")) << d;
}

TEST(TavrinE2E, AMissingScriptIsReportedAndNothingRuns) {
  w16test::TempDir dir;
  MakeData(dir);
  std::vector<std::string> args = TavrinArgs(dir,
                                             "wait-text \"does not exist.\"\n"
                                             "press OK\n"
                                             "wait Tandrel\n"
                                             "expect-not \"Copied to\"\n"
                                             "menu 106\n");
  args.back() = "D:\\NONE.TDS";
  Outcome r = RunCommand(args, dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Has(w16test::ReadHostFile(dir / "log.txt"), "The script file\\rD:\\\\NONE.TDS\\rdoes not exist."));
  EXPECT_FALSE(w16test::HostExists(dir / "data/two/letter.txt"));
}

TEST(TavrinE2E, HelpAndVersion) {
  w16test::TempDir dir;
  Outcome help = RunCommand({TAVRIN_PATH, "--help"}, dir.path());
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(Has(help.out, "usage: tavrin")) << help.out;
  Outcome version = RunCommand({TAVRIN_PATH, "--version"}, dir.path());
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("tavrin ", 0), 0u) << version.out;
}

// `make run`: the demo on a machine without a display.
TEST(TavrinDemo, RunsOnTheConsoleAndPrintsTheFileListAndTotals) {
  w16test::TempDir build;
  ASSERT_EQ(::symlink(TAVRIN_PATH, (build / "tavrin").c_str()), 0);
  Outcome r = RunCommand({"sh", RUN_DEMO_PATH, build.path()}, build.path(), {"DISPLAY", "WAYLAND_DISPLAY"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  for (const char* part : {"Checking drives and root directories", "Copying file", "Updating file",
                           "..\\budget.txt   Updated in Dir 2", "Updated in Dir 1", "Up to date", "Copied to Dir 1",
                           "Copied to Dir 2", "Read-only in Dir 2", "Excluded by name", "Excluded by date"})
    EXPECT_TRUE(Has(r.out, part)) << part << "\n" << r.out;
  // The totals: 8 files, 4 copied, 3 left alone, no errors.
  std::string last = r.out.substr(r.out.find_last_of('\n', r.out.size() - 2) + 1);
  std::vector<std::string> words;
  for (size_t i = 0; i < last.size();) {
    size_t j = last.find_first_of(" \n", i);
    if (j == std::string::npos) j = last.size();
    if (j > i) words.push_back(last.substr(i, j - i));
    i = j + 1;
  }
  EXPECT_EQ(words, (std::vector<std::string>{"8", "4", "3", "0"})) << last;
  EXPECT_TRUE(w16test::HostExists(build / "demo/dir2/report.doc"));
  EXPECT_TRUE(w16test::HostExists(build / "demo/dir1/outing.pic"));
  EXPECT_FALSE(w16test::HostExists(build / "demo/dir2/budget.bak"));
}

// The pixel (x, y) of a PNG as 0xRRGGBB, with its size.
bool ReadPixel(const std::string& file, int x, int y, int& w, int& h, unsigned& rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> px(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) return false;
  w = (int)image.width;
  h = (int)image.height;
  size_t i = 3 * ((size_t)y * image.width + (size_t)x);
  rgb = (unsigned)px[i] << 16 | (unsigned)px[i + 1] << 8 | px[i + 2];
  return true;
}

TEST(TavrinWindow, ReconcilesInARealWindowUnderXvfb) {
  std::string xvfbRun = w16test::FindOnPath("xvfb-run");
  if (xvfbRun.empty() || w16test::FindOnPath("Xvfb").empty()) GTEST_SKIP() << "Xvfb is not installed";
  w16test::TempDir dir;
  MakeData(dir);
  std::string png = dir / "window.png";
  std::vector<std::string> args = {xvfbRun, "-a", "-s", "-screen 0 1024x768x24"};
  std::vector<std::string> tavrin = TavrinArgs(dir,
                                               "wait \"Tandrel: d:\\\\work.tds\"\n"
                                               "wait-gone \"Reconciling files\"\n"
                                               "expect \"Copied to Dir 2\"\n"
                                               "snapshot \"" + png + "\"\n"
                                               "menu 106\n");
  tavrin.insert(tavrin.begin() + 1, "--driver=sdl");
  args.insert(args.end(), tavrin.begin(), tavrin.end());
  // Under the leak checker: the session-bus library that the window's
  // input-method support loads keeps a buffer until the process ends.
  w16test::WriteHostFile(dir / "lsan.supp",
                         w16test::ReadHostFile(LSAN_SUPP) + "\n" + w16test::ReadHostFile(XVFB_LSAN_SUPP));
  Outcome r = RunCommand(args, dir.path(), {"WAYLAND_DISPLAY"}, {"LSAN_OPTIONS=suppressions=" + (dir / "lsan.supp")});
  ASSERT_EQ(r.status, 0) << r.err;
  int w = 0, h = 0;
  unsigned rgb = 0;
  // The file list's pale yellow, in the middle of the centred window.
  ASSERT_TRUE(ReadPixel(png, 400, 300, w, h, rgb));
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_EQ(rgb, 0xFFFFC0u);
  EXPECT_EQ(w16test::ReadHostFile(dir / "data/two/letter.txt"), "Dear all,");
}

}  // namespace
