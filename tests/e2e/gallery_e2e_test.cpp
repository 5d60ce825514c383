// The gallery program run as a user would run it under automation.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

// A finished run: status and err come from the RunCommand result it derives from, and the log is
// added because the program writes that to a file of its own.
struct Outcome : w16test::CommandOutcome {
  std::string log;
};

// The fixture builds the command line and gathers the results, so a test supplies just the script
// and extra switches. Googletest makes a new fixture object for each test, so dir_ and the prefix
// and log inside it are not shared between tests.
class GalleryE2E : public ::testing::Test {
 protected:
  // Runs the gallery on `script` with its own prefix and log.
  Outcome Gallery(const std::string& script, const std::vector<std::string>& extra = {}) {
    // The name matters: parse errors quote it, and a test below looks for "script.txt:3:".
    w16test::WriteHostFile(dir_ / "script.txt", script);
    std::vector<std::string> args = {GALLERY_PATH, "--prefix=" + (dir_ / "prefix"),
                                     "--automate=" + (dir_ / "script.txt"), "--log=" + (dir_ / "log.txt")};
    // Extra switches such as --drive or --no-progman come after the fixed ones.
    args.insert(args.end(), extra.begin(), extra.end());
    // Program Manager's launchers go to the test's own folder.
    Outcome r;
    // RunCommand returns the base type, so the cast assigns only that part of r; log stays empty
    // until the file is read.
    static_cast<w16test::CommandOutcome&>(r) =
        w16test::RunCommand(args, dir_.path(), {}, {"XDG_DATA_HOME=" + (dir_ / "xdg")});
    // Read after RunCommand has returned, when the run's log lines have been written.
    r.log = w16test::ReadHostFile(dir_ / "log.txt");
    return r;
  }
  w16test::TempDir dir_;
};

// A plain substring test, so quotes, blanks and "\n" in `part` count. A trailing "\n" pins the end
// of a line, and one at both ends demands a whole line.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Reads a PNG: width, height and the number of distinct colours.
bool ReadPng(const std::string& path, int& width, int& height, size_t& colours) {
  // libpng's simplified reader needs the structure zeroed and its version set before the first
  // call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Set between the two read calls: it asks for three bytes per pixel whatever the file holds, and
  // PNG_IMAGE_SIZE depends on it. An 800x600 picture needs 800 * 600 * 3 = 1440000 bytes.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows without padding, which lets the loop below step through the
  // pixels by threes. Both failure returns come before the results are assigned, so the caller's
  // values are then unchanged.
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return false;
  width = (int)image.width;
  height = (int)image.height;
  std::set<uint32_t> seen;
  // Packs a pixel into one number, so that the set counts colours: 255, 128, 0 becomes 0xFF8000.
  for (size_t i = 0; i + 2 < pixels.size(); i += 3)
    seen.insert((uint32_t)pixels[i] << 16 | (uint32_t)pixels[i + 1] << 8 | pixels[i + 2]);
  colours = seen.size();
  return true;
}

TEST_F(GalleryE2E, AScriptThatRunsToTheEndExitsWithTheProgramsCode) {
  std::string png = dir_ / "gallery.png", dump = dir_ / "dump.txt";
  // The scroll check uses both ends: after three Downs item 4 must be shown and item 1 must not.
  // The picture and the dump are taken before "menu 109" leaves the program.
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
      "snapshot \"" +
      png +
      "\"\n"
      "dump \"" +
      dump +
      "\"\n"
      "log \"all done\"\n"
      "menu 109\n");
  // The error output is streamed into the failure message, since it carries the reason and the
  // dump when a script fails.
  EXPECT_EQ(r.status, 0) << r.err;
  int w = 0, h = 0;
  size_t colours = 0;
  // An assertion that ends the test, because the size and colour checks mean nothing without a
  // picture.
  ASSERT_TRUE(ReadPng(png, w, h, colours));
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_GE(colours, 8u);  // the desktop, the frame, text, shapes and the picture
  std::string d = w16test::ReadHostFile(dump);
  EXPECT_TRUE(Has(d, "Gallery \"Gallery\" id=0 40,30 560x440 focus active\n")) << d;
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
  // "key 2" leaves a message box open, so the failing wait has something recognisable to dump.
  Outcome r = Gallery("wait Gallery\nkey 2\nwait \"Not there\"\n");
  EXPECT_EQ(r.status, 70);
  EXPECT_TRUE(Has(r.err, "line 3: wait \"Not there\": no active window with the caption \"Not there\"")) << r.err;
  EXPECT_TRUE(Has(r.err, "MsgBox \"Gallery\"")) << r.err;  // the dump: the box on top ...
  EXPECT_TRUE(Has(r.err, "  MsgBoxButton \"Cancel\" id=2 ")) << r.err;
  EXPECT_TRUE(Has(r.err, " \"Shall the gallery go on?\"\n")) << r.err;  // ... and the screen text
  EXPECT_TRUE(Has(r.log, "FAILED")) << r.log;
}

TEST_F(GalleryE2E, AScriptThatRunsOutEndsWith71AndTheDump) {
  // The script has no step that leaves the program and stops with a box still open. That gives 71,
  // distinct from the 70 of a failed step.
  Outcome r = Gallery("wait Gallery\nkey 3\nwait-text \"framed\"\n");
  EXPECT_EQ(r.status, 71);
  EXPECT_TRUE(Has(r.err, "the script has run out")) << r.err;
  EXPECT_TRUE(Has(r.err, "MsgBoxButton \"&Retry\" id=4 ")) << r.err;
  EXPECT_TRUE(Has(r.err, "screen text:\n")) << r.err;
}

TEST_F(GalleryE2E, TheMenuOpensByKeysAndTheAcceleratorsChooseItsCommands) {
  // Each return to the main window is awaited before the next key, so that the key does not go to
  // a closing dialog. The last two keys leave through the File menu instead of "menu 109".
  Outcome r = Gallery(
      "wait Gallery\n"
      "key Alt+D\n"
      "key C\n"  // Dialogs, Controls
      "wait Controls\n"
      "key Escape\n"
      "wait Gallery\n"
      "key Ctrl+L\n"
      "wait \"Directory List\"\n"
      "press Cancel\n"
      "wait Gallery\n"
      "key Ctrl+D\n"
      "wait Controls\n"
      "press Cancel\n"
      "wait Gallery\n"
      "key Alt+F\n"
      "key X\n");  // File, Exit
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Has(r.log, ": key X\n")) << r.log;
}

TEST_F(GalleryE2E, TheControlsDialogReportsWhatItWasLeftWith) {
  std::string dump = dir_ / "dump.txt";
  // The expected line follows from the typing: "shout" is shown as SHOUT, "secret" has 6
  // characters, and "one", Enter, "two" make 2 lines. The dump is taken while the dialog is open,
  // as the password edit is gone afterwards.
  Outcome r = Gallery(
      "wait Gallery\n"
      "key Ctrl+D\n"
      "wait Controls\n"
      "type Ada\n"  // the name is selected when the dialog opens
      "key Alt+U\n"
      "type shout\n"
      "wait-item 213 SHOUT\n"
      "key Alt+W\n"
      "type secret\n"
      "dump \"" +
      dump +
      "\"\n"
      "key Alt+O\n"
      "type one\n"
      "key Enter\n"
      "type two\n"
      "select 202 Cherry\n"
      "check 203 on\n"
      "check 204 on\n"
      "key Alt+L\n"
      "check 217 on\n"
      "expect Controls\n"  // Enter in the notes made a line, it did not end the dialog
      "press OK\n"
      "wait-gone Controls\n"
      "expect \"Name: Ada, upper: SHOUT, password: 6 chars, notes: 2 lines\"\n"
      "expect \"Item: Cherry, checks: on on 0, size: large, frame: rosewood, scroll: 5\"\n"
      // Cancel leaves the last choices shown.
      "key Ctrl+D\n"
      "wait Controls\n"
      "settext 201 Other\n"
      "press Cancel\n"
      "wait-gone Controls\n"
      "expect \"Name: Ada,\"\n"
      "expect-not Other\n"
      "menu 109\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // The password edit holds the text but shows only asterisks.
  std::string d = w16test::ReadHostFile(dump);
  EXPECT_TRUE(Has(d, " \"******\"\n")) << d;
  // Only the part from the "screen text:" heading is searched, as that is what a user would see.
  // Without the heading, substr throws and the test fails.
  EXPECT_FALSE(Has(d.substr(d.find("screen text:")), "secret")) << d;
}

TEST_F(GalleryE2E, TheDirectoryDialogChoosesAFileOnAMappedDrive) {
  // A second directory, apart from the prefix, which --drive maps as D:.
  w16test::TempDir host;
  w16test::WriteHostFile(host / "alpha.txt", "a");
  w16test::WriteHostFile(host / "beta.dat", "b");
  w16test::WriteHostFile(host / "sub/inner.txt", "c");
  // Backslashes are escaped twice, for C++ and for the script: four here are two in the script
  // file and stand for one in the path, so the first text set is D:\*.*.
  Outcome r = Gallery(
      "wait Gallery\n"
      "key Ctrl+L\n"
      "wait \"Directory List\"\n"
      "settext 301 \"D:\\\\*.*\"\n"
      "press OK\n"
      "wait-item 302 \"d:\\\\\"\n"
      "wait-item 303 beta.dat\n"
      "wait-item 304 [sub]\n"
      "wait-item 304 [-d-]\n"
      "select 303 alpha.txt\n"
      "wait-item 301 alpha.txt\n"
      "dblclick 304 [sub]\n"
      "wait-item 302 \"d:\\\\sub\"\n"
      "expect-not beta.dat\n"
      "select 303 inner.txt\n"
      "press OK\n"
      "wait-gone \"Directory List\"\n"
      "expect \"File: D:\\\\SUB\\\\INNER.TXT\"\n"
      "menu 109\n",
      {"--drive=D:" + host.path()});
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(GalleryE2E, HelpShowsTheGallerysTopicsFromBesideTheProgram) {
  Outcome r = Gallery(
      "wait Gallery\n"
      "menu 121\n"
      "wait \"Gallery Help\"\n"
      "wait-text \"Every command is on the menu bar\"\n"
      "key Alt+F4\n"
      "wait-gone \"Gallery Help\"\n"
      "wait Gallery\n"
      "key F1\n"  // the index: every topic's title
      "wait-text \"The Gallery Window\"\n"
      "expect \"Program Manager\"\n"
      "key Alt+F4\n"
      "wait-gone \"Gallery Help\"\n"
      "menu 109\n");
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(GalleryE2E, AProgramManagerConversationAddsTheGalleryGroup) {
  Outcome r = Gallery(
      "wait Gallery\n"
      "menu 110\n"
      "wait-text \"Program Manager has these groups\"\n"
      "expect \"Main, Accessories, Games, StartUp\"\n"
      "press OK\n"
      "wait-text \"Program Manager: the Gallery group was added\"\n"
      "menu 109\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // The prefix's drive_c directory is the program's C:, so C:\WINDOWS\GALLERY.GRP in the ini file
  // is the gallery.grp read below.
  std::string ini = w16test::ReadHostFile(dir_ / "prefix/drive_c/windows/progman.ini");
  // The match starts at "=", which leaves the key's name open.
  EXPECT_TRUE(Has(ini, "=C:\\WINDOWS\\GALLERY.GRP\r\n")) << ini;
  std::string grp = w16test::ReadHostFile(dir_ / "prefix/drive_c/windows/gallery.grp");
  EXPECT_TRUE(Has(grp, "Name=Gallery")) << grp;
  EXPECT_TRUE(Has(grp, "Caption=Gallery")) << grp;
  EXPECT_TRUE(Has(grp, "Command=Z:\\")) << grp;  // the program's own path, on the drive of the root
  EXPECT_TRUE(Has(r.log, "-> OK\n")) << r.log;
}

TEST_F(GalleryE2E, WithoutProgramManagerTheGallerySaysSo) {
  Outcome r = Gallery(
      "wait Gallery\n"
      "menu 110\n"
      "wait-text \"Program Manager does not answer.\"\n"
      "press OK\n"
      "wait-text \"Program Manager does not answer.\"\n"  // and the window says so too
      "menu 109\n",
      {"--no-progman"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The exit code is 0 here as well, so the absent group file is what shows that no group was
  // made.
  EXPECT_FALSE(w16test::HostExists(dir_ / "prefix/drive_c/windows/gallery.grp"));
}

}  // namespace
