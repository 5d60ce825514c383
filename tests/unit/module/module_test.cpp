/*
 * Checks how the command line is split between the platform's options and the program's, what the
 * platform reports once it is up, and how a program is run. The option tests only call the parser
 * on made-up argument lists. The module tests construct a TestContext before their Windows calls,
 * which then work against it. The last test goes through w16::RunProgram instead, with entry
 * points that leave what they were given in globals for the test to compare.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "startup/run.h"
#include "test_support.h"

using w16test::TestContext;

namespace {

// The parser takes a mutable argv, so the const is cast away from string literals: nothing may
// write through these pointers. No null pointer follows the last argument, so argc alone marks the
// end.
w16::ParsedCommandLine Parse(std::vector<const char*> args) {
  std::vector<char*> argv;
  for (const char* a : args) argv.push_back(const_cast<char*>(a));
  return w16::ParseCommandLine((int)argv.size(), argv.data());
}

}  // namespace

TEST(Options, PlatformOptionsAreTakenFromTheFront) {
  auto r = Parse({"/usr/bin/tavrin", "--prefix=/tmp/p", "--drive=d:/srv/data", "--winver=3.00", "--no-shell",
                  "WORK.TDS", "--prefix=x"});
  ASSERT_FALSE(r.exitNow);
  EXPECT_EQ(r.options.programName, "TAVRIN");
  EXPECT_EQ(r.options.prefix, "/tmp/p");
  ASSERT_EQ(r.options.drives.size(), 1u);
  // The letter was given as "d" and is kept in upper case.
  EXPECT_EQ(r.options.drives[0].first, 'D');
  EXPECT_EQ(r.options.drives[0].second, "/srv/data");
  // The major version is in the low byte and the minor in the high byte, so 3.00 is 0x0003.
  EXPECT_EQ(r.options.winver, 0x0003u);
  EXPECT_TRUE(r.options.noShell);
  // The first word that is not an option ends them; the rest is the program's.
  EXPECT_EQ(r.programCommandLine, "WORK.TDS --prefix=x");
}

TEST(Options, DoubleDashEndsOptions) {
  auto r = Parse({"setlark", "--screen=640x480", "--", "--help", "a"});
  ASSERT_FALSE(r.exitNow);
  EXPECT_EQ(r.options.screenWidth, 640);
  EXPECT_EQ(r.options.screenHeight, 480);
  EXPECT_EQ(r.programCommandLine, "--help a");
}

// A program's own options end the platform options where they stand; a
// similar name that is not one of them is still refused.
TEST(Options, TheProgramsOwnOptionsEndThePlatformOptions) {
  // The last field names the program's own options, separated by blanks.
  const PROGRAMUSAGE usage = {"1.0", "[DIR]", "", "--uninstall --list"};
  const struct {
    std::vector<const char*> args;
    bool refused;
    const char* program;  // the program's command line
  } cases[] = {
      {{"setlark", "--prefix=/p", "--uninstall", "Sample Editor"}, false, "--uninstall Sample Editor"},
      {{"setlark", "--list", "--prefix=/p"}, false, "--list --prefix=/p"},
      {{"setlark", "--uninstall=X"}, false, "--uninstall=X"},
      {{"setlark", "--lis"}, true, ""},
      {{"setlark", "--uninstal", "X"}, true, ""},
  };
  for (const auto& c : cases) {
    std::vector<char*> argv;
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    // An own option counts by its whole name up to an "=": "--uninstall=X" goes to the program,
    // while "--lis" is refused though "--list" begins with it.
    auto r = w16::ParseCommandLine((int)argv.size(), argv.data(), &usage);
    EXPECT_EQ(r.exitNow, c.refused) << c.args[1];
    EXPECT_EQ(r.programCommandLine, c.program) << c.args[1];
  }
  EXPECT_TRUE(Parse({"setlark", "--list"}).exitNow);  // a program without options of its own
}

TEST(Options, HelpVersionAndErrors) {
  struct Case {
    const char* arg;
    int exitCode;
    const char* needle;
  } cases[] = {
      {"--help", 0, "--drive=L:HOSTDIR"},       {"--version", 0, "tavrin "},
      {"--winver=4.0", 2, "--winver"},          {"--drive=x", 2, "--drive"},
      {"--bogus", 2, "unknown option --bogus"}, {"--prefix", 2, "needs a value"},
      {"--screen=10", 2, "--screen"},
  };
  for (const auto& c : cases) {
    auto r = Parse({"tavrin", c.arg});
    EXPECT_TRUE(r.exitNow) << c.arg;
    EXPECT_EQ(r.exitCode, c.exitCode) << c.arg;
    EXPECT_NE(r.output.find(c.needle), std::string::npos) << c.arg << ": " << r.output;
  }
}

TEST(Module, VersionFollowsWinver) {
  {
    // The braces end this context before the next one is constructed with other options.
    TestContext t;
    // Version 3.10: minor 10 (0x0A) above major 3.
    EXPECT_EQ(LOWORD(GetVersion()), 0x0A03);
  }
  w16::Options o;
  o.winver = 0x0003;
  TestContext t(o);
  EXPECT_EQ(LOBYTE(LOWORD(GetVersion())), 3);
  EXPECT_EQ(HIBYTE(LOWORD(GetVersion())), 0);
}

TEST(Module, PrefixIsCreatedOnFirstUse) {
  TestContext t;
  EXPECT_TRUE(w16test::HostExists(t.prefix() + "/drive_c/windows/win.ini"));
  EXPECT_TRUE(w16test::HostExists(t.prefix() + "/drive_c/windows/regdb.txt"));
  EXPECT_TRUE(w16test::HostExists(t.prefix() + "/drive_c/windows/system"));
  std::string progman = w16test::ReadHostFile(t.prefix() + "/drive_c/windows/progman.ini");
  for (const char* g : {"MAIN.GRP", "ACCESSOR.GRP", "GAMES.GRP", "STARTUP.GRP"})
    EXPECT_NE(progman.find(g), std::string::npos) << g;
}

TEST(Module, LoadLibraryOfUnknownModuleFailsBelow32) {
  TestContext t;
  // Results below 32 are error codes, not instance handles.
  EXPECT_LT(LoadLibrary("NOSUCH.DLL"), 32);
  HINSTANCE k = LoadLibrary("c:\\windows\\system\\user.exe");
  EXPECT_GE(k, 32);
  EXPECT_EQ(GetProcAddress(k, "NoSuchProc"), nullptr);
  FreeLibrary(k);
  // FreeLibrary gave back the only reference taken here, so the name no longer finds the module.
  EXPECT_EQ(GetModuleHandle("USER"), 0);
}

TEST(Module, SetErrorModeReturnsThePreviousMode) {
  TestContext t;
  EXPECT_EQ(SetErrorMode(SEM_FAILCRITICALERRORS), 0);
  EXPECT_EQ(SetErrorMode(0), SEM_FAILCRITICALERRORS);
}

namespace {
// Starts at -1 because 0 is a real answer: no previous instance.
int g_seenPrev = -1;
std::string g_seenCmd;
int PASCAL FakeWinMain(HINSTANCE, HINSTANCE prev, LPSTR cmd, int) {
  g_seenPrev = prev;
  g_seenCmd = cmd;
  return 7;
}
// Runs FakeWinMain while this instance is still alive, and hands its result on as its own.
int PASCAL NestedWinMain(HINSTANCE, HINSTANCE prev, LPSTR, int) {
  // A second run of the same program with the same prefix sees a previous
  // instance while the first holds its lock.
  EXPECT_EQ(prev, 0);
  w16::Options o = w16::Ctx().options();
  return w16::RunProgram(o, FakeWinMain, "second");
}
}  // namespace

TEST(Module, RunProgramPassesCommandLineAndPreviousInstance) {
  w16test::TempDir prefix;
  w16::Options o;
  o.prefix = prefix.path();
  o.programName = "FAKE";
  EXPECT_EQ(w16::RunProgram(o, FakeWinMain, "a b"), 7);
  EXPECT_EQ(g_seenPrev, 0);
  EXPECT_EQ(g_seenCmd, "a b");
  // The 7 comes out through both runs, and the globals hold what the inner one saw.
  EXPECT_EQ(w16::RunProgram(o, NestedWinMain, ""), 7);
  EXPECT_NE(g_seenPrev, 0);
  EXPECT_EQ(g_seenCmd, "second");
  // Another prefix never sees it.
  w16test::TempDir other;
  o.prefix = other.path();
  EXPECT_EQ(w16::RunProgram(o, FakeWinMain, ""), 7);
  EXPECT_EQ(g_seenPrev, 0);
}
