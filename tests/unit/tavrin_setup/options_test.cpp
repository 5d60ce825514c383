// The options dialog and the setup reset.
#include <gtest/gtest.h>

#include "harness.h"
#include "options_dialog.h"
#include "program_state.h"
#include "script_state.h"
#include "setup_ids.h"

using setuptest::SetupHost;
using Options5 = std::vector<WORD>;

namespace {

// Checks the options dialog and ResetSetup. Each dialog case loads five option words into a
// request, compares the check boxes with them, clicks, ends the dialog, and compares the words and
// the changed flag handed back. The reset test first gives the globals other values, then checks
// that the call puts them back, using StartDir as the source of the directories.
struct OptionsCase {
  Options5 in;
  std::vector<std::pair<int, bool>> clicks;  // check box, state set
  const char* button;
  int result;
  Options5 out;
  WORD changed;
};

TEST(OptionsDialogTest, ShowsTheOptionsAndHandsBackWhatChanged) {
  SetupHost host;
  // An option counts as on for a nonzero value but comes back as 1, so the 5 in the fourth row
  // becomes 1 and sets changed with no click. A box cleared and checked again is no change, and
  // Cancel drops the clicks.
  const OptionsCase cases[] = {
      {{0, 0, 0, 1, 1}, {}, "OK", 1, {0, 0, 0, 1, 1}, 0},
      {{0, 0, 0, 1, 1}, {{IDC_OPT_UPDATEDIR1, false}}, "OK", 1, {0, 0, 0, 0, 1}, 1},
      {{0, 0, 0, 1, 1}, {{IDC_OPT_UPDATEDIR1, false}, {IDC_OPT_UPDATEDIR1, true}}, "OK", 1, {0, 0, 0, 1, 1}, 0},
      {{0, 0, 5, 1, 1}, {}, "OK", 1, {0, 0, 1, 1, 1}, 1},
      {{1, 0, 0, 0, 1},
       {{IDC_OPT_CONFIRMCOPIES, false}, {IDC_OPT_OVERWRITEROS, true}},
       "Cancel",
       0,
       {1, 0, 0, 0, 1},
       0},
      {{0, 1, 0, 0, 0}, {{IDC_OPT_CONFIRMCOPIES, true}, {IDC_OPT_UPDATEDIR2, true}}, "OK", 1, {1, 1, 0, 0, 1}, 1},
  };
  for (const OptionsCase& c : cases) {
    static OptionsRequest request;
    request = {};
    // The box ids run on from IDC_OPT_FIRST in the order of this array, which the check below
    // relies on.
    for (int i = 0; i < 5; i++) request.options[i] = c.in[i];
    host.StartDialog("Options", OPTIONSDLGPROC, &request);
    ASSERT_TRUE(host.app().Wait("Set Options"));
    // Each box shows whether its option is on.
    for (int i = 0; i < 5; i++)
      EXPECT_EQ(host.app().Get([i] { return IsDlgButtonChecked(GetActiveWindow(), IDC_OPT_FIRST + i); }),
                c.in[i] != 0 ? 1u : 0u);
    for (const auto& click : c.clicks) ASSERT_TRUE(host.app().Check(click.first, click.second));
    ASSERT_TRUE(host.app().Press(c.button));
    ASSERT_TRUE(host.WaitFinished());
    EXPECT_EQ(host.Result(), c.result);
    EXPECT_EQ(Options5(request.options, request.options + 5), c.out);
    EXPECT_EQ(request.changed, c.changed);
  }
}

TEST(ResetSetupTest, PutsTheSetupAndTheScriptStateBackToTheirStart) {
  SetupHost host;
  host.Now([] {
    // The accented letters are bytes outside a to z, so they show how far the upper-casing
    // reaches.
    lstrcpy(StartDir, "c:\\work\\\xe9t\xe9");
    lstrcpy(::Setup.RecDir1, "d:\\x");
    ::Setup.IncludeCount = 3;
    ::Setup.ExcludeCount = 2;
    ::Setup.UpdateDir1 = 0;
    ::Setup.ConfirmCopies = 1;
    lstrcpy(ScriptPath, "c:\\old.tds");
    ScriptNamed = 1;
    SetupModified = 1;
    Files.totals.files = 5;
    Files.totals.errors = 2;
    ResetSetup();
    // Only the letters a to z are upper-cased.
    EXPECT_STREQ(::Setup.RecDir1, "C:\\WORK\\\xe9T\xe9");
    EXPECT_STREQ(::Setup.RecDir2, "C:\\WORK\\\xe9T\xe9");
    EXPECT_EQ(::Setup.IncludeCount, 1);
    EXPECT_STREQ(::Setup.IncludeMasks[0], "*.*");
    EXPECT_EQ(::Setup.ExcludeCount, 0);
    // Reads the five options as consecutive words from the pointer SetupOptions gives; only the
    // last two start as on.
    EXPECT_EQ(Options5(SetupOptions(&::Setup), SetupOptions(&::Setup) + 5), (Options5{0, 0, 0, 1, 1}));
    EXPECT_EQ(ScriptNamed, 0);
    EXPECT_EQ(SetupModified, 0);
    // The whole buffer must be zero, not just its first character, or the tail of the old path
    // would remain.
    for (int i = 0; i < SCRIPT_PATH_SIZE; i++) EXPECT_EQ(ScriptPath[i], 0);
    // Unlike the two directories in Setup, ScriptDir keeps the case of StartDir.
    EXPECT_STREQ(ScriptDir, "c:\\work\\\xe9t\xe9");
    EXPECT_EQ(Files.totals.files, 0);
    EXPECT_EQ(Files.totals.errors, 0);
  });
}

}  // namespace
