// Tandrel as a user runs it: the built program under automation on real
// directories, `make run`'s demo on the console driver, and a real window.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "test_support.h"
#include "views_ids.h"

namespace {

// An automation step that chooses menu command `id` of Tandrel's main window.
std::string MenuStep(int id) { return "menu " + std::to_string(id) + "\n"; }

using Outcome = w16test::CommandOutcome;
using w16test::RunCommand;

// An empty `part` is found in every text, so an expectation must name something to prove anything.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Two directories and a script naming them as drive D:.
void MakeData(const w16test::TempDir& dir) {
  // One file on each side that the other lacks, so a run has a copy to make in both directions,
  // and `old.bak`, which ExcludeMasks keeps from being copied. The texts differ, so reading a copy
  // back shows which file it came from.
  w16test::WriteHostFile(dir / "data/one/letter.txt", "Dear all,");
  w16test::WriteHostFile(dir / "data/one/old.bak", "old");
  w16test::WriteHostFile(dir / "data/two/photo.pic", "....");
  // The script lies in the root of D:, beside the two directories and not in one of them, so it is
  // not itself among the files to reconcile.
  w16test::WriteHostFile(dir / "data/work.tds",
                         "[Tavrin]\r\nVersion=1.30\r\nRecDir1=D:\\ONE\r\nRecDir2=D:\\TWO\r\n"
                         "IncludeMasks=*.*\r\nExcludeMasks=*.BAK\r\n");
}

// Writes the automation script into `dir` and returns the command that runs it. Callers rely on
// the order: the program is first, so it can be replaced through `args[0]`; the Tandrel script is
// last, so `args.back()` replaces it; and platform options have to stand before "--".
std::vector<std::string> TavrinArgs(const w16test::TempDir& dir, const std::string& script) {
  w16test::WriteHostFile(dir / "script.txt", script);
  return {TAVRIN_PATH,
          "--prefix=" + (dir / "prefix"),
          "--drive=D:" + (dir / "data"),
          "--automate=" + (dir / "script.txt"),
          "--log=" + (dir / "log.txt"),
          "--",
          "D:\\WORK.TDS"};
}

TEST(TavrinE2E, AScriptReconcilesRealDirectoriesAndTheHelpIsFoundBesideTheProgram) {
  w16test::TempDir dir;
  MakeData(dir);
  std::string dump = dir / "dump.txt";
  // The run's dialog has to be gone before the rows are looked at, as the results are complete
  // only then. The dump is taken before F1, while the main window is the one in front. Backslashes
  // are doubled twice, once for C++ and once for the automation script, whose quoted strings
  // escape them too.
  Outcome r = RunCommand(TavrinArgs(dir,
                                    "wait \"Tandrel: d:\\\\work.tds\"\n"
                                    "wait-gone \"Reconciling files\"\n"
                                    "expect \"Copied to Dir 2\"\n"
                                    "expect \"Excluded by name\"\n"
                                    "dump \"" +
                                        dump +
                                        "\"\n"
                                        "key F1\n"
                                        "wait \"Tandrel Help\"\n"
                                        "wait-text \"Tandrel at a Glance\"\n"
                                        "key Alt+F4\n"
                                        "wait-gone \"Tandrel Help\"\n"
                                        // Alt+F4 closed the help window only.
                                        "wait \"Tandrel: d:\\\\work.tds\"\n"
                                        "expect \"Copied to Dir 2\"\n"
                                        "log \"Tandrel is still open\"\n" +
                                        MenuStep(IDM_EXIT)),
                         dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(w16test::ReadHostFile(dir / "data/two/letter.txt"), "Dear all,");
  EXPECT_EQ(w16test::ReadHostFile(dir / "data/one/photo.pic"), "....");
  // The file exists in Dir 1 only and would have been copied but for the mask *.BAK.
  EXPECT_FALSE(w16test::HostExists(dir / "data/two/old.bak"));
  // Texts in the dump are quoted and have their backslashes doubled, so the row ..\letter.txt is
  // looked for as "..\\letter.txt" with the quotes.
  std::string d = w16test::ReadHostFile(dump);
  EXPECT_TRUE(Has(d, "\"..\\\\letter.txt\"")) << d;
  EXPECT_TRUE(Has(d, "\"Copied to Dir 1\"")) << d;
  EXPECT_TRUE(Has(d, "\"Dir 1: d:\\\\one\"")) << d;
  EXPECT_TRUE(Has(w16test::ReadHostFile(dir / "log.txt"), "Tandrel is still open"));
}

// A program under a deep host path with long directory names finds the
// help file beside it: its directories go by their 8.3 aliases.
TEST(TavrinE2E, TheHelpIsFoundFromADeepPathWithLongNames) {
  w16test::TempDir dir;
  MakeData(dir);
  // Over 200 characters in a few long names, as a checkout path may be.
  std::string deep = dir.path();
  // The names have 45, 40, 44, 42 and 5 characters; with a slash before each they add 181 to the
  // temporary directory's path, which therefore needs at least 19 of its own to pass the check
  // below.
  for (const char* name :
       {"a checkout with a rather long name of its own", "another-long-directory-name-for-the-work",
        "another-long-directory-with-more-words-in-it", "tandrel-1.30 release build with long names", "build"})
    deep += std::string("/") + name;
  ASSERT_GE(deep.size(), 200u) << deep;
  // The help file is taken from the directory of the built program and put beside the copy. Single
  // quotes keep the blanks in the names within one shell argument, so no path here may contain a
  // single quote itself. The commands are joined by &&, so status 0 means that all three
  // succeeded.
  ASSERT_EQ(std::system(("mkdir -p '" + deep + "' && cp '" TAVRIN_PATH "' '" + deep + "/tavrin' && cp '" +
                         std::string(TAVRIN_PATH).substr(0, std::string(TAVRIN_PATH).rfind('/')) + "/TAVRIN.HLP' '" +
                         deep + "/'")
                            .c_str()),
            0);
  std::vector<std::string> args = TavrinArgs(dir,
                                             "wait-gone \"Reconciling files\"\n"
                                             "key F1\n"
                                             "wait \"Tandrel Help\"\n"
                                             "wait-text \"Tandrel at a Glance\"\n"
                                             "key Alt+F4\n"
                                             "wait-gone \"Tandrel Help\"\n" +
                                                 MenuStep(IDM_EXIT));
  // Only the program moves to the deep path; the prefix, the drive and the automation script stay
  // in the short temporary directory, so the long path bears on nothing but finding the help.
  args[0] = deep + "/tavrin";
  Outcome r = RunCommand(args, dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST(TavrinE2E, TheHelpOfADialogIsTheActiveWindowForAScript) {
  w16test::TempDir dir;
  MakeData(dir);
  // The second wait for "Load Script File" shows that Alt+F4 closed the help and not the dialog
  // that asked for it; Cancel then needs that dialog in front again.
  Outcome r = RunCommand(TavrinArgs(dir, "wait-gone \"Reconciling files\"\n" + MenuStep(IDM_OPEN) +
                                             "wait \"Load Script File\"\n"
                                             "press Help\n"
                                             "wait Help\n"
                                             "wait-text \"Opening a Script\"\n"
                                             "key Alt+F4\n"
                                             "wait-gone \"Tandrel Help\"\n"
                                             "wait \"Load Script File\"\n"
                                             "press Cancel\n"
                                             "wait-gone \"Load Script File\"\n" +
                                             MenuStep(IDM_EXIT)),
                         dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
}

// Double-clicking a row after the run shows the files as they are now.
TEST(TavrinE2E, FileInformationAfterACopyAndAnUpdateShowsTheNewFiles) {
  // notes.txt is on both sides and newer in Dir 1, so it is an update; report.doc is in Dir 1
  // only, so it is a copy. The two texts of notes.txt have 21 and 9 characters, so the size alone
  // tells the new file from the old one.
  w16test::TempDir dir;
  w16test::WriteHostFile(dir / "data/one/notes.txt", "the new notes, longer");
  w16test::WriteHostFile(dir / "data/two/notes.txt", "old notes");
  w16test::WriteHostFile(dir / "data/one/report.doc", "report");
  // touch reads these times in the local time zone, which is why the dialog can be expected to
  // show the same 10:00:00 wherever the test runs. The seconds are even, as a DOS date-time counts
  // in steps of two.
  ASSERT_EQ(std::system(("touch -d '2024-02-01 10:00:00' '" + (dir / "data/one/notes.txt") + "' '" +
                         (dir / "data/one/report.doc") + "' && touch -d '1994-03-01 10:05:08' '" +
                         (dir / "data/two/notes.txt") + "'")
                            .c_str()),
            0);
  w16test::WriteHostFile(dir / "data/work.tds",
                         "[Tavrin]\r\nVersion=1.30\r\nRecDir1=D:\\ONE\r\nRecDir2=D:\\TWO\r\nIncludeMasks=*.*\r\n");
  // Information kept from before the run would still give 9 bytes of 1994 for the old NOTES.TXT,
  // and "(not present)" for REPORT.DOC, which Dir 2 did not have. The first row is selected
  // without a key; Down moves to the second.
  Outcome r = RunCommand(TavrinArgs(dir,
                                    "wait-gone \"Reconciling files\"\n"
                                    "wait-text \"Updated in Dir 2\"\n"
                                    "key Enter\n"
                                    "wait \"File Information\"\n"
                                    "wait-item 601 NOTES.TXT\n"
                                    "wait-item 605 \"21 bytes 01-Feb-2024 10:00:00\"\n"
                                    "press OK\n"
                                    "wait-gone \"File Information\"\n"
                                    "key Down\n"
                                    "key Enter\n"
                                    "wait \"File Information\"\n"
                                    "wait-item 601 REPORT.DOC\n"
                                    "wait-item 605 \"6 bytes 01-Feb-2024 10:00:00\"\n"
                                    "expect-not \"(not present)\"\n"
                                    "press OK\n"
                                    "wait-gone \"File Information\"\n" +
                                        MenuStep(IDM_EXIT)),
                         dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
}

// The window text of control `id` in a dump's window tree ("" when absent).
std::string DumpedText(const std::string& dump, int id) {
  // The blanks on both sides keep a shorter number from matching the start of a longer one: 40 is
  // not found in id=406.
  size_t at = dump.find(" id=" + std::to_string(id) + " ");
  if (at == std::string::npos) return "";
  // Goes back to the start of the control's line and takes the first quote there. On the dump's
  // first line rfind gives npos, and npos + 1 wraps to 0, the start of the text. A line without a
  // quoted text gives a quote on a later line or npos, both past `at`, and so "".
  size_t open = dump.find('"', dump.rfind('\n', at) + 1);
  return open < at ? dump.substr(open, at - open) : "";  // quoted, as the screen text has it
}

// The progress texts change for every file, and the screen shows the
// current ones whenever it is read: a dump as soon as the run's dialog is
// there, and one in the middle of the copying when the last file has begun,
// have the texts drawn as the controls hold them (the last file's name, the
// action, the directory).
TEST(TavrinE2E, DumpsDuringARunShowTheCurrentProgressTexts) {
  w16test::TempDir dir;
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
    w16test::WriteHostFile(dir / ("data/one/" + std::string(name)), name);
  // The only file that goes from Dir 2 to Dir 1, and the last in order of name: its appearance in
  // the dialog tells that the run has come to its last file.
  w16test::WriteHostFile(dir / "data/two/e.txt", "e");
  // ConfirmCopies=0 lets the run go through without a question, which would otherwise hold it and
  // need an answer in the automation script.
  w16test::WriteHostFile(dir / "data/work.tds",
                         "[Tavrin]\r\nVersion=1.30\r\nConfirmCopies=0\r\nRecDir1=D:\\ONE\r\nRecDir2=D:\\TWO\r\n"
                         "IncludeMasks=*.*\r\n");
  std::string first = dir / "first.txt", mid = dir / "mid.txt";
  // The wait for the action comes before the wait for the name, so that E.TXT is caught in the
  // copying phase and not in an earlier one. The second dump has to come before wait-gone, while
  // the dialog still exists.
  Outcome r = RunCommand(TavrinArgs(dir,
                                    "wait \"Reconciling files\"\n"
                                    "dump \"" +
                                        first +
                                        "\"\n"
                                        "wait-item 407 \"Copying file\"\n"
                                        "wait-item 406 \"E.TXT\"\n"
                                        "dump \"" +
                                        mid +
                                        "\"\n"
                                        "wait-gone \"Reconciling files\"\n" +
                                        MenuStep(IDM_EXIT)),
                         dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  for (const std::string& file : {first, mid}) {
    std::string d = w16test::ReadHostFile(file);
    // Only the part after the heading is searched, because the window tree before it holds the
    // same texts whether they were drawn or not. Without the heading substr throws, and the test
    // fails.
    std::string screen = d.substr(d.find("screen text:\n"));
    // A pair of quotes is a control that is there but empty; the action must have a text as early
    // as the first dump.
    EXPECT_NE(DumpedText(d, 407), "\"\"") << d;
    for (int id : {406, 407, 408}) {
      std::string text = DumpedText(d, id);
      SCOPED_TRACE(file + ": " + text);
      // A control with an empty text has nothing drawn to look for. The others must end their line
      // on the screen, so a longer text left over from an earlier file does not pass.
      if (text != "\"\"") {
        EXPECT_TRUE(Has(screen, " " + text + "\n")) << d;
      }
    }
  }
  std::string d = w16test::ReadHostFile(mid);
  EXPECT_EQ(DumpedText(d, 406), "\"E.TXT\"");
  // e.txt comes from Dir 2, so the directory shown is the one the copy goes to.
  EXPECT_EQ(DumpedText(d, 408), "\"d:\\\\one\"");
}

// The exit status says how the run went: files left alone as the user
// asked (a one-way backup, a No) are done; a file in use is not.
TEST(TavrinE2E, TheExitStatusSaysHowTheRunWent) {
  // Status 0 is a run with nothing left undone, 1 a run in which a file could not be handled, 2 a
  // run that could not take place. In the case of the file in use, UpdateDir1=0 leaves letter.txt
  // as the only copy to make, so the 1 comes from that file alone. Refusing copies takes two
  // answers, one for each file.
  struct Case {
    const char* name;
    const char* script;       // the script file's settings, or null for none
    const char* commandLine;  // what follows "--"
    const char* automation;   // answers given under automation, or null for the console
    const char* held;         // a file held open by another process during the run
    int status;
  } cases[] = {
      {"every file reconciled", "RecDir1=D:\\ONE\r\nRecDir2=D:\\TWO\r\n", "D:\\WORK.TDS", nullptr, nullptr, 0},
      {"a one-way backup", "RecDir1=D:\\ONE\r\nRecDir2=D:\\TWO\r\nUpdateDir1=0\r\n", "D:\\WORK.TDS", nullptr, nullptr,
       0},
      {"copies refused with No", "RecDir1=D:\\ONE\r\nRecDir2=D:\\TWO\r\nConfirmCopies=1\r\n", "D:\\WORK.TDS",
       "wait \"Confirm Copy\"\npress No\nwait \"Confirm Copy\"\npress No\nwait-gone \"Reconciling files\"\n", nullptr,
       0},
      {"a file in use", "RecDir1=D:\\ONE\r\nRecDir2=D:\\TWO\r\nUpdateDir1=0\r\n", "D:\\WORK.TDS", nullptr,
       "data/one/letter.txt", 1},
      {"a drive that cannot be found", "RecDir1=Q:\\ONE\r\nRecDir2=D:\\TWO\r\n", "D:\\WORK.TDS", nullptr, nullptr, 2},
      {"a missing script", nullptr, "D:\\NONE.TDS", nullptr, nullptr, 2},
      {"two scripts", "RecDir1=D:\\ONE\r\nRecDir2=D:\\TWO\r\n", "D:\\WORK.TDS D:\\WORK.TDS", nullptr, nullptr, 2},
      {"no script", nullptr, "", nullptr, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new directory and prefix for each case, as a run changes the files that the next one would
    // start from.
    w16test::TempDir dir;
    w16test::WriteHostFile(dir / "data/one/letter.txt", "Dear all,");
    w16test::WriteHostFile(dir / "data/two/photo.pic", "....");
    if (c.script)
      w16test::WriteHostFile(dir / "data/work.tds",
                             std::string("[Tavrin]\r\nVersion=1.30\r\nIncludeMasks=*.*\r\n") + c.script);
    std::vector<std::string> args = {TAVRIN_PATH, "--driver=console", "--prefix=" + (dir / "prefix"),
                                     "--drive=D:" + (dir / "data"), "--"};
    // Automation takes the place of the console driver, which is why that option stands at index
    // 1. The exit command is added here, so the answers of a case must end with the main window in
    // front.
    if (c.automation) {
      w16test::WriteHostFile(dir / "script.txt", c.automation + MenuStep(IDM_EXIT));
      args[1] = "--automate=" + (dir / "script.txt");
    }
    // Splits at single blanks: "D:\WORK.TDS D:\WORK.TDS" gives two arguments and an empty text
    // none, so the program then sees nothing after "--". There is no quoting, so a path in the
    // table cannot contain a blank.
    for (std::string line = c.commandLine; !line.empty();) {
      size_t blank = line.find(' ');
      args.push_back(line.substr(0, blank));
      line = blank == std::string::npos ? "" : line.substr(blank + 1);
    }
    // Declared outside the condition so that the file stays held until the end of this pass,
    // beyond the run below.
    std::unique_ptr<w16test::HeldOpen> held;
    if (c.held) {
      held = std::make_unique<w16test::HeldOpen>(dir / c.held, O_RDONLY);
      ASSERT_TRUE(held->holding());
    }
    Outcome r = RunCommand(args, dir.path());
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    // In these cases letter.txt must not arrive, either refused or in use. A new case with
    // automation or a held file has to keep to that, or this check needs a condition of its own.
    if (c.automation || c.held) {
      EXPECT_FALSE(w16test::HostExists(dir / "data/two/letter.txt"));
    }
  }
}

TEST(TavrinE2E, TheSdlDriverWithoutADisplaySaysSoAndExits) {
  // Both runs share this prefix, so a lock left in it by the first would be met by the second.
  w16test::TempDir dir;
  // SDL_VIDEODRIVER goes too, since it could choose an SDL driver that needs no display, and the
  // window would then open.
  Outcome r = RunCommand({TAVRIN_PATH, "--driver=sdl", "--prefix=" + (dir / "prefix")}, dir.path(),
                         {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
  EXPECT_EQ(r.status, 2);
  // Compared whole, so a second message on standard error fails the test as well.
  EXPECT_EQ(r.err, "tavrin: cannot open a window: there is no display: DISPLAY and WAYLAND_DISPLAY are not set\n");
  // The one-copy lock went with it: the next start is not a second copy.
  Outcome again = RunCommand({TAVRIN_PATH, "--driver=console", "--prefix=" + (dir / "prefix")}, dir.path());
  EXPECT_EQ(again.status, 0) << again.out;
  EXPECT_FALSE(Has(again.out, "Only one copy")) << again.out;
}

TEST(TavrinE2E, AMissingScriptIsReportedAndNothingRuns) {
  w16test::TempDir dir;
  // The files and a valid WORK.TDS are there all the same, so a program that fell back on another
  // script would have something to copy and be noticed.
  MakeData(dir);
  std::vector<std::string> args = TavrinArgs(dir,
                                             "wait-text \"does not exist.\"\n"
                                             "press OK\n"
                                             "wait Tandrel\n"
                                             "expect-not \"Copied to\"\n" +
                                                 MenuStep(IDM_EXIT));
  // Replaces the last argument, the script that TavrinArgs names, with one that does not exist.
  args.back() = "D:\\NONE.TDS";
  Outcome r = RunCommand(args, dir.path());
  EXPECT_EQ(r.status, 2) << r.err;  // the script was refused
  // The log writes a carriage return as \r and doubles backslashes, so the message's three lines
  // are found on one.
  EXPECT_TRUE(Has(w16test::ReadHostFile(dir / "log.txt"), "The script file\\rD:\\\\NONE.TDS\\rdoes not exist."));
  EXPECT_FALSE(w16test::HostExists(dir / "data/two/letter.txt"));
}

TEST(TavrinE2E, HelpAndVersion) {
  w16test::TempDir dir;
  Outcome help = RunCommand({TAVRIN_PATH, "--help"}, dir.path());
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(Has(help.out, "usage: tavrin")) << help.out;
  EXPECT_TRUE(Has(help.out, "[--] [SCRIPT.TDS]")) << help.out;
  EXPECT_TRUE(Has(help.out, "exit status: 0")) << help.out;
  for (const char* flag : {"--version", "-v"}) {
    Outcome version = RunCommand({TAVRIN_PATH, flag}, dir.path());
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "tavrin 1.30\n") << flag;
  }
  Outcome h = RunCommand({TAVRIN_PATH, "-h"}, dir.path());
  // Both spellings must give the same text to the last character, so the checks above hold for -h
  // too.
  EXPECT_EQ(h.out, help.out);
}

// The console run of a 43-file result prints every row and the totals in
// words.
TEST(TavrinConsole, TheWholeResultIsPrinted) {
  w16test::TempDir dir;
  // The names have no leading zeros, yet a row is not found inside another's: .txt follows the
  // number, so file4.txt does not match in file43.txt.
  for (int i = 1; i <= 43; ++i) w16test::WriteHostFile(dir / ("data/one/file" + std::to_string(i) + ".txt"), "x");
  w16test::WriteHostFile(dir / "data/two/extra.txt", "y");
  w16test::WriteHostFile(dir / "data/work.tds",
                         "[Tavrin]\r\nVersion=1.30\r\nRecDir1=D:\\ONE\r\nRecDir2=D:\\TWO\r\nIncludeMasks=*.*\r\n");
  Outcome r = RunCommand({TAVRIN_PATH, "--driver=console", "--prefix=" + (dir / "prefix"),
                          "--drive=D:" + (dir / "data"), "--", "D:\\WORK.TDS"},
                         dir.path());
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // Columns follow the fonts: blanks between them count as one here.
  std::string result;
  // Starting at the heading leaves out the progress lines, which name files too. A run of blanks
  // becomes one, but line ends stay, so a row is still compared up to its end. Without the heading
  // substr throws, and the test fails.
  for (char c : r.out.substr(r.out.find("-- Tandrel: d:\\work.tds --")))
    if (c != ' ' || result.empty() || result.back() != ' ') result += c;
  for (int i = 1; i <= 43; ++i) {
    std::string row = "..\\file" + std::to_string(i) + ".txt Copied to Dir 2\n";
    size_t at = result.find(row);
    EXPECT_NE(at, std::string::npos) << row << result;
    if (at != std::string::npos) {
      // A second search, from just after the first find, makes sure that the row is printed once
      // and not again.
      EXPECT_EQ(result.find(row, at + 1), std::string::npos) << row << "twice";
    }
  }
  EXPECT_TRUE(Has(result, "..\\extra.txt Copied to Dir 1\n")) << result;
  // The 43 files copied to Dir 2 and the one copied to Dir 1 make 44, and none is left for the
  // other two counts.
  EXPECT_TRUE(Has(result, "\n44 files, 44 copied or updated, 0 left alone, 0 errors\n")) << result;
  // Progress: a line for each phase, each label with its value.
  EXPECT_TRUE(Has(r.out, "\nAction: Checking drives and root directories")) << r.out;
  // Searched in the output as printed, not in `result`, which begins after the progress lines.
  EXPECT_TRUE(Has(r.out, "\nAction: Copying file, Filename: EXTRA.TXT, Directory: d:\\one\n")) << r.out;
  // A phase without a value yet must not be printed as a bare label.
  EXPECT_FALSE(Has(r.out, "\nAction:\n")) << r.out;
}

// `make run`: the demo on a machine without a display.
TEST(TavrinDemo, RunsOnTheConsoleAndPrintsTheFileListAndTotals) {
  w16test::TempDir build;
  // The temporary directory plays the build directory: the demo script finds the program there
  // under its usual name and makes its demo files there, away from the real build.
  ASSERT_EQ(::symlink(TAVRIN_PATH, (build / "tavrin").c_str()), 0);
  Outcome r = RunCommand({"sh", RUN_DEMO_PATH, build.path()}, build.path(), {"DISPLAY", "WAYLAND_DISPLAY"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // The budget.txt row is compared with the three blanks between its columns, as nothing is
  // collapsed here; a change in the column widths shows up in this text.
  for (const char* part : {"Checking drives and root directories", "Copying file", "Updating file",
                           "..\\budget.txt   Updated in Dir 2", "Updated in Dir 1", "Up to date", "Copied to Dir 1",
                           "Copied to Dir 2", "Read-only in Dir 2", "Excluded by name", "Excluded by date"})
    EXPECT_TRUE(Has(r.out, part)) << part << "\n" << r.out;
  // The totals, last.
  std::string last = r.out.substr(r.out.find_last_of('\n', r.out.size() - 2) + 1);
  // The search for the line's start begins at the last character but one, to step over the final
  // line end. The four are the two updates and the two copies; 4 and 3 make 7, so one of the eight
  // files is counted in the total only.
  EXPECT_EQ(last, "8 files, 4 copied or updated, 3 left alone, 0 errors\n");
  EXPECT_TRUE(w16test::HostExists(build / "demo/dir2/report.doc"));
  EXPECT_TRUE(w16test::HostExists(build / "demo/dir1/outing.pic"));
  EXPECT_FALSE(w16test::HostExists(build / "demo/dir2/budget.bak"));
}

// The pixel (x, y) of a PNG as 0xRRGGBB, with its size.
bool ReadPixel(const std::string& file, int x, int y, int& w, int& h, unsigned& rgb) {
  // libpng's simplified interface wants the structure zeroed and its version set before the first
  // call, which fails otherwise.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
  // Set between the two calls, as the second converts to this format: whatever the file holds,
  // three bytes a pixel come out. PNG_IMAGE_SIZE depends on it too, so the buffer is made
  // afterwards.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> px(PNG_IMAGE_SIZE(image));
  // A row stride of 0 stands for rows without padding, the top one first, which the index below
  // counts on. On failure the results are left as the caller set them.
  if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) return false;
  w = (int)image.width;
  h = (int)image.height;
  // The pixel has to lie inside the picture. For (400, 300) in one 800 wide this is 3 * (300 * 800
  // + 400) = 721200; the bytes FF, FF and C0 there become 0xFFFFC0.
  size_t i = 3 * ((size_t)y * image.width + (size_t)x);
  rgb = (unsigned)px[i] << 16 | (unsigned)px[i + 1] << 8 | px[i + 2];
  return true;
}

TEST(TavrinWindow, ReconcilesInARealWindowUnderXvfb) {
  std::string xvfbRun = w16test::FindOnPath("xvfb-run");
  // A missing Xvfb fails the test instead of skipping it, so a machine without it does not pass
  // unnoticed.
  ASSERT_FALSE(xvfbRun.empty() || w16test::FindOnPath("Xvfb").empty())
      << "Xvfb is not installed (Debian package xvfb, which scripts/bootstrap installs)";
  w16test::TempDir dir;
  MakeData(dir);
  std::string png = dir / "window.png";
  // The option -a picks a free display number, so test runs side by side do not collide. The
  // screen is larger than the 800x600 window, and its 24 bits a pixel keep the colour exact.
  std::vector<std::string> args = {xvfbRun, "-a", "-s", "-screen 0 1024x768x24"};
  std::vector<std::string> tavrin = TavrinArgs(dir,
                                               "wait \"Tandrel: d:\\\\work.tds\"\n"
                                               "wait-gone \"Reconciling files\"\n"
                                               "expect \"Copied to Dir 2\"\n"
                                               "snapshot \"" +
                                                   png + "\"\n" + MenuStep(IDM_EXIT));
  // Put straight after the program, since it must stand before "--"; the whole command then
  // follows xvfb-run's own options.
  tavrin.insert(tavrin.begin() + 1, "--driver=sdl");
  args.insert(args.end(), tavrin.begin(), tavrin.end());
  // Under the leak checker: the session-bus library that the window's
  // input-method support loads keeps a buffer until the process ends.
  w16test::WriteHostFile(dir / "lsan.supp",
                         w16test::ReadHostFile(LSAN_SUPP) + "\n" + w16test::ReadHostFile(XVFB_LSAN_SUPP));
  // Without WAYLAND_DISPLAY the window cannot go to the desktop of whoever runs the test; xvfb-run
  // sets DISPLAY for its own server. The suppressions option names one file, hence the two lists
  // joined above.
  Outcome r = RunCommand(args, dir.path(), {"WAYLAND_DISPLAY"}, {"LSAN_OPTIONS=suppressions=" + (dir / "lsan.supp")});
  ASSERT_EQ(r.status, 0) << r.err;
  int w = 0, h = 0;
  unsigned rgb = 0;
  // The file list's pale yellow, in the middle of the centred window.
  ASSERT_TRUE(ReadPixel(png, 400, 300, w, h, rgb));
  // The size makes (400, 300) the middle; with another size the colour below would be that of some
  // other spot.
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_EQ(rgb, 0xFFFFC0u);
  // The picture alone would not show that the files were really copied under this driver.
  EXPECT_EQ(w16test::ReadHostFile(dir / "data/two/letter.txt"), "Dear all,");
}

}  // namespace
