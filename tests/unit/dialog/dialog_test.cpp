// The dialog manager: creation and the focus rule, modal ownership, the
// keyboard (Tab, arrows, Enter, Escape, mnemonics), the default button,
// WM_CTLCOLOR, dialog units and the item helpers.
#include "dialog_fixture.h"

namespace dlgtest {
namespace {

// The label comes first in the template but has no WS_TABSTOP, so Alpha is the control offered in
// wParam. The value 4242 differs from Open's default of 42, which shows that the parameter really
// travels through the posted message to WM_INITDIALOG.
TEST_F(DialogTest, InitDialogGetsParameterAndFocusGoesToFirstTabStop) {
  ASSERT_TRUE(Open(kTest, true, 4242));
  EXPECT_EQ(app_.Get([] { return P().initParam; }), 4242);
  EXPECT_EQ(app_.Get([] { return P().initFocusParam; }), Item(kAlpha));
  EXPECT_EQ(FocusId(), kAlpha);
  // The owner is disabled while the dialog runs, the dialog is active.
  EXPECT_FALSE(app_.Get([] { return IsWindowEnabled(P().main); }));
  EXPECT_EQ(app_.ActiveWindow(), app_.Get([] { return P().dialog; }));
  // The extended style follows from DS_MODALFRAME in the template.
  EXPECT_EQ(app_.Get([] { return GetWindowLong(P().dialog, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME; }), WS_EX_DLGMODALFRAME);

  app_.Key("Escape");
  // Escape arrives as an IDCANCEL command, and TestDlgProc answers it by ending the dialog with
  // 1000 + 2 = 1002.
  EXPECT_EQ(Result(), 1000 + IDCANCEL);
  EXPECT_TRUE(app_.Get([] { return IsWindowEnabled(P().main); }));
  EXPECT_EQ(app_.Get([] { return GetActiveWindow(); }), app_.Get([] { return P().main; }));
}

TEST_F(DialogTest, InitDialogReturningFalseKeepsTheFocusItSet) {
  // The settings go in after SetUp, which resets Program, and before Open(), which triggers
  // WM_INITDIALOG.
  app_.Call([] {
    P().initResult = FALSE;
    P().initFocusId = kHelp;
  });
  ASSERT_TRUE(Open(kTest));
  EXPECT_EQ(FocusId(), kHelp);
}

TEST_F(DialogTest, EndDialogDuringInitDialogNeverShowsIt) {
  app_.Call([] { P().endInInit = true; });
  // DialogBoxParam returns 77 and MainProc clears the handle, so here a false result from Open()
  // is the expected outcome.
  EXPECT_FALSE(Open(kTest));
  EXPECT_EQ(Result(), 77);
  EXPECT_TRUE(app_.Get([] { return IsWindowEnabled(P().main); }));
  EXPECT_EQ(app_.Get([] { return GetActiveWindow(); }), app_.Get([] { return P().main; }));
  // Looks for the caption among the program's windows, to catch a dialog that was left behind.
  for (const w16::dump::Window& w : app_.Windows()) EXPECT_NE(w.text, "Test Dialog");
}

TEST_F(DialogTest, TabAndShiftTabVisitTheTabStopsInOrder) {
  ASSERT_TRUE(Open(kTest));
  // Starts from Alpha, which has the focus on opening. Green and Blue have no WS_TABSTOP, so Red
  // is followed by OK, and the last step wraps from Help to Alpha.
  const int forward[] = {kBeta, kRed, IDOK, IDCANCEL, kHelp, kAlpha};
  for (int id : forward) {
    app_.Key("Tab");
    EXPECT_EQ(FocusId(), id);
  }
  app_.Key("Shift+Tab");
  EXPECT_EQ(FocusId(), kHelp);
  app_.Key("Shift+Tab");
  EXPECT_EQ(FocusId(), IDCANCEL);
  // Moving the focus with Tab must not click anything, not even the radio button it passes.
  EXPECT_TRUE(Commands().empty());
}

TEST_F(DialogTest, ArrowsMoveWithinTheGroupAndClickRadioButtons) {
  ASSERT_TRUE(Open(kTest));
  app_.Key("Tab");
  app_.Key("Tab");
  ASSERT_EQ(FocusId(), kRed);
  struct Step {
    const char* key;
    int focus;
  };
  // Down and Right go forward, Up and Left go back. The third step wraps from Blue to Red and the
  // fourth from Red back to Blue, so the focus never leaves the three radio buttons.
  const Step steps[] = {{"Down", kGreen}, {"Right", kBlue}, {"Down", kRed}, {"Up", kBlue}, {"Left", kGreen}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.key);
    // Cleared for each step, so that the count below covers one key only.
    ClearCommands();
    app_.Key(s.key);
    EXPECT_EQ(FocusId(), s.focus);
    for (int id : {kRed, kGreen, kBlue}) EXPECT_EQ(Checked(id), id == s.focus) << id;
    std::vector<Command> c = Commands();
    // Exactly one command may arrive: the button that loses its check mark sends none.
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].id, s.focus);
    EXPECT_EQ(c[0].code, BN_CLICKED);
    EXPECT_TRUE(c[0].controlMatches);
  }
  // In the first group the label is passed over.
  app_.Call([] { SetFocus(GetDlgItem(P().dialog, kBeta)); });
  // This group runs from the label up to the group box, as Red starts the next one. From Beta the
  // search passes the group box, wraps, passes the label and stops at Alpha.
  app_.Key("Down");
  EXPECT_EQ(FocusId(), kAlpha);
  EXPECT_FALSE(Checked(kAlpha));  // arrows click radio buttons only
}

TEST_F(DialogTest, EnterPressesTheFocusedOrTheDefaultButton) {
  ASSERT_TRUE(Open(kTest));
  // The low word is the default id, taken from the BS_DEFPUSHBUTTON item, and the high word says
  // that there is one.
  EXPECT_EQ(app_.Get([] { return (long)SendMessage(P().dialog, DM_GETDEFID, 0, 0); }),
            (long)MAKELONG(IDOK, DC_HASDEFID));
  // Focus on a push button: Enter presses it.
  app_.Call([] { SetFocus(GetDlgItem(P().dialog, kHelp)); });
  // TestDlgProc ends the dialog only for IDOK and IDCANCEL, so pressing Help leaves it open for
  // the steps that follow.
  app_.Key("Enter");
  std::vector<Command> c = Commands();
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].id, kHelp);
  EXPECT_EQ(c[0].code, BN_CLICKED);
  EXPECT_TRUE(c[0].controlMatches);
  // A new default button answers Enter where the focus is not on a button.
  ClearCommands();
  // Alpha is a check box, which does not take Enter for itself, so the key goes to the default
  // button.
  app_.Call([] {
    SendMessage(P().dialog, DM_SETDEFID, kHelp, 0);
    SetFocus(GetDlgItem(P().dialog, kAlpha));
  });
  app_.Key("Enter");
  c = Commands();
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].id, kHelp);
  // A disabled default button makes Enter do nothing.
  ClearCommands();
  // The focus is still on Alpha, so Enter again looks for the default button and finds Help
  // disabled.
  app_.Call([] { EnableWindow(GetDlgItem(P().dialog, kHelp), FALSE); });
  app_.Key("Enter");
  EXPECT_TRUE(Commands().empty());
  // Back to IDOK.
  app_.Call([] { SendMessage(P().dialog, DM_SETDEFID, IDOK, 0); });
  app_.Key("Enter");
  EXPECT_EQ(Result(), 1000 + IDOK);
}

// Only the look moves between the push buttons here. The default id stays IDOK, which is why OK
// regains the look once the focus is on a control that is not a push button.
TEST_F(DialogTest, DefaultLookFollowsTheFocus) {
  ASSERT_TRUE(Open(kTest));
  EXPECT_EQ(Style(IDOK), (UINT)BS_DEFPUSHBUTTON);
  app_.Call([] { SetFocus(GetDlgItem(P().dialog, IDCANCEL)); });
  EXPECT_EQ(Style(IDCANCEL), (UINT)BS_DEFPUSHBUTTON);
  EXPECT_EQ(Style(IDOK), (UINT)BS_PUSHBUTTON);
  app_.Key("Tab");  // on to Help
  EXPECT_EQ(Style(kHelp), (UINT)BS_DEFPUSHBUTTON);
  EXPECT_EQ(Style(IDCANCEL), (UINT)BS_PUSHBUTTON);
  app_.Key("Tab");  // on to a check box: the default button has the look again
  EXPECT_EQ(FocusId(), kAlpha);
  EXPECT_EQ(Style(IDOK), (UINT)BS_DEFPUSHBUTTON);
  EXPECT_EQ(Style(kHelp), (UINT)BS_PUSHBUTTON);
}

TEST_F(DialogTest, EscapeAndSystemCloseCancel) {
  ASSERT_TRUE(Open(kTest));
  // SC_CLOSE leads to WM_CLOSE, which the dialog manager turns into an IDCANCEL command.
  app_.Call([] { SendMessage(P().dialog, WM_SYSCOMMAND, SC_CLOSE, 0); });
  EXPECT_EQ(Result(), 1000 + IDCANCEL);
  std::vector<Command> c = Commands();
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].id, IDCANCEL);
  // The command carries the Cancel button's handle although nobody clicked that button.
  EXPECT_TRUE(c[0].controlMatches);

  // With the Cancel button disabled neither key nor Close cancels.
  ClearCommands();
  ASSERT_TRUE(Open(kTest));
  app_.Call([] { EnableWindow(GetDlgItem(P().dialog, IDCANCEL), FALSE); });
  app_.Key("Escape");
  app_.Call([] { SendMessage(P().dialog, WM_CLOSE, 0, 0); });
  EXPECT_TRUE(Commands().empty());
  // The dialog is left open here on purpose of the check, and TearDown ends the program.
  EXPECT_TRUE(app_.Get([] { return IsWindow(P().dialog); }));
}

TEST_F(DialogTest, MnemonicsWithAndWithoutAlt) {
  ASSERT_TRUE(Open(kTest));
  // For a radio button the mnemonic moves the focus and clicks as well.
  app_.Key("Alt+R");
  EXPECT_EQ(FocusId(), kRed);
  EXPECT_TRUE(Checked(kRed));
  app_.Key("g");  // a radio button takes no characters: plain letters work
  EXPECT_EQ(FocusId(), kGreen);
  EXPECT_TRUE(Checked(kGreen));
  EXPECT_FALSE(Checked(kRed));
  // Two controls share "a": the search goes on from the focused one.
  app_.Key("a");
  EXPECT_EQ(FocusId(), kAlpha);
  EXPECT_TRUE(Checked(kAlpha));
  // The first "a" searched on from Green and wrapped to Alpha. This one starts at Alpha, so Beta
  // is next.
  app_.Key("a");
  EXPECT_EQ(FocusId(), kBeta);
  EXPECT_TRUE(Checked(kBeta));
  // A label hands the focus on without clicking anything.
  app_.Key("Alt+N");
  EXPECT_EQ(FocusId(), kAlpha);
  // Alpha is an automatic check box and was checked before, so a click would have cleared it.
  // Still being checked proves that only the focus moved.
  EXPECT_TRUE(Checked(kAlpha));
  // A push button is pressed where it stands.
  ClearCommands();
  app_.Key("Alt+H");
  std::vector<Command> c = Commands();
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].id, kHelp);
  EXPECT_EQ(c[0].code, BN_CLICKED);
  // The focus was on Alpha before Alt+H and stays there, unlike with check boxes and radio
  // buttons.
  EXPECT_EQ(FocusId(), kAlpha);
  // A letter nobody underlines does nothing.
  ClearCommands();
  app_.Key("z");
  EXPECT_TRUE(Commands().empty());
  app_.Key("Alt+O");
  EXPECT_EQ(Result(), 1000 + IDOK);
}

// The group box covers x 76 to 136 and y 0 to 48 in dialog units, and Green lies wholly inside at
// 80 to 130 and 18 to 30. The box also comes first in the template, so the mouse has to be passed
// through it.
TEST_F(DialogTest, MouseReachesButtonsInsideAGroupBox) {
  ASSERT_TRUE(Open(kTest));
  RECT r = app_.Get([] {
    RECT rc;
    GetWindowRect(GetDlgItem(P().dialog, kGreen), &rc);
    return rc;
  });
  // GetWindowRect gives screen coordinates, and the click goes to the middle of the button.
  app_.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  EXPECT_TRUE(Checked(kGreen));
  EXPECT_EQ(FocusId(), kGreen);
  std::vector<Command> c = Commands();
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].id, kGreen);
  // The group box itself takes no clicks; automation presses buttons by their text.
  EXPECT_TRUE(app_.Press("OK"));
  EXPECT_EQ(Result(), 1000 + IDOK);
}

TEST_F(DialogTest, IconFromTheResources) {
  ASSERT_TRUE(Open(kTest));
  RECT r = app_.Get([] {
    RECT rc;
    GetWindowRect(GetDlgItem(P().dialog, kIcon), &rc);
    return rc;
  });
  // The template gives the icon a size of 0 by 0, so the 32 by 32 must come from the icon itself.
  EXPECT_EQ(r.right - r.left, 32);
  EXPECT_EQ(r.bottom - r.top, 32);
  // Column 10 has a mask of 0 and shows the red. Column 0, checked next, has a mask of 1 and lets
  // the background through.
  EXPECT_EQ(app_.Pixel(r.left + 10, r.top + 10), RGB(255, 0, 0));
  EXPECT_EQ(app_.Pixel(r.left, r.top + 10), GetSysColor(COLOR_WINDOW));  // transparent: the background
}

TEST_F(DialogTest, CtlColorPackingAndBrush) {
  HBRUSH brush = app_.Get([] { return (HBRUSH)CreateSolidBrush(RGB(0, 128, 0)); });
  // Set before the dialog opens, because WM_CTLCOLOR already comes with the first painting.
  app_.Call([brush] { P().staticBrush = brush; });
  ASSERT_TRUE(Open(kTest));
  HWND wrapped = Item(kWrapped);
  HWND dlg = app_.Get([] { return P().dialog; });
  bool sawStatic = false, sawDialog = false, sawButton = false;
  // Each entry pairs the window in lParam's low word with the type in its high word. For
  // CTLCOLOR_DLG that window is the dialog itself.
  for (auto [ctl, type] : app_.Get([] { return P().ctlColors; })) {
    if (ctl == wrapped && type == CTLCOLOR_STATIC) sawStatic = true;
    if (ctl == dlg && type == CTLCOLOR_DLG) sawDialog = true;
    if (ctl == Item(kAlpha) && type == CTLCOLOR_BTN) sawButton = true;
  }
  EXPECT_TRUE(sawStatic);
  EXPECT_TRUE(sawDialog);
  EXPECT_TRUE(sawButton);
  // The static's background is the brush the dialog gave.
  RECT r = app_.Get([wrapped] {
    RECT rc;
    GetWindowRect(wrapped, &rc);
    return rc;
  });
  // The text is left-aligned from the top, so the bottom right corner shows plain background.
  EXPECT_EQ(app_.Pixel(r.right - 2, r.bottom - 2), RGB(0, 128, 0));
  app_.Key("Escape");
  // The brush is deleted only after Escape has closed the dialog, which would otherwise go on
  // painting with it.
  app_.Call([brush] { DeleteObject(brush); });
}

TEST_F(DialogTest, LaidOutInDialogUnitsOfItsFont) {
  ASSERT_TRUE(Open(kTest));
  // x and y are the base units measured from the dialog's font. For x, 52 letters divided by 26
  // give twice the average width, and adding 1 before halving rounds it: an extent of 340 gives
  // 13, then 14 / 2 = 7.
  struct Units {
    int x, y;
    RECT client, alpha, mapped;
  };
  Units u = app_.Get([] {
    Units out{};
    HWND d = P().dialog;
    HDC hdc = GetDC(d);
    // The dialog's font must be selected before measuring, since a fresh device context has the
    // system font. The old one goes back before the context is released.
    HFONT old = (HFONT)SelectObject(hdc, (HFONT)SendMessage(d, WM_GETFONT, 0, 0));
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    // A variable pitch: the alphabet's average width, rounded.
    out.x = (LOWORD(GetTextExtent(hdc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52)) / 26 + 1) / 2;
    out.y = tm.tmHeight;
    SelectObject(hdc, old);
    ReleaseDC(d, hdc);
    GetClientRect(d, &out.client);
    HWND a = GetDlgItem(d, kAlpha);
    GetWindowRect(a, &out.alpha);
    POINT o{0, 0};
    ClientToScreen(d, &o);
    // Shifts the button's rectangle from screen to client coordinates, the ones MapDialogRect
    // works in.
    OffsetRect(&out.alpha, -o.x, -o.y);
    // Alpha's template entry 4, 16, 60, 12 written as edges: right is 4 + 60 and bottom is 16 +
    // 12. Mapping it must give the button's real rectangle.
    out.mapped = RECT{4, 16, 64, 28};
    MapDialogRect(d, &out.mapped);
    return out;
  });
  // The bold 8-point sans serif of Windows 3.1's dialogs.
  EXPECT_EQ(u.x, 7);
  EXPECT_EQ(u.y, 13);
  // A horizontal dialog unit is a quarter of x and a vertical one an eighth of y. Here 190 * 7 / 4
  // is 332 and 110 * 13 / 8 is 178 after truncation, and the tolerance of 1 allows for either
  // rounding.
  EXPECT_NEAR(u.client.right, 190 * u.x / 4, 1);
  EXPECT_NEAR(u.client.bottom, 110 * u.y / 8, 1);
  EXPECT_TRUE(EqualRect(&u.alpha, &u.mapped))
      << u.alpha.left << "," << u.alpha.top << " " << u.alpha.right << "," << u.alpha.bottom;
  // The dialog's controls got its font.
  EXPECT_EQ(app_.Get([] { return (HFONT)SendMessage(GetDlgItem(P().dialog, kAlpha), WM_GETFONT, 0, 0); }),
            app_.Get([] { return (HFONT)SendMessage(P().dialog, WM_GETFONT, 0, 0); }));
  // GetDialogBaseUnits: the VGA system font's 8 x 16 (its tmAveCharWidth
  // is 7; the alphabet is wider).
  DWORD base = app_.Get([] { return GetDialogBaseUnits(); });
  EXPECT_EQ(LOWORD(base), 8);
  EXPECT_EQ(HIWORD(base), 16);
}

TEST_F(DialogTest, BorderlessPanelHasNoFrame) {
  ASSERT_TRUE(Open(kPanel, false));
  RECT w = app_.Get([] {
    RECT r;
    GetWindowRect(P().dialog, &r);
    return r;
  });
  RECT c = app_.Get([] {
    RECT r;
    GetClientRect(P().dialog, &r);
    return r;
  });
  // Without border or caption the window and its client area have the same size.
  EXPECT_EQ(w.right - w.left, c.right);
  EXPECT_EQ(w.bottom - w.top, c.bottom);
  EXPECT_TRUE(app_.Get([] { return IsWindowVisible(P().dialog); }));
}

TEST_F(DialogTest, ModelessDialogUsesIsDialogMessage) {
  // A modeless dialog has no message loop of its own, so the keys below work only because
  // TestMain's loop calls IsDialogMessage.
  ASSERT_TRUE(Open(kTest, false));
  EXPECT_TRUE(app_.Get([] { return IsWindowEnabled(P().main); }));
  EXPECT_EQ(FocusId(), kAlpha);
  app_.Key("Tab");
  EXPECT_EQ(FocusId(), kBeta);
  app_.Key("Space");
  EXPECT_TRUE(Checked(kBeta));
  // Enter sends IDOK, and TestDlgProc would answer with EndDialog, which is meant for modal
  // dialogs.
  app_.Call([] { P().endOnCommands = false; });
  app_.Key("Enter");
  std::vector<Command> c = Commands();
  ASSERT_FALSE(c.empty());
  // Only the last command counts, as Space has already recorded a click on Beta.
  EXPECT_EQ(c.back().id, IDOK);
  app_.Call([] {
    DestroyWindow(P().dialog);
    // Nothing else clears the handle of a modeless dialog, and the message loop tests it for every
    // message.
    P().dialog = 0;
  });
}

TEST_F(DialogTest, ItemHelpers) {
  ASSERT_TRUE(Open(kTest));
  struct IntCase {
    const char* text;
    BOOL fSigned;
    BOOL ok;
    UINT value;
  };
  // Values are 16 bits wide: unsigned text may reach 65535, signed text runs from -32768 to 32767.
  // Spaces around the number are accepted, but trailing letters, an empty text or a minus sign in
  // unsigned mode fail and give 0.
  const IntCase cases[] = {
      {"123", FALSE, TRUE, 123}, {"  77  ", FALSE, TRUE, 77},          {"-5", TRUE, TRUE, (UINT)-5},
      {"-5", FALSE, FALSE, 0},   {"65535", FALSE, TRUE, 65535},        {"65536", FALSE, FALSE, 0},
      {"32768", TRUE, FALSE, 0}, {"-32768", TRUE, TRUE, (UINT)-32768}, {"12a", FALSE, FALSE, 0},
      {"", FALSE, FALSE, 0},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(c.text);
    auto got = app_.Get([&c] {
      SetDlgItemText(P().dialog, kWrapped, c.text);
      // Starts as neither TRUE nor FALSE, so a flag that was never written fails the comparison.
      BOOL ok = -1;
      UINT v = GetDlgItemInt(P().dialog, kWrapped, &ok, c.fSigned);
      return std::make_pair(ok, v);
    });
    EXPECT_EQ(got.first, c.ok);
    EXPECT_EQ(got.second, c.value);
  }
  std::string text = app_.Get([] {
    SetDlgItemInt(P().dialog, kWrapped, (UINT)-12, TRUE);
    char buf[16];
    GetDlgItemText(P().dialog, kWrapped, buf, sizeof buf);
    std::string s = buf;
    SetDlgItemInt(P().dialog, kWrapped, 40000, FALSE);
    // A size of 4 leaves room for three characters and the terminating zero, so 40000 is read as
    // "400".
    GetDlgItemText(P().dialog, kWrapped, buf, 4);  // cut to the buffer
    return s + "|" + buf;
  });
  EXPECT_EQ(text, "-12|400");

  // The first two ids give the range to clear, 201 to 203, and the last one the button to check.
  app_.Call([] { CheckRadioButton(P().dialog, kRed, kBlue, kBlue); });
  EXPECT_FALSE(Checked(kRed));
  EXPECT_TRUE(Checked(kBlue));
  app_.Call([] { CheckRadioButton(P().dialog, kRed, kBlue, kRed); });
  EXPECT_TRUE(Checked(kRed));
  EXPECT_FALSE(Checked(kBlue));
  app_.Call([] { CheckDlgButton(P().dialog, kAlpha, BST_CHECKED); });
  EXPECT_TRUE(Checked(kAlpha));
  EXPECT_EQ(app_.Get([] { return GetDlgCtrlID(GetDlgItem(P().dialog, kHelp)); }), kHelp);
  // No control has the id 9999: the lookup gives 0, and a message sent to it returns 0 as well.
  EXPECT_EQ(app_.Get([] { return GetDlgItem(P().dialog, 9999); }), 0);
  EXPECT_EQ(app_.Get([] { return SendDlgItemMessage(P().dialog, 9999, BM_GETCHECK, 0, 0); }), 0);
  // Group and tab neighbours.
  EXPECT_EQ(app_.Get([] { return GetNextDlgGroupItem(P().dialog, GetDlgItem(P().dialog, kBlue), FALSE); }), Item(kRed));
  // TRUE searches backward, and from the first tab stop that wraps to the last one, Help.
  EXPECT_EQ(app_.Get([] { return GetNextDlgTabItem(P().dialog, GetDlgItem(P().dialog, kAlpha), TRUE); }), Item(kHelp));
  app_.Call([] { EnableWindow(GetDlgItem(P().dialog, kBeta), FALSE); });
  // With Beta disabled the next tab stop after Alpha is Red. Beta stays disabled for the
  // WM_NEXTDLGCTL steps below.
  EXPECT_EQ(app_.Get([] { return GetNextDlgTabItem(P().dialog, GetDlgItem(P().dialog, kAlpha), FALSE); }), Item(kRed));
  // WM_NEXTDLGCTL: forward, backward, and to a given control.
  app_.Call([] {
    SetFocus(GetDlgItem(P().dialog, kAlpha));
    SendMessage(P().dialog, WM_NEXTDLGCTL, 0, 0);
  });
  EXPECT_EQ(FocusId(), kRed);
  // With lParam 0, wParam gives the direction, and any value but 0 means backward.
  app_.Call([] { SendMessage(P().dialog, WM_NEXTDLGCTL, 1, 0); });
  EXPECT_EQ(FocusId(), kAlpha);
  // With lParam TRUE, wParam is the handle of the control that gets the focus.
  app_.Call([] { SendMessage(P().dialog, WM_NEXTDLGCTL, GetDlgItem(P().dialog, kHelp), TRUE); });
  EXPECT_EQ(FocusId(), kHelp);
}

TEST_F(DialogTest, NestedDialogDisablesItsOwnerDialogAndGivesTheFocusBack) {
  app_.Call([] { P().nestOnHelp = true; });
  ASSERT_TRUE(Open(kTest));
  app_.Call([] { SetFocus(GetDlgItem(P().dialog, kHelp)); });
  app_.Key("Space");
  // Pressing Help keeps TestDlgProc inside the inner DialogBox call, so the test waits for the new
  // window by its title.
  ASSERT_TRUE(app_.Wait("Form"));
  HWND outer = app_.Get([] { return P().dialog; });
  EXPECT_FALSE(app_.Get([outer] { return IsWindowEnabled(outer); }));
  EXPECT_EQ(app_.ActiveWindow(), app_.Get([] { return P().nested; }));
  app_.Key("Escape");  // ends the inner dialog only
  // NestedDlgProc returns the plain id, without the 1000 that the outer dialog adds.
  EXPECT_EQ(app_.Get([] { return P().nestedResult; }), IDCANCEL);
  EXPECT_TRUE(app_.Get([outer] { return IsWindowEnabled(outer); }));
  EXPECT_EQ(app_.ActiveWindow(), outer);
  // The outer dialog gives the focus back to the control that had it, not to its first tab stop.
  EXPECT_EQ(FocusId(), kHelp);
  app_.Key("Escape");
  EXPECT_EQ(Result(), 1000 + IDCANCEL);
}

TEST_F(DialogTest, MissingTemplateFails) {
  // A missing template is reported as -1 by DialogBox but as 0 by CreateDialog, because 0 could
  // also be a regular dialog result.
  EXPECT_EQ(app_.Get([] { return DialogBox(0, "NoSuchDialog", P().main, nullptr); }), -1);
  EXPECT_EQ(app_.Get([] { return CreateDialog(0, "NoSuchDialog", P().main, nullptr); }), 0);
  // The failed modal call must not leave its owner disabled.
  EXPECT_TRUE(app_.Get([] { return IsWindowEnabled(P().main); }));
}

}  // namespace
}  // namespace dlgtest
