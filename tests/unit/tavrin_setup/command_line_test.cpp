// The command line, ResolvePath and the form of a root.
#include <gtest/gtest.h>

#include <dos.h>

#include "command_line.h"
#include "harness.h"
#include "paths.h"
#include "root_dirs.h"
#include "script_state.h"

using setuptest::SetupHost;

namespace {

// Checks ResolvePath, ValidateDirectoryName and ProcessCommandLine against tables of inputs and
// expected outputs. ResolvePath runs through the host, since a text such as a:w.tds depends on a
// drive's current directory; ValidateDirectoryName needs no host. ProcessCommandLine works from
// the globals ScriptDir and ScriptPath, so ScriptDir is set before each run. It may stop at a
// message box, so it is started first, its boxes are answered next, and its result is read once it
// has finished.
struct ResolveCase {
  const char* text;
  const char* base;
  const char* result;
};

TEST(ResolvePathTest, EveryFormOfTheTextAgainstTheBase) {
  SetupHost host;
  // A gets a current directory and E is left at its root. That is why "A:" resolves to A:\WORK but
  // "e:" to e:\, whatever the base is.
  host.Now([] {
    SetupHost::Fs().AddDrive('A', {});
    SetupHost::Fs().AddDirectory("A:\\WORK");
    SetupHost::Fs().AddDrive('E', {});
    ASSERT_EQ(_chdir("A:\\WORK"), 0);
  });
  // Going up stops at the root, so three levels up from c:\data is still c:\. A closing backslash
  // is dropped except on a root. "..x" is an ordinary name, while ".x" gives the base itself.
  const ResolveCase cases[] = {
      // The examples.
      {"sub\\", "c:\\data", "c:\\data\\sub"},
      {"..\\", "c:\\data", "c:\\"},
      {"..\\other", "c:\\data", "c:\\other"},
      {"..\\..\\..", "c:\\data", "c:\\"},
      {".\\new", "c:\\data", "c:\\data\\new"},
      {"\\tools", "c:\\data", "c:\\tools"},
      {"work.tds", "c:\\data", "c:\\data\\work.tds"},
      // A drive and a path, a drive alone, a drive and a name.
      {"d:\\x\\y", "c:\\data", "d:\\x\\y"},
      {"A:", "c:\\data", "A:\\WORK"},
      {"a:w.tds", "c:\\data", "a:\\WORK\\w.tds"},
      {"e:", "c:\\data", "e:\\"},
      {"e:w.tds", "c:\\data", "e:\\w.tds"},
      // The forms that begin with a full stop.
      {".", "c:\\data", "c:\\data"},
      {".\\", "c:\\data", "c:\\data"},
      {".x", "c:\\data", "c:\\data"},
      {"..", "c:\\data", "c:\\"},
      {"..", "c:\\a\\b", "c:\\a"},
      {"..\\..", "c:\\a\\b", "c:\\"},
      {"..\\..\\x", "c:\\a\\b", "c:\\x"},
      {"..x", "c:\\data", "c:\\data\\..x"},
      {"..", "C:\\", "C:\\"},
      {"..\\x", "C:\\", "C:\\x"},
      {".", "C:\\", "C:\\"},
      // Anything else.
      {"", "c:\\data", "c:\\data"},
      {"sub", "C:\\", "C:\\sub"},
      {"a\\b\\", "c:\\data", "c:\\data\\a\\b"},
  };
  for (const ResolveCase& c : cases) {
    std::string got = host.app().Get([&c] {
      char result[PATH_BUFFER];
      EXPECT_TRUE(ResolvePath(result, c.text, c.base));
      return std::string(result);
    });
    EXPECT_EQ(got, c.result) << "\"" << c.text << "\" against " << c.base;
  }
  // A result that would not fit a path buffer is refused, not cut.
  host.Now([] {
    // Filled beforehand, so that the empty string checked below proves the refusal cleared the
    // buffer.
    char result[PATH_BUFFER] = "x";
    std::string longName(60, 'n');
    EXPECT_FALSE(ResolvePath(result, longName.c_str(), ("c:\\" + std::string(30, 'd')).c_str()));
    EXPECT_STREQ(result, "");
    // The 8 is c:\data (7 characters) plus one separator. The result then has PATH_BUFFER - 1
    // characters, the longest that leaves room for the closing null.
    std::string fits(PATH_BUFFER - 1 - 8, 'n');
    EXPECT_TRUE(ResolvePath(result, fits.c_str(), "c:\\data"));
    EXPECT_EQ(lstrlen(result), PATH_BUFFER - 1);
  });
}

TEST(ValidateDirectoryNameTest, EveryRuleInItsOrder) {
  // 126 is for an empty text or a bare drive, 127 for a wrong form, 143 for a bad character. The
  // last row has both a space and a doubled backslash and gives 143, so the characters are checked
  // before the doubled backslash.
  const std::pair<const char*, WORD> cases[] = {
      {"c:\\data", 0},  {"d:\\new\\dir", 0}, {"c:\\", 0},         {"c:\\data\\", 0},     {"c:\\*.?\\longername", 0},
      {"c:\\a:b", 0},   {"", 126},           {"c:", 126},         {"data", 127},         {"c:data", 127},
      {"1:\\x", 127},   {"c;\\x", 127},      {"c:\\a\\\\b", 127}, {"c:\\my data", 143},  {"c:\\a+b", 143},
      {"c:\\a,b", 143}, {"c:\\[x]", 143},    {"c:\\a/b", 143},    {"c:\\a b\\\\c", 143},
  };
  for (const auto& c : cases) EXPECT_EQ(ValidateDirectoryName(c.first), c.second) << c.first;
}

struct CommandCase {
  std::string line;
  std::vector<std::pair<std::string, std::string>> boxes;  // text, button
  int result;
  // "keep" is put into ScriptPath before each case, so it means the path was left alone; an empty
  // string means it was cleared.
  std::string scriptPath;
};

TEST(ProcessCommandLineTest, EveryCase) {
  SetupHost host;
  host.Now([] {
    auto& fs = SetupHost::Fs();
    fs.AddFile("C:\\DATA\\WORK.TDS", "[Tavrin]\r\nVersion=1.30\r\n");
    fs.AddFile("C:\\DATA\\OLD.TDS", "[Tavrin]\r\nVersion=1.00\r\n");
    fs.AddFile("C:\\DATA\\JUNK.TDS", "not a script");
    fs.AddDrive('A', {});
    fs.AddFile("A:\\WORK\\W.TDS", "[Tavrin]\r\nVersion=1.30\r\n");
    ASSERT_EQ(_chdir("A:\\WORK"), 0);
  });
  const std::string older =
      "The script file\rC:\\DATA\\OLD.TDS\rwas created with an earlier version of Tandrel.  Some options may be "
      "set to defaults.\r\rContinue?";
  // Only spaces are trimmed or part words; a tab stays in the name. Messages show the path in
  // upper case, while ScriptPath receives it in lower case.
  const std::vector<CommandCase> cases = {
      {"", {}, 0, "keep"},
      {"    ", {}, 0, "keep"},
      {"a.tds b.tds", {{"Too many command line parameters.", "OK"}}, 0, "keep"},
      {"work.tds", {}, 1, "c:\\data\\work.tds"},
      {"  WORK.TDS  ", {}, 1, "c:\\data\\work.tds"},
      {"\\DATA\\WORK.TDS", {}, 1, "c:\\data\\work.tds"},
      {"..\\data\\work.tds", {}, 1, "c:\\data\\work.tds"},
      {"A:W.TDS", {}, 1, "a:\\work\\w.tds"},
      {"work", {{"The script file\rC:\\DATA\\WORK\rdoes not exist.", "OK"}}, 0, ""},
      {"wo\trk.tds", {{"The script file\rC:\\DATA\\WO\tRK.TDS\rdoes not exist.", "OK"}}, 0, ""},
      {"\twork.tds", {{"The script file\rC:\\DATA\\\tWORK.TDS\rdoes not exist.", "OK"}}, 0, ""},
      {"work.tds\t", {{"The script file\rC:\\DATA\\WORK.TDS\t\rdoes not exist.", "OK"}}, 0, ""},
      {"old.tds", {{older, "Yes"}}, 1, "c:\\data\\old.tds"},
      {"old.tds", {{older, "No"}}, 0, ""},
      {"junk.tds", {{"The file\rC:\\DATA\\JUNK.TDS\ris not a valid script file.", "OK"}}, 0, ""},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE("\"" + c.line + "\"");
    // Static, so the lambdas reach them without a capture and they stay valid if an ASSERT leaves
    // the test early.
    static int result;
    static char line[256];
    result = -1;
    lstrcpyn(line, c.line.c_str(), sizeof line);
    host.Now([] {
      lstrcpy(ScriptPath, "keep");
      lstrcpy(ScriptDir, "C:\\DATA");
    });
    // The command is left running here, because a case with a box cannot finish until the loop
    // below answers it.
    host.Start([] { result = ProcessCommandLine(0, line); });
    for (const auto& box : c.boxes) host.Answer(box.first, box.second);
    ASSERT_TRUE(host.WaitFinished());
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(host.app().Get([] { return std::string(ScriptPath); }), c.scriptPath);
  }
}

TEST(ProcessCommandLineTest, ANameTooLongForAPathIsRefusedAsMissing) {
  SetupHost host;
  static char line[256];
  static int result;
  // A word longer than a path, and a word that resolves to a longer one.
  for (const std::string& word : {std::string(100, 'w'), std::string(40, 'v') + ".tds"}) {
    lstrcpyn(line, word.c_str(), sizeof line);
    // This directory has 53 characters; with a separator and the 44 of the second word the path
    // comes to 98.
    host.Now([] { lstrcpy(ScriptDir, ("C:\\" + std::string(50, 'D')).c_str()); });
    result = -1;
    host.Start([] { result = ProcessCommandLine(0, line); });
    std::string text = host.AnswerAny("OK");
    // AnswerAny gives a line break as two characters, a backslash and an r, whereas the texts
    // passed to Answer hold real carriage returns.
    EXPECT_EQ(text.rfind("The script file\\r", 0), 0u) << text;
    EXPECT_NE(text.find("\\rdoes not exist."), std::string::npos) << text;
    ASSERT_TRUE(host.WaitFinished());
    EXPECT_EQ(result, 0);
    EXPECT_EQ(host.app().Get([] { return std::string(ScriptPath); }), "");
  }
}

}  // namespace
