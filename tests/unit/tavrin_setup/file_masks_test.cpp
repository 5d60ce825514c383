// The filename masks dialog.
#include <gtest/gtest.h>

#include "file_masks.h"
#include "harness.h"
#include "script_state.h"
#include "setup_ids.h"

using setuptest::SetupHost;
using Masks = std::vector<std::string>;

namespace {

// A step: "type" (the edit's text), "press" (a button), "select" (a list
// item), "box" (answer the message box that is up with OK; its text).
using Step = std::pair<std::string, std::string>;

// Plays scripted steps against the filename masks dialog and compares what comes back. A case
// fills a request, whose address the dialog receives; the steps type, press, select and answer
// boxes, and the request is read after the dialog has ended. OK writes the sorted list back, while
// Cancel leaves the request as it was. Two flags are told apart: the request's changed compares
// the list handed back with the one given, and the global SetupModified records edits made on the
// way, even if Cancel follows.
struct MasksCase {
  const char* what;
  Masks in;
  WORD include;
  std::vector<Step> steps;
  int result;
  Masks out;
  WORD changed;
  WORD modified;  // SetupModified afterwards
};

// The leading zero makes text order equal number order (F02 before F10), so a full list of F00.*
// to F19.* comes back from the sorting dialog unchanged.
Masks Numbered(int n) {
  Masks out;
  for (int i = 0; i < n; i++) out.push_back("F" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".*");
  return out;
}

TEST(FileMasksDialogTest, EditsTheListAndHandsItBackSorted) {
  const std::string full = "You have already specified as many\r%s masks as is allowable.\r\r(There is a limit of 20.)";
  // Works on a copy of the text, so the same template serves both kinds; the 2 is the length of
  // "%s".
  auto tooMany = [&](const char* kind) {
    std::string s = full;
    return s.replace(s.find("%s"), 2, kind);
  };
  Masks withNew = Numbered(20);
  // OK also adds whatever the edit holds, so cases that want no further mask clear it first. A
  // refusal raised by OK itself still ends the dialog with 1 after its box. "Del all" on an
  // include list leaves *.*, so a list of *.* alone counts as unchanged. Sorting alone sets
  // changed but not SetupModified.
  const MasksCase cases[] = {
      {"add upper-cases, a duplicate is ignored",
       {"*.*"},
       1,
       {{"type", "*.txt"}, {"press", "Add"}, {"type", "*.TXT"}, {"press", "Add"}, {"type", ""}, {"press", "OK"}},
       1,
       {"*.*", "*.TXT"},
       1,
       1},
      {"OK adds the typed mask", {"*.DOC"}, 0, {{"type", "a?.bak"}, {"press", "OK"}}, 1, {"*.DOC", "A?.BAK"}, 1, 1},
      {"a 21st include mask",
       Numbered(20),
       1,
       {{"type", "*.NEW"}, {"press", "Add"}, {"box", tooMany("Include")}, {"type", ""}, {"press", "OK"}},
       1,
       Numbered(20),
       0,
       0},
      {"a 21st exclude mask, typed before OK",
       Numbered(20),
       0,
       {{"type", "*.NEW"}, {"press", "OK"}, {"box", tooMany("Exclude")}},
       1,
       Numbered(20),
       0,
       0},
      {"Del all on the include list", {"*.TXT", "*.DOC"}, 1, {{"press", "Del all"}, {"press", "OK"}}, 1, {"*.*"}, 1, 0},
      {"Del all on the include list of *.* alone",
       {"*.*"},
       1,
       {{"press", "Del all"}, {"press", "OK"}},
       1,
       {"*.*"},
       0,
       0},
      {"Del all on the exclude list", {"*.BAK"}, 0, {{"press", "Del all"}, {"press", "OK"}}, 1, {}, 1, 0},
      {"Del all on an empty exclude list", {}, 0, {{"press", "Del all"}, {"press", "OK"}}, 1, {}, 0, 0},
      {"the list comes back sorted", {"*.TXT", "*.DOC"}, 1, {{"press", "OK"}}, 1, {"*.DOC", "*.TXT"}, 1, 0},
      {"an empty edit and an unchanged list", {"*.DOC", "*.TXT"}, 1, {{"press", "OK"}}, 1, {"*.DOC", "*.TXT"}, 0, 0},
      {"Add, then Cancel",
       {"*.DOC"},
       1,
       {{"type", "*.TXT"}, {"press", "Add"}, {"press", "Cancel"}},
       0,
       {"*.DOC"},
       0,
       1},
      {"Delete the selected mask",
       {"*.DOC", "*.TXT"},
       0,
       {{"select", "*.DOC"}, {"press", "Delete"}, {"press", "OK"}},
       1,
       {"*.TXT"},
       1,
       1},
      {"Delete with nothing selected",
       {"*.DOC", "*.TXT"},
       0,
       {{"press", "Delete"}, {"press", "Cancel"}},
       0,
       {"*.DOC", "*.TXT"},
       0,
       0},
      {"an invalid mask is not added",
       {"*.DOC"},
       1,
       {{"type", "abc.text"},
        {"press", "Add"},
        {"box", "The second part of the filename\rABC.TEXT is too long."},
        {"type", ""},
        {"press", "OK"}},
       1,
       {"*.DOC"},
       0,
       0},
      {"a text longer than a mask is refused, not cut",
       {"*.DOC"},
       1,
       {{"type", "ABCDEFGH.TXTXYZ"}, {"press", "OK"}, {"box", "The filename ABCDEFGH.TXTXYZ is too long."}},
       1,
       {"*.DOC"},
       0,
       0},
  };
  SetupHost host;
  for (const MasksCase& c : cases) {
    SCOPED_TRACE(c.what);
    static FileMasksRequest request;
    // The request is static and would otherwise carry the masks and the changed flag of the case
    // before.
    request = {};
    for (size_t i = 0; i < c.in.size(); i++) lstrcpy(request.masks[i], c.in[i].c_str());
    request.count = (short)c.in.size();
    request.include = c.include;
    // A global that outlives the dialog, so a 1 left by one case would spoil the next.
    host.Now([] { SetupModified = 0; });
    host.StartDialog("FileMasks", FILEMASKSDLGPROC, &request);
    // The caption depends on include, and the steps need the dialog to be up before they start.
    ASSERT_TRUE(host.app().Wait(c.include ? "Set Include Filename Masks" : "Set Exclude Filename Masks"));
    for (const Step& s : c.steps) {
      bool done = true;
      if (s.first == "type") done = host.app().SetText(IDC_FM_MASK, s.second);
      if (s.first == "press") done = host.app().Press(s.second);
      if (s.first == "select") done = host.app().Select(IDC_FM_LIST, s.second);
      // The box is modal over the dialog, so it has to be answered before the next step can reach
      // the dialog.
      if (s.first == "box") host.Answer(s.second, "OK");
      ASSERT_TRUE(done) << s.first << " " << s.second;
    }
    ASSERT_TRUE(host.WaitFinished());
    EXPECT_EQ(host.Result(), c.result);
    Masks out;
    for (int i = 0; i < request.count; i++) out.push_back(request.masks[i]);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(request.changed, c.changed);
    EXPECT_EQ(host.app().Get([] { return SetupModified; }), c.modified);
  }
}

TEST(FileMasksDialogTest, TheEditKeepsItsTextAfterAddAndTheListShowsTheMasks) {
  SetupHost host;
  static FileMasksRequest request;
  request = {};
  // Given out of order, so that the sorted list shown below can only come from the dialog.
  lstrcpy(request.masks[0], "*.TXT");
  lstrcpy(request.masks[1], "*.DOC");
  request.count = 2;
  request.include = 1;
  host.StartDialog("FileMasks", FILEMASKSDLGPROC, &request);
  ASSERT_TRUE(host.app().Wait("Set Include Filename Masks"));
  EXPECT_EQ(setuptest::ListItems(host, IDC_FM_LIST), (Masks{"*.DOC", "*.TXT"}));
  ASSERT_TRUE(host.app().SetText(IDC_FM_MASK, "*.c"));
  ASSERT_TRUE(host.app().Press("Add"));
  // The list takes the mask in upper case, while the edit keeps it as typed. Focus is in the edit,
  // ready for another mask.
  EXPECT_EQ(setuptest::ListItems(host, IDC_FM_LIST), (Masks{"*.C", "*.DOC", "*.TXT"}));
  EXPECT_EQ(setuptest::ItemText(host, IDC_FM_MASK), "*.c");
  EXPECT_EQ(host.app().Get([] { return GetDlgCtrlID(GetFocus()); }), IDC_FM_MASK);
  ASSERT_TRUE(host.app().Press("Cancel"));
  ASSERT_TRUE(host.WaitFinished());
  EXPECT_EQ(host.Result(), 0);
  // Neither the added mask nor the sorted order reaches the request on Cancel.
  EXPECT_EQ(request.count, 2);
  EXPECT_STREQ(request.masks[0], "*.TXT");
}

}  // namespace
