// The fixture script (fixture/TEST.RC), compiled at build time into this
// test, read back through the loaders and the resource accessors.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fixture/fixture.h"
#include "kernel/resource_data.h"
#include "test_support.h"

namespace {

using namespace w16::res;

// The numeric values of WS_CHILD, WS_VISIBLE, WS_GROUP, WS_TABSTOP, WS_BORDER and WS_VSCROLL.
// Because they are spelled out here, a wrong WS_ constant in windows.h cannot cancel itself out in
// the style comparisons.
constexpr DWORD kChild = 0x40000000, kVisible = 0x10000000, kGroup = 0x00020000, kTabStop = 0x00010000,
                kBorder = 0x00800000, kVScroll = 0x00200000;

// Runs a test body inside a live context whose program name is TEST_RC, which is what makes the
// lookups resolve to the compiled fixture script. GoogleTest builds a new fixture object per test,
// so no context is carried from one test to the next.
class ResourceTest : public ::testing::Test {
 protected:
  // Static, so it touches no member while the fixture object is still being constructed; ctx_ is
  // initialised from its result.
  static w16::Options Opts() {
    w16::Options o;
    o.programName = "TEST_RC";
    return o;
  }
  w16test::TestContext ctx_{Opts()};
};

// Checks both the text and the returned length, which leaves out the terminating NUL: "Hello"
// gives 5.
TEST_F(ResourceTest, StringsWithEscapesAndDefinedIds) {
  const struct {
    UINT id;
    // Expected bytes in code page 1252, so an accented letter counts as one: "caf\xE9 \x80" has
    // length 6.
    const char* text;
  } cases[] = {
      {IDS_HELLO, "Hello"}, {IDS_ESCAPES, "Tab\tNL\nCR\rQ\"B\\OAXB \"dq\" \x08|\n"},
      {IDS_NEXT, "Next"},   {42, "Forty-two"},  // a name defined in the script
      {77, "once"},                             // from a header read once
      {9, "picked"},                            // #if with defined() and a comparison
      {7, "seven"},                             // a second STRINGTABLE with braces
      {8, "caf\xE9 \x80"},                      // UTF-8 in the script becomes code page 1252
  };
  for (const auto& c : cases) {
    char buf[64];
    EXPECT_EQ(LoadString(1, c.id, buf, sizeof buf), (int)std::strlen(c.text)) << c.id;
    EXPECT_STREQ(buf, c.text) << c.id;
  }
}

TEST_F(ResourceTest, LoadStringTruncatesAndReportsMissing) {
  char buf[8];
  // A size of 4 holds three characters and the NUL, so the result is the 3 characters stored, not
  // the full length of 5.
  EXPECT_EQ(LoadString(1, IDS_HELLO, buf, 4), 3);
  EXPECT_STREQ(buf, "Hel");
  // One byte has room just for the NUL. The result 0 is the same as for a missing id, so the
  // return value alone cannot tell the two apart.
  EXPECT_EQ(LoadString(1, IDS_HELLO, buf, 1), 0);
  EXPECT_STREQ(buf, "");
  // The buffer is already empty from the call before. Without this filler the check below would
  // pass even if LoadString left the buffer untouched on a missing id.
  std::strcpy(buf, "junk");
  EXPECT_EQ(LoadString(1, 999, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(FindString(999), nullptr);
}

TEST_F(ResourceTest, DialogHeader) {
  const DialogTemplate* d = FindDialog("ABOUT");  // names ignore case
  ASSERT_NE(d, nullptr);
  // Compares addresses: both spellings must lead to the same template object, not to equal copies.
  EXPECT_EQ(d, FindDialog("About"));
  // STYLE replaces the default; FONT adds DS_SETFONT.
  EXPECT_EQ(d->style, 0x80000000u | 0x00C00000u | 0x00080000u | 0x80u | 0x40u);
  EXPECT_EQ(d->x, 18);
  EXPECT_EQ(d->y, 18);
  EXPECT_EQ(d->cx, 200);  // #ifdef picked the wide size
  EXPECT_EQ(d->cy, 77);
  EXPECT_STREQ(d->caption, "About");
  EXPECT_STREQ(d->menu, "MainMenu");
  EXPECT_STREQ(d->className, "MyDlgClass");
  EXPECT_STREQ(d->fontName, "Helv");
  EXPECT_EQ(d->pointSize, 8);
  // Has to agree with the want table in ControlClassesStylesAndDefaults; a control added to the
  // script changes both.
  EXPECT_EQ(d->itemCount, 18);
}

TEST_F(ResourceTest, DialogDefaultsAndNumberedNames) {
  const DialogTemplate* n = FindDialog(MAKEINTRESOURCE(IDD_NUMBERED));
  ASSERT_NE(n, nullptr);
  // "#300" is the text form of the number, so it must reach the same template as MAKEINTRESOURCE
  // with the id 300.
  EXPECT_EQ(n, FindDialog("#300"));
  // A numbered dialog has a null name, so code that prints or compares names must test for it.
  EXPECT_EQ(n->name, nullptr);
  EXPECT_EQ(n->cx, 15);
  EXPECT_EQ(n->cy, 36);
  // Without STYLE: WS_POPUP | WS_BORDER | WS_SYSMENU, plus WS_CAPTION for the caption.
  EXPECT_EQ(n->style, 0x80C80000u);
  EXPECT_EQ(n->itemCount, 0);

  const DialogTemplate* p = FindDialog("Plain");
  ASSERT_NE(p, nullptr);
  // No caption, so the 0x00400000 bit of WS_CAPTION stays off: 0x80000000 | 0x00800000 |
  // 0x00080000 = 0x80880000.
  EXPECT_EQ(p->style, 0x80880000u);
  // An absent caption reads as an empty string, while an absent menu or font name is a null
  // pointer.
  EXPECT_STREQ(p->caption, "");
  EXPECT_EQ(p->menu, nullptr);
  EXPECT_EQ(p->fontName, nullptr);
  EXPECT_EQ(p->pointSize, 0);

  EXPECT_EQ(FindDialog("Missing"), nullptr);
  EXPECT_EQ(FindDialog(MAKEINTRESOURCE(301)), nullptr);
  // The part after "#" must be a number; otherwise the lookup fails.
  EXPECT_EQ(FindDialog("#abc"), nullptr);
}

TEST_F(ResourceTest, ControlClassesStylesAndDefaults) {
  const DialogTemplate* d = FindDialog("About");
  ASSERT_NE(d, nullptr);
  // Rows for controls without the visible bit start from kChild instead.
  const DWORD base = kChild | kVisible;
  const struct {
    const char* cls;
    const char* text;
    WORD id;
    // The complete style, with the defaults of the control statement merged in. The edit control,
    // for example, comes to 0x50810080.
    DWORD style;
  } want[] = {
      {"STATIC", "&Name:", 0xFFFF, base | kGroup},          // LTEXT
      {"STATIC", "c", 10, base | kGroup | 1},               // CTEXT
      {"STATIC", "r", 11, base | 2},                        // RTEXT, NOT WS_GROUP
      {"BUTTON", "OK", IDOK, base | kTabStop | kGroup},     // PUSHBUTTON + WS_GROUP
      {"BUTTON", "Cancel", IDCANCEL, base | kTabStop | 1},  // DEFPUSHBUTTON
      {"BUTTON", "&Check", 12, base | kTabStop | 2},        // CHECKBOX
      {"BUTTON", "&Auto", 13, kChild | kTabStop | 3},       // AUTOCHECKBOX, NOT WS_VISIBLE
      {"BUTTON", "Radio", 14, base | kTabStop | 4},         // RADIOBUTTON
      {"BUTTON", "AutoRadio", 15, base | kGroup | kTabStop | 9},
      {"BUTTON", "Group", 16, base | 7},  // GROUPBOX
      {"EDIT", "", IDC_NAME, base | kBorder | kTabStop | 0x80},
      {"LISTBOX", "", 20, base | kBorder | 1 | 2 | kVScroll},
      {"COMBOBOX", "", 21, base | kTabStop | 3 | kVScroll | 0x100},
      {"SCROLLBAR", "", 22, base | 1},
      {"STATIC", "AppIcon", 23, base | 3},               // ICON by name
      {"STATIC", "#5", 24, base | 3},                    // ICON by number
      {"MyControl", "Custom", 25, base | 1 | kTabStop},  // CONTROL, custom class
      {"BUTTON", "b", 26, kChild | 3},                   // CONTROL, class keyword
  };
  // Stops the test on a mismatch, since the loop is bounded by itemCount and would otherwise index
  // past the end of want.
  ASSERT_EQ(d->itemCount, (int)(sizeof want / sizeof want[0]));
  for (int i = 0; i < d->itemCount; ++i) {
    const DialogItem& it = d->items[i];
    EXPECT_STREQ(it.className, want[i].cls) << i;
    EXPECT_STREQ(it.text, want[i].text) << i;
    EXPECT_EQ(it.id, want[i].id) << i;
    // The index is printed before the switch to hex, so it stays decimal while the actual style
    // appears in hex.
    EXPECT_EQ(it.style, want[i].style) << i << " " << std::hex << it.style;
  }
  // Items keep the order of the table above, so index 10 is the EDIT row and 17 the last CONTROL
  // row.
  const DialogItem& edit = d->items[10];
  EXPECT_EQ(edit.x, 50);
  EXPECT_EQ(edit.y, 4);
  EXPECT_EQ(edit.cx, 100);
  EXPECT_EQ(edit.cy, 12);
  // A CONTROL statement gives its class and style before the coordinates, so this checks that the
  // position is taken from the right fields.
  EXPECT_EQ(d->items[17].x, 5);
  EXPECT_EQ(d->items[17].cy, 8);
}

TEST_F(ResourceTest, MenuTree) {
  const MenuTemplate* m = FindMenu("mainmenu");
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->itemCount, 2);
  const MenuItem& file = m->items[0];
  EXPECT_STREQ(file.text, "&File");
  // 0x10 is MF_POPUP; a popup without options carries no other flag.
  EXPECT_EQ(file.flags, 0x10);
  ASSERT_EQ(file.popupCount, 5);
  const struct {
    const char* text;
    // Separators and popups have no command, so their id is 0.
    WORD id;
    WORD flags;
  } want[] = {
      {"&Open...\tCtrl+O", IDM_OPEN, 0},
      {"&Save", 102, kMenuGrayed},
      {"", 0, kMenuSeparator},
      {"E&xit", 116, kMenuChecked | kMenuDisabled},
      {"&Recent", 0, kMenuPopup | kMenuGrayed},
  };
  for (int i = 0; i < 5; ++i) {
    EXPECT_STREQ(file.popup[i].text, want[i].text) << i;
    EXPECT_EQ(file.popup[i].id, want[i].id) << i;
    EXPECT_EQ(file.popup[i].flags, want[i].flags) << i;
  }
  // A plain command has a null popup pointer, so a walk down the tree must test it or popupCount
  // first.
  EXPECT_EQ(file.popup[0].popup, nullptr);
  const MenuItem& recent = file.popup[4];
  ASSERT_EQ(recent.popupCount, 1);
  EXPECT_STREQ(recent.popup[0].text, "one");
  EXPECT_EQ(recent.popup[0].id, 110);
  EXPECT_EQ(recent.popup[0].flags, kMenuBreak);
  EXPECT_EQ(m->items[1].id, 120);
  EXPECT_EQ(m->items[1].flags, kMenuHelp);
  EXPECT_EQ(m->items[1].popupCount, 0);
  EXPECT_EQ(FindMenu("Other"), nullptr);
}

TEST_F(ResourceTest, AcceleratorsAndTheirHandles) {
  HACCEL h = LoadAccelerators(1, "MainAccel");
  ASSERT_NE(h, 0);
  // Loading the table again under another spelling gives back the same handle.
  EXPECT_EQ(LoadAccelerators(1, "mainaccel"), h);
  const AccelTable* t = AccelFromHandle(h);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t, FindAccelerators("MainAccel"));
  // The fields are fVirt, key and cmd. A control character is stored as its code without FCONTROL:
  // 'O' - '@' is 79 - 64 = 15.
  const ACCEL want[] = {
      {0, 'O' - '@', IDM_OPEN}, {0, 'a', 200},
      {FALT, 'b', 201},         {FVIRTKEY | FCONTROL | FSHIFT, 'X', 202},  // letters as virtual keys are upper case
      {FVIRTKEY, 0x70, 203},    {FVIRTKEY | FNOINVERT | FALT, 0x2E, 204},
      {FVIRTKEY, 65, 205},
  };
  ASSERT_EQ(t->count, 7);
  for (int i = 0; i < t->count; ++i) {
    EXPECT_EQ(t->entries[i].fVirt, want[i].fVirt) << i;
    EXPECT_EQ(t->entries[i].key, want[i].key) << i;
    EXPECT_EQ(t->entries[i].cmd, want[i].cmd) << i;
  }
  EXPECT_EQ(LoadAccelerators(1, "Nothing"), 0);
  EXPECT_EQ(AccelFromHandle(0), nullptr);
  EXPECT_EQ(AccelFromHandle(h + 1), nullptr);
}

TEST_F(ResourceTest, BitmapPixelsAndTransparency) {
  BitmapData b{};
  ASSERT_TRUE(FindBitmap("Small", b));
  ASSERT_EQ(b.width, 3);
  ASSERT_EQ(b.height, 2);
  // Pixels run row by row: with width 3, index 3 starts the second row. Transparent pixels hold
  // colour 0, as an opaque black one would, so the mask is what tells them apart.
  const uint32_t px[] = {0xFF0000, 0x00FF00, 0x0000FF, 0, 0xFFFFFF, 0};
  const uint8_t mask[] = {0, 0, 0, 1, 0, 1};
  ASSERT_NE(b.mask, nullptr);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(b.pixels[i], px[i]) << i;
    EXPECT_EQ(b.mask[i], mask[i]) << i;
  }
  BitmapData n{};
  ASSERT_TRUE(FindBitmap(MAKEINTRESOURCE(5), n));
  EXPECT_EQ(n.width, 3);

  // An icon with a two-character key, its colour from the c key, no mask.
  BitmapData i{};
  ASSERT_TRUE(FindIcon("AppIcon", i));
  ASSERT_EQ(i.width, 2);
  ASSERT_EQ(i.height, 2);
  // With a null mask the zeros at indexes 1 and 2 below are plain colour, not transparency.
  EXPECT_EQ(i.mask, nullptr);
  EXPECT_EQ(i.pixels[0], 0x123456u);
  EXPECT_EQ(i.pixels[1], 0u);
  EXPECT_EQ(i.pixels[2], 0u);
  EXPECT_EQ(i.pixels[3], 0x123456u);

  EXPECT_FALSE(FindBitmap("AppIcon", b));  // bitmaps and icons are apart
  EXPECT_FALSE(FindIcon("Small", b));
}

// Follows the order a program uses: find, size, load, lock, free. The find handle and the loaded
// handle are different things and are not interchangeable.
TEST_F(ResourceTest, RawResources) {
  HRSRC r = FindResource(1, "Blob", RT_RCDATA);
  ASSERT_NE(r, 0);
  EXPECT_EQ(FindResource(1, "blob", RT_RCDATA), r);
  ASSERT_EQ(SizeofResource(1, r), 10u);
  HGLOBAL g = LoadResource(1, r);
  ASSERT_NE(g, 0);
  const auto* p = static_cast<const uint8_t*>(LockResource(g));
  ASSERT_NE(p, nullptr);
  // Two characters without a NUL, then little-endian numbers: the word 0x1234, the long 0x01020304
  // and the word 7, which makes 2 + 2 + 4 + 2 = 10 bytes.
  const uint8_t want[] = {'A', 'B', 0x34, 0x12, 4, 3, 2, 1, 7, 0};
  EXPECT_EQ(std::memcmp(p, want, sizeof want), 0);
  // FreeResource returns zero on success, hence the FALSE.
  EXPECT_FALSE(FreeResource(g));

  HRSRC d = FindResource(1, "About", RT_DIALOG);
  ASSERT_NE(d, 0);
  // Locking a dialog gives the DialogTemplate structure itself, not the packed bytes of a Windows
  // dialog resource.
  EXPECT_EQ(LockResource(LoadResource(1, d)), (const void*)FindDialog("About"));

  EXPECT_EQ(FindResource(1, "Blob", RT_DIALOG), 0);
  // Block 1 would hold the strings 0 to 15, among them 7, 8 and 9 of the script, yet strings are
  // not reachable this way.
  EXPECT_EQ(FindResource(1, MAKEINTRESOURCE(1), RT_STRING), 0);
  EXPECT_EQ(FindResource(1, "Nothing", RT_RCDATA), 0);
  // The 0 of a failed FindResource can be passed down the chain: it loads as 0, locks as null and
  // has size 0.
  EXPECT_EQ(LoadResource(1, 0), 0);
  EXPECT_EQ(LockResource(0), nullptr);
  EXPECT_EQ(LockResource(r), nullptr);  // a resource handle is not loaded data
  EXPECT_EQ(SizeofResource(1, 0), 0u);
}

// Which registered module the lookups use.
TEST(ResourceModules, ProgramNameChoosesTheModule) {
  // Both modules use id 1, so the text alone shows which of them answered.
  const StringEntry aStrings[] = {{1, "from A"}};
  const StringEntry bStrings[] = {{1, "from B"}};
  Module a{}, b{};
  a.name = "ALPHA";
  a.strings = aStrings;
  a.stringCount = 1;
  b.name = "BETA";
  b.strings = bStrings;
  b.stringCount = 1;
  RegisterModule(&a);
  // The GAMMA row below matches no module name and expects the text of BETA, the module registered
  // last here.
  RegisterModule(&b);
  const struct {
    const char* program;
    const char* expect;
  } cases[] = {{"alpha", "from A"}, {"BETA", "from B"}, {"GAMMA", "from B"}};
  for (const auto& c : cases) {
    w16::Options o;
    o.programName = c.program;
    w16test::TestContext ctx(o);
    EXPECT_STREQ(FindString(1), c.expect) << c.program;
  }
  // Both modules live on this stack frame, so they are taken out before it ends. The lookup
  // afterwards must find the fixture script again.
  UnregisterModule(&b);
  UnregisterModule(&a);
  w16::Options o;
  o.programName = "TEST_RC";
  w16test::TestContext ctx(o);
  EXPECT_STREQ(FindString(1), "Hello");
}

// The arguments are the stored name, the stored number and the name asked for. A resource has a
// name or a number, and the two kinds do not match each other: the name "12" is not the number 12.
TEST(ResourceNames, Matching) {
  EXPECT_TRUE(NameMatches("About", 0, "aBoUt"));
  EXPECT_FALSE(NameMatches("About", 0, "Abou"));
  EXPECT_TRUE(NameMatches(nullptr, 12, MAKEINTRESOURCE(12)));
  EXPECT_TRUE(NameMatches(nullptr, 12, "#12"));
  // The digits must run to the end of the string; a number followed by other text is refused.
  EXPECT_FALSE(NameMatches(nullptr, 12, "#12x"));
  EXPECT_FALSE(NameMatches(nullptr, 12, "#"));
  EXPECT_FALSE(NameMatches("12", 0, MAKEINTRESOURCE(12)));
  EXPECT_FALSE(NameMatches(nullptr, 12, "12"));
  EXPECT_FALSE(NameMatches("About", 0, nullptr));
}

}  // namespace
