// The Help buttons of the setup dialogs ask for their topics.
#include <gtest/gtest.h>

#include "file_masks.h"
#include "file_ops.h"
#include "harness.h"
#include "options_dialog.h"
#include "record_script.h"
#include "root_dirs.h"
#include "script_state.h"

using setuptest::SetupHost;

namespace {

// The window title serves twice: to wait for the dialog and to find it again once help has closed.
struct HelpCase {
  const char* dialog;
  DLGPROC proc;
  const char* title;
  const char* topic;  // the title of the topic expected
};

TEST(SetupHelpTest, EachHelpButtonShowsItsTopic) {
  SetupHost host;
  host.Now([] {
    std::string text = "@title Tandrel\r\n";
    // Each topic carries its own number in its title, so a button that asks for the wrong one
    // shows a different text. The file goes where StartSetup points HelpPath.
    for (int topic : {1, 2, 6, 7, 9, 98})
      text += "@topic " + std::to_string(topic) + " Topic number " + std::to_string(topic) + "\r\nText.\r\n";
    SetupHost::Fs().AddFile("C:\\TAVRIN.HLP", text);
  });
  static FileOpsRequest fileRequest;
  static RootDirsRequest rootRequest;
  static FileMasksRequest masksRequest;
  static OptionsRequest optionsRequest;
  fileRequest = {};
  lstrcpy(fileRequest.caption, "Save Script File As");
  lstrcpy(fileRequest.filter, "*.TDS");
  lstrcpy(fileRequest.directory, "C:\\");
  // This dialog takes its topic from the request, so the 2 set here is the topic expected below.
  fileRequest.helpContext = 2;
  rootRequest = {};
  lstrcpy(rootRequest.root, "c:\\");
  rootRequest.directoryOne = 1;
  masksRequest = {};
  masksRequest.include = 1;
  optionsRequest = {};
  const HelpCase cases[] = {
      {"FileOps", FILEOPSDLGPROC, "Save Script File As", "Topic number 2"},
      {"RootDirs", ROOTDIRSDLGPROC, "Set Directory One", "Topic number 6"},
      {"FileMasks", FILEMASKSDLGPROC, "Set Include Filename Masks", "Topic number 7"},
      {"Options", OPTIONSDLGPROC, "Set Options", "Topic number 9"},
      {"RecordScript", RECORDSCRIPTDLGPROC, "Record Script", "Topic number 98"},
  };
  // Must stay in the same order as the cases, since both are read with one index. RecordScript is
  // started without a request.
  void* requests[] = {&fileRequest, &rootRequest, &masksRequest, &optionsRequest, nullptr};
  for (size_t i = 0; i < std::size(cases); i++) {
    const HelpCase& c = cases[i];
    SCOPED_TRACE(c.dialog);
    host.StartDialog(c.dialog, c.proc, requests[i]);
    ASSERT_TRUE(host.app().Wait(c.title));
    ASSERT_TRUE(host.app().Press("Help"));
    ASSERT_TRUE(host.app().Get([] { return FindWindow(nullptr, "Tandrel Help") != 0; }));
    ASSERT_TRUE(host.app().Advance(10));
    EXPECT_TRUE(host.app().ScreenShows(c.topic)) << host.app().Dump();
    // Help is closed and the dialog made active again before Cancel is pressed, so that the press
    // reaches the dialog and not the help window.
    host.Now([] { WinHelp(0, HelpPath, HELP_QUIT, 0); });
    host.Now([c] { SetActiveWindow(FindWindow(nullptr, c.title)); });
    ASSERT_TRUE(host.app().Press("Cancel"));
    ASSERT_TRUE(host.WaitFinished());
  }
}

}  // namespace
