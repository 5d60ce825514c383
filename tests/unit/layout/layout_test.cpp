// The layout check: every dialog template of every program's resource
// script (Tandrel's, Setlark's and the gallery's, each compiled into this
// test under its program's name), made by the dialog manager in its
// realized font, shows every text of its statics and buttons whole. The
// texts Tandrel puts into its dialogs at run time are checked at their
// longest.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "confirm_dialog.h"
#include "engine_ids.h"
#include "gdi/display.h"
#include "gdi/gdi_state.h"
#include "kernel/resource_data.h"
#include "layout_check.h"
#include "paths.h"
#include "run_dialog.h"
#include "test_support.h"
#include "views.h"

namespace {

// Every program whose resource script is compiled into the check.
const char* const kPrograms[] = {"TAVRIN", "SETLARK", "GALLERY"};

// The context of one program: its resources are the current module.
w16::Options ProgramOptions(const char* program) {
  w16::Options o;
  o.programName = program;
  o.memoryFileSystem = true;
  return o;
}

using w16test::CutTexts;
using w16test::WindowTextOf;

BOOL CALLBACK LayoutDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

std::string NameOf(const w16::res::DialogTemplate& t) { return t.name ? t.name : "#" + std::to_string(t.nameId); }

HWND MakeDialog(const w16::res::DialogTemplate& t) {
  return CreateDialog(0, t.name ? t.name : MAKEINTRESOURCE(t.nameId), 0, LayoutDlgProc);
}

// A control class a program registers itself stands in as a plain window.
void RegisterMissingClasses(const w16::res::DialogTemplate& t) {
  for (int i = 0; i < t.itemCount; ++i) {
    WNDCLASS wc{};
    if (GetClassInfo(0, t.items[i].className, &wc)) continue;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = t.items[i].className;
    RegisterClass(&wc);
  }
}

TEST(Layout, TheCheckFindsACutText) {
  w16test::TestContext ctx(ProgramOptions("TAVRIN"));
  HWND dlg = CreateDialog(0, "RootDirs", 0, LayoutDlgProc);
  ASSERT_NE(dlg, 0);
  EXPECT_TRUE(CutTexts(dlg).empty());
  // Too narrow, the label wraps and its second line falls outside.
  HWND label = GetWindow(dlg, GW_CHILD);
  ASSERT_EQ(WindowTextOf(label), "&Reconcile directory:");
  RECT r;
  GetClientRect(label, &r);
  SetWindowPos(label, 0, 0, 0, r.right * 3 / 4, r.bottom, SWP_NOMOVE | SWP_NOZORDER);
  std::vector<std::string> cut = CutTexts(dlg);
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0].rfind("65535 \"&Reconcile directory:\" needs", 0), 0u) << cut[0];
  // A push button's label is measured inside its frame.
  SetWindowText(GetDlgItem(dlg, IDCANCEL), "Cancel all of it");
  EXPECT_EQ(CutTexts(dlg).size(), 2u);
  DestroyWindow(dlg);
}

TEST(Layout, EveryDialogOfEveryProgramShowsItsTextsWhole) {
  for (const char* program : kPrograms) {
    SCOPED_TRACE(program);
    w16test::TestContext ctx(ProgramOptions(program));
    const w16::res::Module* m = w16::res::CurrentModule();
    ASSERT_TRUE(m && strcasecmp(m->name, program) == 0) << "the resources of " << program << " are not compiled in";
    for (int i = 0; i < m->dialogCount; ++i) {
      const w16::res::DialogTemplate& t = m->dialogs[i];
      SCOPED_TRACE(NameOf(t));
      RegisterMissingClasses(t);
      HWND dlg = MakeDialog(t);
      ASSERT_NE(dlg, 0);
      if (t.fontName) {
        // Measured in the fonts the layout is meant for (bootstrap
        // installs them).
        HDC hdc = GetDC(dlg);
        SelectObject(hdc, (HFONT)SendMessage(dlg, WM_GETFONT, 0, 0));
        EXPECT_TRUE(w16::gdi::IsRasterFont(w16::gdi::RealizeFont(*w16::gdi::FindDC(hdc))))
            << "the raster fonts of fonts-wine are missing";
        ReleaseDC(dlg, hdc);
      }
      for (const std::string& c : CutTexts(dlg)) ADD_FAILURE() << NameOf(t) << ": " << c;
      DestroyWindow(dlg);
    }
  }
}

// A list box of a dialog shows as many whole rows of the dialog's font as
// its template's height holds: read from the screen, with more items than
// fit.
TEST(Layout, EveryListBoxShowsTheRowsItsTemplateAsksFor) {
  int checked = 0;
  for (const char* program : kPrograms) {
    SCOPED_TRACE(program);
    w16test::TestContext ctx(ProgramOptions(program));
    const w16::res::Module* m = w16::res::CurrentModule();
    ASSERT_TRUE(m);
    for (int i = 0; i < m->dialogCount; ++i) {
      const w16::res::DialogTemplate& t = m->dialogs[i];
      for (int k = 0; k < t.itemCount; ++k) {
        const w16::res::DialogItem& item = t.items[k];
        if (strcasecmp(item.className, "LISTBOX") != 0 || (item.style & LBS_NOINTEGRALHEIGHT) ||
            (item.style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || !(item.style & WS_VISIBLE))
          continue;
        SCOPED_TRACE(NameOf(t) + " list " + std::to_string(item.id));
        RegisterMissingClasses(t);
        HWND dlg = MakeDialog(t);
        ASSERT_NE(dlg, 0);
        HWND list = GetDlgItem(dlg, item.id);
        ASSERT_NE(list, 0);
        for (int n = 0; n < 40; ++n)
          SendMessage(list, LB_ADDSTRING, 0, (LPARAM)("Row " + std::to_string(100 + n)).c_str());
        SendMessage(list, LB_SETTOPINDEX, 0, 0);
        SetWindowPos(dlg, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        UpdateWindow(dlg);
        RECT asked{0, 0, 0, item.cy};
        MapDialogRect(dlg, &asked);
        RECT window, client;
        GetWindowRect(list, &window);
        GetClientRect(list, &client);
        int rowHeight = (int)SendMessage(list, LB_GETITEMHEIGHT, 0, 0);
        int rows = (asked.bottom - ((window.bottom - window.top) - client.bottom)) / rowHeight;
        EXPECT_EQ(client.bottom, rows * rowHeight);
        int shown = 0;
        for (const w16::gdi::TextRun& run : w16::gdi::ScreenText())
          if (run.hwnd == list && run.text.rfind("Row ", 0) == 0 && run.rect.bottom - run.rect.top == rowHeight)
            ++shown;
        EXPECT_EQ(shown, rows);
        DestroyWindow(dlg);
        ++checked;
      }
    }
  }
  EXPECT_GE(checked, 4);  // Tandrel's directories, drives and masks, Setlark's groups
}

// ---------------------------------------------------------------------------
// Tandrel's texts built at run time, at their longest.

std::string Res(UINT id) {
  char buf[256] = "";
  LoadString(0, id, buf, sizeof buf);
  return buf;
}

// The last stamp DOS can hold on day 31 of `month`: 2107, 23:59:58.
DWORD LateStamp(int month) { return PackStamp((127 << 9) | (month << 5) | 31, (23 << 11) | (59 << 5) | 29); }

// The largest size a file can have.
constexpr LONG kLargestFile = 0x7FFFFFFF;

// The widest 8.3 name.
const char kWidestName[] = "WWWWWWWW.WWW";

std::vector<std::string> ConfirmDetails() {
  std::vector<std::string> out;
  for (int month = 1; month <= 12; ++month) {
    char text[128];
    FormatFileDetails(text, kLargestFile, LateStamp(month));
    out.push_back(text);
  }
  return out;
}

std::vector<std::string> FileInfoDetails() {
  std::vector<std::string> out{"(not present)"};
  for (int month = 1; month <= 12; ++month) {
    char text[PATH_BUFFER];
    SizeAndDate(text, kLargestFile, LateStamp(month));
    out.push_back(text);
  }
  return out;
}

std::vector<std::string> StatusTexts() {
  std::vector<std::string> out;
  for (BYTE status = FS_UPTODATE; status <= FS_EXCLNAME; ++status)
    for (int direction : {DIR_COPYTO1, DIR_UPDATE1, DIR_UPDATE2, DIR_COPYTO2}) {
      FileEntry entry{};
      entry.status = status;
      entry.direction = (short)direction;
      char text[STATUS_TEXT_SIZE];
      StatusText(text, &entry);
      out.push_back(text);
    }
  return out;
}

struct RunTimeText {
  const char* dialog;
  int id;
  std::vector<std::string> values;
};

TEST(Layout, TandrelsRunTimeTextsFitAtTheirLongest) {
  w16test::TestContext ctx(ProgramOptions("TAVRIN"));
  const RunTimeText cases[] = {
      {"DoRec",
       IDC_REC_ACTION,
       {Res(IDS_CHECKING), Res(IDS_READING), Res(IDS_COMPARING), Res(IDS_UPDATING), Res(IDS_COPYING)}},
      {"DoRec", IDC_REC_FILE, {kWidestName}},
      {"DoRec", IDC_REC_CANCELNOTE, {Res(IDS_CANCELNOTED)}},
      {"ConfirmWrite", IDC_CW_LABELSOURCE, {Res(IDS_COPYFILELABEL)}},
      {"ConfirmWrite", IDC_CW_LABELTARGET, {Res(IDS_TOFILELABEL)}},
      {"ConfirmWrite", IDC_CW_SOURCEINFO, ConfirmDetails()},
      {"ConfirmWrite", IDC_CW_TARGETINFO, ConfirmDetails()},
      {"FileInfo", IDC_FI_NAME, {kWidestName}},
      {"FileInfo", IDC_FI_INFO1, FileInfoDetails()},
      {"FileInfo", IDC_FI_INFO2, FileInfoDetails()},
      {"FileInfo", IDC_FI_STATUS, StatusTexts()},
  };
  for (const RunTimeText& c : cases) {
    HWND dlg = CreateDialog(0, c.dialog, 0, LayoutDlgProc);
    ASSERT_NE(dlg, 0) << c.dialog;
    for (const std::string& value : c.values) {
      ASSERT_FALSE(value.empty()) << c.dialog << " " << c.id;
      SetDlgItemText(dlg, c.id, value.c_str());
      for (const std::string& cut : CutTexts(dlg)) ADD_FAILURE() << c.dialog << ": " << cut;
    }
    DestroyWindow(dlg);
  }

  // The directory of the progress dialog is fitted to its control, the
  // longest root (65 characters) too.
  HWND dlg = CreateDialog(0, "DoRec", 0, LayoutDlgProc);
  std::string root = "D:";
  while (root.size() + 9 <= 65) root += "\\WWWWWWWW";
  ShowFittedPath(dlg, IDC_REC_DIR, root.c_str());
  EXPECT_NE(WindowTextOf(GetDlgItem(dlg, IDC_REC_DIR)), root);
  EXPECT_TRUE(CutTexts(dlg).empty());
  DestroyWindow(dlg);
}

}  // namespace
