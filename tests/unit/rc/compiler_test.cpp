// The resource compiler run as the build runs it: bad scripts stop it with
// "FILE(LINE): error: REASON", and good ones list what they read in the
// dependency file.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "test_support.h"

namespace {

// What one run left behind: the exit status, or -1 if the run could not be started or did not exit
// normally, and standard output and error merged in one text.
struct RunResult {
  int status;
  std::string output;
};

// Runs the compiler through the shell. Only the program path is quoted; `args` is spliced in as it
// stands, so the shell splits it at blanks and a path with a space in it would become two
// arguments.
RunResult RunCompiler(const std::string& args) {
  std::string cmd = "'" + std::string(W16RC_PATH) + "' " + args + " 2>&1";
  // Exit codes are never negative, so -1 cannot be mistaken for a status the tests expect.
  RunResult r{-1, ""};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  // The output is read to its end first, since a child blocked on a full pipe would never finish
  // and pclose waits for it. A compiler killed by a signal does not come back as status 1, so a
  // crash cannot pass for a reported error.
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// GoogleTest builds a new fixture object for each test, so each test has its own dir_, while the
// cases looped over inside one test share it.
class CompilerTest : public ::testing::Test {
 protected:
  w16test::TempDir dir_;
  // Compiles `script` written as APP.RC; the pictures and headers the
  // cases use are beside it.
  RunResult Compile(const std::string& script) {
    w16test::WriteHostFile(dir_ / "APP.RC", script);
    // The / binds tighter than +, so each dir_ / name is a complete path before the pieces are
    // joined.
    return RunCompiler("--module APP -o " + dir_ / "out.cpp" + " --depfile " + dir_ / "out.d " + dir_ / "APP.RC");
  }
};

TEST_F(CompilerTest, ErrorsNameFileLineAndReason) {
  w16test::WriteHostFile(dir_ / "bad.xpm", "\"1 1 1 1\",\n\"x c #12345\",\n\"x\"\n");
  w16test::WriteHostFile(dir_ / "ids.h", "#define IDS_ONE 1\n#if 1\n");
  // No elsewhere.h is written. A header may lack an include, but the script itself may not, as the
  // nothere.h case shows.
  w16test::WriteHostFile(dir_ / "other.h", "#include \"elsewhere.h\"\n#define IDS_TWO 2\n");
  const struct {
    const char* script;
    const char* file;  // where the error is, in dir_
    // Counted from 1, at the place where the compiler notices the mistake, which can be after its
    // cause: in "1, \"a\" 2" followed by END, the string missing after 2 is reported on the END
    // line.
    int line;
    const char* reason;
  } cases[] = {
      {"D DIALOG 0, 0, 10, 10\nSTYLE WS_POPUP | WS_FANCY\nBEGIN\nEND\n", "APP.RC", 2, "unknown style name 'WS_FANCY'"},
      {"D DIALOG 0,0,1,1\nBEGIN\n  LTEXT \"a\", 1, 0, 0, 1, 1, NOT SS_WIGGLY\nEND\n", "APP.RC", 3,
       "unknown style name 'SS_WIGGLY'"},
      {"\n\nLogo BITMAP \"missing.xpm\"\n", "APP.RC", 3, "cannot open picture file 'missing.xpm'"},
      {"Logo BITMAP \"bad.xpm\"\n", "bad.xpm", 2, "unknown colour '#12345'"},
      {"STRINGTABLE\nBEGIN\n 1 \"a\"\n 2 \"b\"\n 1 \"c\"\nEND\n", "APP.RC", 5, "duplicate string id 1"},
      {"STRINGTABLE\nBEGIN\n 1, \"a\" 2\nEND\n", "APP.RC", 4, "expected a string"},
      {"M MENU\nBEGIN\n MENUITEM \"x\" 5\nEND\n", "APP.RC", 3, "expected ','"},
      {"M MENU\nBEGIN\n MENUITEM \"x\", 5, SHADED\nEND\n", "APP.RC", 3, "unknown menu option 'SHADED'"},
      {"STRINGTABLE\nBEGIN\n 1 \"open\nEND\n", "APP.RC", 3, "unterminated string"},
      {"STRINGTABLE\nBEGIN\n IDS_NONE \"a\"\nEND\n", "APP.RC", 3, "unknown name 'IDS_NONE'"},
      {"A ACCELERATORS\nBEGIN\n \"^1\", 5\nEND\n", "APP.RC", 3, "invalid control character"},
      {"A ACCELERATORS\nBEGIN\n \"ab\", 5\nEND\n", "APP.RC", 3, "invalid accelerator key"},
      {"#include \"nothere.h\"\n", "APP.RC", 1, "cannot open include file 'nothere.h'"},
      {"#include \"ids.h\"\n", "ids.h", 2, "#if without #endif"},
      // A header's missing include is passed over; the name it lacks is not.
      {"#include \"other.h\"\nSTRINGTABLE { IDS_TWO \"2\" IDS_SIX \"6\" }\n", "APP.RC", 2, "unknown name 'IDS_SIX'"},
      {"STRINGTABLE\nBEGIN\n 1 \"ok \xC3\xA9\"\n 2 \"\xF0\x9F\x98\x80\"\nEND\n", "APP.RC", 4,
       "character not in code page 1252"},
      {"#ifdef X\n#else\n#else\n#endif\n", "APP.RC", 3, "#else after #else"},
      {"X WIDGET 1\n", "APP.RC", 1, "unknown resource type 'WIDGET'"},
      {"D DIALOG 0, 0, 10\nBEGIN\nEND\n", "APP.RC", 2, "expected ','"},
      {"D DIALOG 0, 0, 1, 1\nBEGIN\n  SLIDER 1, 2, 3, 4, 5\nEND\n", "APP.RC", 3, "unknown control statement"},
      {"M MENU\nBEGIN\n MENUITEM \"x\", 5\n", "APP.RC", 3, "missing END"},
      {"D DIALOG 0, 0, 1, 1\nBEGIN\nEND\nD DIALOG 0, 0, 1, 1\nBEGIN\nEND\n", "APP.RC", 4, "duplicate dialog 'D'"},
  };
  for (const auto& c : cases) {
    // Takes away any output of an earlier case, so that the check at the end of the loop speaks of
    // this run alone. The result is ignored because the file is normally not there.
    std::remove((dir_ / "out.cpp").c_str());
    RunResult r = Compile(c.script);
    std::string prefix = dir_ / c.file + "(" + std::to_string(c.line) + "): error: ";
    // Status 1 is for an error in the input; a bad command line gives 2, as BadCommandLine checks.
    EXPECT_EQ(r.status, 1) << c.script;
    // Searching backwards from position 0 can match only at the start, so the error has to be the
    // first thing printed.
    EXPECT_EQ(r.output.rfind(prefix, 0), 0u) << c.script << "\n" << r.output;
    EXPECT_NE(r.output.find(c.reason), std::string::npos) << c.script << "\n" << r.output;
    EXPECT_FALSE(w16test::HostExists(dir_ / "out.cpp")) << c.script;
  }
}

// Input built to exhaust the stack or memory stops the compiler with an
// error at its line instead.
TEST_F(CompilerTest, NestingAndExpansionHaveLimits) {
  // Each A macro names the one before it twice, so A40 would grow to 2^40 words. Each B macro
  // names its predecessor once: the text stays one word long and only the depth grows, which
  // separates the two limits.
  std::string doubling = "#define A0 x\n", chain = "#define B0 1\n", popups = "M MENU\nBEGIN\n";
  for (int i = 1; i <= 40; ++i)
    doubling += "#define A" + std::to_string(i) + " A" + std::to_string(i - 1) + " A" + std::to_string(i - 1) + "\n";
  for (int i = 1; i <= 1000; ++i) chain += "#define B" + std::to_string(i) + " B" + std::to_string(i - 1) + "\n";
  for (int i = 0; i < 100; ++i) popups += " POPUP \"p\"\n BEGIN\n";
  const struct {
    std::string script;
    int line;
    const char* reason;
  } cases[] = {
      {"\n#if " + std::string(1000, '(') + "1" + std::string(1000, ')') + "\n#endif\n", 2,
       "expression nested too deeply"},
      {"#if " + std::string(1000, '!') + "1\n#endif\n", 1, "expression nested too deeply"},
      {"STRINGTABLE { " + std::string(300, '-') + "1 \"x\" }\n", 1, "expression nested too deeply"},
      {popups, 34, "menu nested too deeply"},
      {doubling + "A40\n", 42, "macro expansion too large"},
      {chain + "#if B1000\n#endif\n", 1002, "macros nested too deeply"},
  };
  for (const auto& c : cases) {
    std::remove((dir_ / "out.cpp").c_str());
    RunResult r = Compile(c.script);
    std::string prefix = dir_ / "APP.RC(" + std::to_string(c.line) + "): error: ";
    EXPECT_EQ(r.status, 1) << c.reason;
    EXPECT_EQ(r.output.rfind(prefix, 0), 0u) << c.reason << "\n" << r.output;
    EXPECT_NE(r.output.find(c.reason), std::string::npos) << r.output;
    EXPECT_FALSE(w16test::HostExists(dir_ / "out.cpp"));
  }
}

TEST_F(CompilerTest, DependencyFileListsIncludesAndPictures) {
  w16test::WriteHostFile(dir_ / "sub/ids.h", "#pragma once\n#define IDS_ONE 1\n");
  // Both names are given without "sub/", so they are found only if the compiler looks beside the
  // file that names them and not just beside APP.RC.
  w16test::WriteHostFile(dir_ / "sub/part.rc", "#include \"ids.h\"\nP BITMAP \"p.xpm\"\n");
  w16test::WriteHostFile(dir_ / "sub/p.xpm", "\"1 1 1 1\",\n\"x c red\",\n\"x\"\n");
  // The script reads sub/ids.h a second time, after part.rc has done so, which sets up the check
  // for a single entry below.
  RunResult r = Compile("#include \"sub/part.rc\"\n#include \"sub/ids.h\"\nSTRINGTABLE { IDS_ONE \"one\" }\n");
  ASSERT_EQ(r.status, 0) << r.output;
  std::string dep = w16test::ReadHostFile(dir_ / "out.d");
  // The file is a make rule, so it has to open with the generated file as its target.
  EXPECT_EQ(dep.rfind(dir_ / "out.cpp:", 0), 0u) << dep;
  for (const char* f : {"APP.RC", "sub/part.rc", "sub/ids.h", "sub/p.xpm"})
    EXPECT_NE(dep.find(dir_ / f), std::string::npos) << f << "\n" << dep;
  // The first and last match are the same when the path occurs once. They would also be equal if
  // it were absent, which the loop above rules out.
  EXPECT_EQ(dep.find(dir_ / "sub/ids.h"), dep.rfind(dir_ / "sub/ids.h")) << "listed once:\n" << dep;
  std::string out = w16test::ReadHostFile(dir_ / "out.cpp");
  EXPECT_NE(out.find("RegisterModule(&kModule)"), std::string::npos);
  // The module name comes from the --module argument that Compile passes.
  EXPECT_NE(out.find("\"APP\""), std::string::npos);
}

TEST_F(CompilerTest, BadCommandLine) {
  EXPECT_EQ(RunCompiler("").status, 2);
  EXPECT_EQ(RunCompiler("--frobnicate x.rc").status, 2);
  RunResult r = RunCompiler("-o " + dir_ / "o.cpp " + dir_ / "none.rc");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("none.rc(0): error: cannot open the script"), std::string::npos) << r.output;
}

}  // namespace
