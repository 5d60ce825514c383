#include <dos.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/progman.h"
#include "test_support.h"
#include "win16/dde.h"

using w16::progman::Command;
using w16::progman::ParseCommands;
using w16test::ReadHostFile;
using w16test::TempDir;
using w16test::TestContext;

TEST(ProgmanCommands, ParsesQuotedAndPlainArguments) {
  struct Case {
    const char* text;
    bool ok;
    std::vector<Command> expect;
  } cases[] = {
      {"[CreateGroup(Tandrel)]", true, {{"CreateGroup", {"Tandrel"}}}},
      {" [CreateGroup( Tools , C:\\WINDOWS\\TOOLS.GRP )] [ShowGroup(Tools,1)]",
       true,
       {{"CreateGroup", {"Tools", "C:\\WINDOWS\\TOOLS.GRP"}}, {"ShowGroup", {"Tools", "1"}}}},
      // A quoted name holding "](" and commas stays one argument: it cannot
      // start a second command.
      {"[CreateGroup(\"A](B,C)][DeleteGroup(Main)\")]", true, {{"CreateGroup", {"A](B,C)][DeleteGroup(Main)"}}}},
      {"[AddItem(\"C:\\T\\T.EXE\",\"Say \"\"hi\"\"\",,3)]",
       true,
       {{"AddItem", {"C:\\T\\T.EXE", "Say \"hi\"", "", "3"}}}},
      {"[ShowGroup]", true, {{"ShowGroup", {}}}},
      {"", false, {}},
      {"CreateGroup(x)", false, {}},
      {"[CreateGroup(x]", false, {}},
      {"[CreateGroup(\"x)]", false, {}},
      {"[CreateGroup(x)", false, {}},
      {"[CreateGroup(x)] junk", false, {}},
  };
  for (const auto& c : cases) {
    std::vector<Command> got;
    EXPECT_EQ(ParseCommands(c.text, got), c.ok) << c.text;
    if (!c.ok) continue;
    ASSERT_EQ(got.size(), c.expect.size()) << c.text;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].name, c.expect[i].name) << c.text;
      EXPECT_EQ(got[i].args, c.expect[i].args) << c.text;
    }
  }
}

namespace {

// A DDE client window that records what the server sends back.
struct Client {
  // In order of arrival. WaitFor returns a pointer into this vector, so the pointer is good only
  // until the next message is added or the vector is cleared.
  std::vector<MSG> received;
};
// A window procedure gets no pointer to the fixture, so MakeClient leaves the current test's
// client here.
Client* g_client = nullptr;

// Stores DDE messages with their lParam untouched and frees nothing, so the handles in them are
// left for the test to use. All other messages get the default handling.
LRESULT CALLBACK ClientProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg >= WM_DDE_FIRST && msg <= WM_DDE_LAST && g_client) {
    MSG m{};
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    g_client->received.push_back(m);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

class ProgmanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_DATA_HOME");
    // The value is copied because setenv may make the pointer from getenv invalid. hadXdg_ tells
    // an unset variable from an empty one, so TearDown can unset it again.
    savedXdg_ = old ? old : "";
    hadXdg_ = old != nullptr;
    setenv("XDG_DATA_HOME", xdg_.path().c_str(), 1);
  }
  void TearDown() override {
    if (hadXdg_)
      setenv("XDG_DATA_HOME", savedXdg_.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }

  HWND MakeClient() {
    WNDCLASS wc{};
    wc.lpfnWndProc = ClientProc;
    wc.lpszClassName = "DdeClient";
    RegisterClass(&wc);
    g_client = &client_;
    return CreateWindow("DdeClient", "client", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
  }

  // Pumps posted messages until one of kind `msg` has arrived.
  const MSG* WaitFor(UINT msg) {
    // What has already arrived is looked at before pumping. The round limit turns a missing reply
    // into a null result and not an endless wait.
    for (int i = 0; i < 100; ++i) {
      for (const MSG& m : client_.received)
        if (m.message == msg) return &m;
      MSG m;
      while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    }
    return nullptr;
  }

  // The broadcast itself brings the server into being.
  HWND Initiate(HWND client) {
    // Global atoms ignore case, so both calls give the same atom and raise its use count twice.
    // That is why it is deleted twice below.
    ATOM app = GlobalAddAtom("progman"), topic = GlobalAddAtom("PROGMAN");
    // SendMessage returns only after the windows have handled the broadcast, so an acknowledgement
    // sent in answer is already in received and no pumping is needed.
    SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, client, MAKELONG(app, topic));
    GlobalDeleteAtom(app);
    GlobalDeleteAtom(topic);
    for (const MSG& m : client_.received)
      if (m.message == WM_DDE_ACK) return (HWND)m.wParam;
    return 0;
  }

  // The launcher files, sorted.
  std::vector<std::string> Launchers() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(xdg_.path() + "/applications", ec))
      if (e.path().extension() == ".desktop") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // True only for a positive acknowledgement that names the very block sent, which ties the reply
  // to this command.
  bool Execute(HWND client, HWND server, const std::string& cmds) {
    // The acknowledgement from Initiate or an earlier command is still stored, and WaitFor would
    // return it at once.
    client_.received.clear();
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, cmds.size() + 1);
    std::memcpy(GlobalLock(h), cmds.c_str(), cmds.size() + 1);
    GlobalUnlock(h);
    PostMessage(server, WM_DDE_EXECUTE, client, MAKELONG(0, h));
    const MSG* ack = WaitFor(WM_DDE_ACK);
    EXPECT_NE(ack, nullptr);
    // The server may read the block until it has acknowledged, so the block is freed only after
    // the wait.
    GlobalFree(h);
    return ack && (LOWORD(ack->lParam) & DDE_FACK) && HIWORD(ack->lParam) == h;
  }

  TempDir xdg_;
  std::string savedXdg_;
  bool hadXdg_ = false;
  Client client_;
};

}  // namespace

TEST_F(ProgmanTest, AnswersInitiateAndListsGroups) {
  TestContext t;
  HWND client = MakeClient();
  HWND server = Initiate(client);
  ASSERT_NE(server, 0);

  client_.received.clear();
  ATOM item = GlobalAddAtom("PROGMAN");
  // A request carries the format in the low word of lParam and the item atom in the high word. The
  // data reply has its memory handle in the low word.
  PostMessage(server, WM_DDE_REQUEST, client, MAKELONG(CF_TEXT, item));
  const MSG* data = WaitFor(WM_DDE_DATA);
  ASSERT_NE(data, nullptr);
  HGLOBAL h = LOWORD(data->lParam);
  const BYTE* p = (const BYTE*)GlobalLock(h);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(((const DDEDATA*)p)->cfFormat, CF_TEXT);
  // The text starts after the DDEDATA header. It holds one group name per line, each ended by CR
  // LF.
  EXPECT_STREQ((const char*)p + DDE_VALUE_OFFSET, "Main\r\nAccessories\r\nGames\r\nStartUp\r\n");
  GlobalUnlock(h);
  GlobalFree(h);
}

TEST_F(ProgmanTest, NoAnswerWithNoProgman) {
  w16::Options o;
  o.noProgman = true;
  TestContext t(o);
  HWND client = MakeClient();
  // With no server to answer, the broadcast leaves no acknowledgement, and Initiate gives 0.
  EXPECT_EQ(Initiate(client), 0);
}

TEST_F(ProgmanTest, CommandsAreStoredWithLaunchers) {
  TestContext t;
  // The program the item starts, on drive C:.
  w16test::WriteHostFile(t.prefix() + "/drive_c/tandrel/tavrin.exe", "#!/bin/sh\n");
  HWND client = MakeClient();
  HWND server = Initiate(client);
  ASSERT_NE(server, 0);

  EXPECT_TRUE(Execute(client, server,
                      "[CreateGroup(\"Tandrel, (tools)\")][ShowGroup(\"Tandrel, (tools)\",1)]"
                      "[AddItem(C:\\TANDREL\\TAVRIN.EXE,\"Tandrel $HOME\",C:\\TANDREL\\TAVRIN.EXE,0)]"));
  std::string ini = ReadHostFile(t.prefix() + "/drive_c/windows/progman.ini");
  EXPECT_NE(ini.find("Group5=C:\\WINDOWS\\TANDRELT.GRP\r\n"), std::string::npos) << ini;
  std::string grp = ReadHostFile(t.prefix() + "/drive_c/windows/tandrelt.grp");
  EXPECT_NE(grp.find("Name=Tandrel, (tools)"), std::string::npos) << grp;
  EXPECT_NE(grp.find("Items=1"), std::string::npos) << grp;
  EXPECT_NE(grp.find("Command=C:\\TANDREL\\TAVRIN.EXE"), std::string::npos) << grp;
  EXPECT_NE(grp.find("Caption=Tandrel $HOME"), std::string::npos) << grp;

  // Names with punctuation get a launcher name with a checksum of their own.
  std::vector<std::string> launchers = Launchers();
  ASSERT_EQ(launchers.size(), 1u);
  EXPECT_EQ(launchers[0].rfind("win16-tandrel-tools-tandrel-home_", 0), 0u) << launchers[0];
  std::string launcher = ReadHostFile(xdg_.path() + "/applications/" + launchers[0]);
  ASSERT_FALSE(launcher.empty());
  EXPECT_NE(launcher.find("Name=Tandrel $HOME\n"), std::string::npos) << launcher;
  EXPECT_NE(launcher.find("Exec=" + t.prefix() + "/drive_c/tandrel/tavrin.exe --prefix=" + t.prefix() + " -- %f\n"),
            std::string::npos)
      << launcher;
  EXPECT_NE(launcher.find("Comment=Starts Tandrel $HOME from the Program Manager group Tandrel, (tools)\n"),
            std::string::npos)
      << launcher;
  // A script carries no icon: the desktop's picture of a program.
  EXPECT_NE(launcher.find("Icon=application-x-executable\n"), std::string::npos) << launcher;
  EXPECT_NE(launcher.find("TryExec=" + t.prefix() + "/drive_c/tandrel/tavrin.exe\n"), std::string::npos) << launcher;

  // A failing command in the middle stops the rest and is acknowledged
  // negatively.
  EXPECT_FALSE(Execute(client, server, "[ShowGroup(NoSuchGroup,1)][CreateGroup(Later)]"));
  EXPECT_EQ(ReadHostFile(t.prefix() + "/drive_c/windows/progman.ini").find("LATER"), std::string::npos);

  EXPECT_TRUE(Execute(client, server, "[DeleteGroup(\"Tandrel, (tools)\")]"));
  EXPECT_FALSE(w16test::HostExists(t.prefix() + "/drive_c/windows/tandrelt.grp"));
  EXPECT_TRUE(Launchers().empty());
  EXPECT_EQ(w16::progman::GroupNames(), (std::vector<std::string>{"Main", "Accessories", "Games", "StartUp"}));
}

TEST_F(ProgmanTest, InjectedCommandInQuotedNameStaysOneGroup) {
  TestContext t;
  HWND client = MakeClient();
  HWND server = Initiate(client);
  ASSERT_NE(server, 0);
  EXPECT_TRUE(Execute(client, server, "[CreateGroup(\"X)][DeleteGroup(Main)][(\")]"));
  auto names = w16::progman::GroupNames();
  // Four groups from the start and one new one. Had the quoted text run as a command, Main would
  // be gone and the count would differ.
  ASSERT_EQ(names.size(), 5u);
  EXPECT_EQ(names[0], "Main");
  EXPECT_EQ(names[4], "X)][DeleteGroup(Main)][(");
}

// Item numbers never wrap and never land on an item that is there: a count
// past the limit (or one an older writer wrapped) makes the group full, and
// a count that lags behind its items moves on to the first free section.
TEST_F(ProgmanTest, ItemCountsNeverWrapOrOverwrite) {
  std::string full = "[Group]\r\nName=Tools\r\nItems=1000\r\n";
  for (int i = 1; i <= 1000; ++i) full += "[Item" + std::to_string(i) + "]\r\nCommand=X" + std::to_string(i) + "\r\n";
  const struct {
    const char* what;
    std::string group;
    bool ok;
    const char* section;  // where the new item goes
    const char* items;    // the count afterwards
  } cases[] = {
      {"wrapped 16-bit count", "[Group]\r\nName=Tools\r\nItems=65535\r\n[Item1]\r\nCommand=OLD\r\n", false, "",
       "65535"},
      {"count past 16 bits", "[Group]\r\nName=Tools\r\nItems=65536\r\n[Item1]\r\nCommand=OLD\r\n", false, "", "65536"},
      {"full", full, false, "", "1000"},
      {"lagging count", "[Group]\r\nName=Tools\r\nItems=0\r\n[Item1]\r\nCommand=OLD\r\n[item2]\r\nCommand=OLD2\r\n",
       true, "[Item3]", "3"},
      {"damaged count", "[Group]\r\nName=Tools\r\nItems=junk\r\n", true, "[Item1]", "1"},
  };
  for (const auto& c : cases) {
    TestContext t;
    HWND client = MakeClient();
    HWND server = Initiate(client);
    ASSERT_NE(server, 0);
    ASSERT_TRUE(Execute(client, server, "[CreateGroup(Tools)]"));
    std::string file = t.prefix() + "/drive_c/windows/tools.grp";
    w16test::WriteHostFile(file, c.group);
    EXPECT_EQ(Execute(client, server, "[ShowGroup(Tools,1)][AddItem(C:\\NEW.EXE,New)]"), c.ok) << c.what;
    std::string grp = ReadHostFile(file);
    EXPECT_NE(grp.find("Items=" + std::string(c.items) + "\r\n"), std::string::npos) << c.what << "\n" << grp;
    if (c.ok)
      EXPECT_NE(grp.find(std::string(c.section) + "\r\nCommand=C:\\NEW.EXE\r\nCaption=New\r\n"), std::string::npos)
          << c.what << "\n"
          << grp;
    else
      EXPECT_EQ(grp, c.group) << c.what;
    EXPECT_EQ(grp.find("Command=OLD\r\n") == std::string::npos, c.group.find("Command=OLD\r\n") == std::string::npos)
        << c.what;
  }
}

// Launchers are for programs that can run on the host: an ELF program or a
// "#!" script, or one not there yet (TryExec keeps it out of menus until it
// is); a DOS program or a document that is there gets none.
TEST_F(ProgmanTest, LaunchersOnlyForProgramsTheHostCanRun) {
  const struct {
    const char* content;  // null: no file in the program's directory
    bool launcher;
  } cases[] = {{"\x7f"
                "ELF\x02\x01",
                true},
               {"#!/bin/sh\nexit 0\n", true},
               {nullptr, true},
               {"MZ\x90\x00", false},
               {"Dear all,", false}};
  const std::string launcher = xdg_.path() + "/applications/win16-apps-app.desktop";
  for (const auto& c : cases) {
    ::unlink(launcher.c_str());
    TestContext t;
    ::mkdir((t.prefix() + "/drive_c/app").c_str(), 0755);
    if (c.content) w16test::WriteHostFile(t.prefix() + "/drive_c/app/app.exe", c.content);
    for (const Command& cmd : std::vector<Command>{{"CreateGroup", {"Apps"}}, {"AddItem", {"C:\\APP\\APP.EXE", "App"}}})
      ASSERT_TRUE(w16::progman::Execute(cmd));
    EXPECT_EQ(w16test::HostExists(launcher), c.launcher) << (c.content ? c.content : "(none)");
  }
}

// A new group's file is one that can be a group file: a new file, or a
// group file that no listed group uses (its items kept). A user's text,
// another group's file or a directory is refused, nothing is written to
// it, and no group is left current for a following AddItem. A bare name
// means the Windows directory, whatever the current directory.
TEST_F(ProgmanTest, CreateGroupTurnsNoOtherFileIntoAGroup) {
  const std::string orphan = "[Group]\r\nName=Old\r\nItems=1\r\n[Item1]\r\nCommand=C:\\OLD.EXE\r\n";
  const struct {
    const char* what;
    const char* path;     // the group file given to CreateGroup
    const char* host;     // its host file, below the prefix
    std::string content;  // the file before; empty: none
    bool ok;
  } cases[] = {
      {"a user's text", "C:\\NOTES.TXT", "drive_c/notes.txt", "my notes\r\n", false},
      {"another group's file", "C:\\WINDOWS\\MAIN.GRP", "drive_c/windows/main.grp", "", false},
      {"a directory", "C:\\WINDOWS", "drive_c/windows", "", false},
      {"an unlisted group file", "C:\\WINDOWS\\OLD.GRP", "drive_c/windows/old.grp", orphan, true},
      {"a new file", "C:\\TOOLS.GRP", "drive_c/tools.grp", "", true},
      {"a bare name", "TOOLS.GRP", "drive_c/windows/tools.grp", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestContext t;
    const std::string host = t.prefix() + "/" + c.host;
    if (!c.content.empty()) w16test::WriteHostFile(host, c.content);
    const std::string before = ReadHostFile(host);
    ASSERT_EQ(setdisk(2), 26);
    ASSERT_EQ(_chdir("C:\\"), 0);
    HWND client = MakeClient();
    HWND server = Initiate(client);
    ASSERT_NE(server, 0);
    ASSERT_TRUE(Execute(client, server, "[CreateGroup(Games)]"));
    EXPECT_EQ(Execute(client, server, "[CreateGroup(Tools," + std::string(c.path) + ")]"), c.ok);
    EXPECT_EQ(Execute(client, server, "[AddItem(C:\\NEW.EXE,New)]"), c.ok);
    std::vector<std::string> names = w16::progman::GroupNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Tools"), c.ok ? 1 : 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Main"), 1);
    EXPECT_EQ(ReadHostFile(t.prefix() + "/drive_c/windows/games.grp").find("NEW.EXE"), std::string::npos);
    if (!c.ok) {
      EXPECT_EQ(ReadHostFile(host), before);
      continue;
    }
    std::string grp = ReadHostFile(host);
    EXPECT_NE(grp.find("Name=Tools\r\n"), std::string::npos) << grp;
    EXPECT_NE(grp.find("Command=C:\\NEW.EXE\r\n"), std::string::npos) << grp;
    EXPECT_EQ(grp.find("Command=C:\\OLD.EXE\r\n") != std::string::npos, !c.content.empty()) << grp;
    if (std::string(c.path) == "TOOLS.GRP") {
      EXPECT_FALSE(w16test::HostExists(t.prefix() + "/drive_c/tools.grp"));
    }
  }
}

// An item added again with its caption and command (a reinstall) replaces
// the one there: no second section, no second launcher, none of its old
// fields left. A caption that differs only in punctuation or case is
// another item, with a launcher of its own; so is another command.
TEST_F(ProgmanTest, AddingAnItemAgainReplacesItAndEachItemHasItsLauncher) {
  TestContext t;
  w16test::WriteHostFile(t.prefix() + "/drive_c/sample/sample.exe", "#!/bin/sh\n");
  HWND client = MakeClient();
  HWND server = Initiate(client);
  ASSERT_NE(server, 0);
  ASSERT_TRUE(Execute(client, server, "[CreateGroup(Sample Tools)]"));
  const struct {
    const char* add;      // the AddItem's arguments
    const char* section;  // where the item is now
    size_t items;         // the group's count afterwards
    size_t launchers;
  } steps[] = {
      {"C:\\SAMPLE\\SAMPLE.EXE, Sample Editor, C:\\SAMPLE\\SAMPLE.ICO", "Item1", 1, 1},
      {"c:\\sample\\sample.exe, Sample Editor", "Item1", 1, 1},
      {"C:\\SAMPLE\\SAMPLE.EXE, Sample-Editor", "Item2", 2, 2},
      {"C:\\SAMPLE\\SAMPLE.EXE, sample editor", "Item3", 3, 3},
      // Another command under the same caption is another item; the two
      // share the menu entry of that caption.
      {"C:\\SAMPLE\\SAMPLE.EXE /R, Sample Editor", "Item4", 4, 3},
      {"C:\\SAMPLE\\SAMPLE.EXE, Sample-Editor", "Item2", 4, 3},
  };
  const std::string file = t.prefix() + "/drive_c/windows/sampleto.grp";
  for (const auto& step : steps) {
    SCOPED_TRACE(step.add);
    ASSERT_TRUE(Execute(client, server, "[AddItem(" + std::string(step.add) + ")]"));
    std::string grp = ReadHostFile(file);
    EXPECT_NE(grp.find("Items=" + std::to_string(step.items) + "\r\n"), std::string::npos) << grp;
    EXPECT_EQ(grp.find("[Item" + std::to_string(step.items + 1) + "]"), std::string::npos) << grp;
    EXPECT_NE(grp.find("[" + std::string(step.section) + "]\r\nCommand="), std::string::npos) << grp;
    EXPECT_EQ(Launchers().size(), step.launchers);
  }
  // The first item was replaced without its icon.
  EXPECT_EQ(ReadHostFile(file).find("SAMPLE.ICO"), std::string::npos);
  std::vector<std::string> launchers = Launchers();
  EXPECT_EQ(std::count(launchers.begin(), launchers.end(), "win16-sample-tools-sample-editor.desktop"), 1);
  ASSERT_TRUE(Execute(client, server, "[DeleteGroup(Sample Tools)]"));
  EXPECT_TRUE(Launchers().empty());
}

// Exec words are quoted only where the desktop entry rules need it, so a
// reader that takes the first word as the program finds a plain path.
TEST(LauncherExec, QuotesOnlyWhatNeedsIt) {
  w16test::TestContext t;
  const std::string prefix = "--prefix=" + t.prefix();
  const struct {
    const char* program;
    std::vector<std::string> args;
    std::string exec;
  } cases[] = {
      {"/opt/tandrel/tavrin", {}, "/opt/tandrel/tavrin " + prefix},
      {"/opt/tandrel/tavrin", {"%1"}, "/opt/tandrel/tavrin " + prefix + " -- %f"},
      {"/opt/my apps/tavrin", {"100%", "%1"}, "\"/opt/my apps/tavrin\" " + prefix + " -- 100%% %f"},
      {"/opt/t", {"$HOME", "a\"b", "C:\\X"}, "/opt/t " + prefix + " -- \"\\\\$HOME\" \"a\\\\\"b\" \"C:\\\\\\\\X\""},
      {"/opt/t", {""}, "/opt/t " + prefix + " -- \"\""},
      // A quoted word doubles its '%' too, and a '\' at its end does not
      // escape the closing quote.
      {"/opt/t", {"50% off", "C:\\DIR\\"}, "/opt/t " + prefix + " -- \"50%% off\" \"C:\\\\\\\\DIR\\\\\\\\\""},
  };
  for (const auto& c : cases) EXPECT_EQ(w16::progman::LauncherExec(c.program, c.args), c.exec) << c.program;
}

namespace {

// DeleteItem removes the current group's item of that caption with its
// launcher; once the last items added are gone again the group file is as
// it was before. A caption another item shares keeps the shared launcher.
TEST_F(ProgmanTest, DeleteItemPutsTheGroupBackAsItWas) {
  TestContext t;
  w16test::WriteHostFile(t.prefix() + "/drive_c/sample/sample.exe", "#!/bin/sh\n");
  HWND client = MakeClient();
  HWND server = Initiate(client);
  ASSERT_NE(server, 0);
  ASSERT_TRUE(Execute(client, server, "[CreateGroup(Sample Tools)][AddItem(C:\\SAMPLE\\SAMPLE.EXE, Kept)]"));
  const std::string file = t.prefix() + "/drive_c/windows/sampleto.grp";
  const std::string before = ReadHostFile(file);
  ASSERT_TRUE(
      Execute(client, server,
              "[AddItem(C:\\SAMPLE\\SAMPLE.EXE, Sample Editor)][AddItem(C:\\SAMPLE\\SAMPLE.EXE /R, Sample Editor)]"
              "[AddItem(C:\\SAMPLE\\SAMPLE.EXE /U, Uninstall)]"));
  ASSERT_EQ(Launchers().size(), 3u);
  const struct {
    const char* command;
    bool ok;
    size_t launchers;
  } steps[] = {
      {"[DeleteItem(Sample Editor)]", true, 3},  // the second item keeps the launcher
      {"[DeleteItem(Uninstall)]", true, 2},      {"[DeleteItem(Sample Editor)]", true, 1},
      {"[DeleteItem(Sample Editor)]", false, 1}, {"[DeleteItem()]", false, 1},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.command);
    EXPECT_EQ(Execute(client, server, step.command), step.ok);
    EXPECT_EQ(Launchers().size(), step.launchers);
  }
  EXPECT_EQ(ReadHostFile(file), before);
  // Without a current group there is nothing to delete from.
  ASSERT_TRUE(Execute(client, server, "[DeleteGroup(Sample Tools)]"));
  EXPECT_FALSE(Execute(client, server, "[DeleteItem(Kept)]"));
}

}  // namespace
