// The README step: the read-me is shown only when its CRC is the
// information file's, and the view takes no input but scrolling.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "harness.h"
#include "setlark_ids.h"
#include "user/user_state.h"

using stepstest::Logged;
using stepstest::StepsHost;

namespace {

// The length is cut to 16 bits, so this holds for texts of up to 65535 bytes; 65536 would become
// 0.
WORD CrcOf(const std::string& s) { return Crc16((const BYTE*)s.data(), (WORD)s.size()); }

void UseReadMe(const std::string& content, WORD checksum) {
  stepstest::UseSampleInstall();
  StepsHost::Fs().AddFile("C:\\SAMPLE\\README.TXT", content);
  // Must follow UseSampleInstall, which sets the checksum to 10673, the value for "123456789".
  InstallInfo.ReadMeCheckSum = checksum;
}

TEST(ReadMeStep, ShowsTheFileOnlyWhenItsCrcMatches) {
  std::string big(65536, 'x');
  const struct Case {
    const char* what;
    std::string content;
    WORD checksum;
    int result;  // -1: shown, then Continue gives 1
  } cases[] = {
      {"the check value", "123456789", 10673, -1},
      {"one character changed", "123456780", 10673, 98},
      {"no ReadMeCheckSum line", "123456789", 0, 98},
      {"empty", "", 65535, -1},
      // 65536 bytes: a 16-bit length would see an empty file (CRC 65535).
      {"64 KB", big, 65535, 98},
      {"64 KB less a byte", big.substr(1), CrcOf(big.substr(1)), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new host for each case, so that no read-me or checksum is left from the one before.
    StepsHost host;
    host.Now([&] { UseReadMe(c.content, c.checksum); });
    host.Run("ReadMe", READMEDLGPROC);
    if (c.result < 0) {
      ASSERT_TRUE(host.app().WaitItem(1, "Continue"));
      // Only the first 255 characters are compared, so for the case of 65535 bytes this checks the
      // start of the text.
      EXPECT_EQ(tavrintest::ItemText(host, IDC_RM_VIEW), c.content.substr(0, 255));
      ASSERT_TRUE(host.app().Press("Continue"));
    }
    ASSERT_TRUE(host.WaitFinished());
    EXPECT_EQ(host.Result(), c.result < 0 ? 1 : c.result);
    // A read-me that fails its check is passed over without a message box; only the result 98
    // tells.
    EXPECT_TRUE(host.SetlarkBoxes().empty());
  }
}

TEST(ReadMeStep, AMissingFileIsReportedThenGivesUpWith97) {
  StepsHost host;
  host.Now([] {
    stepstest::UseSampleInstall();
    // The directory exists and only the file is absent, which gives 97 after the box, apart from
    // the 98 of a wrong checksum.
    StepsHost::Fs().AddDirectory("C:\\SAMPLE");
  });
  host.Run("ReadMe", READMEDLGPROC);
  EXPECT_EQ(host.Answer("OK"), Logged("Setlark cannot find the essential file\rREADME.TXT on drive C:."));
  ASSERT_TRUE(host.WaitFinished());
  EXPECT_EQ(host.Result(), 97);
}

// Leaves the dialog up with the focus in its view, so each test can send keys at once. The
// clipboard holds a known text, which shows both a paste into the view and a copy out of it.
class ReadMeView : public ::testing::Test {
 protected:
  void SetUp() override {
    // 10 lines of 8 bytes and 90 of 9 make 890 bytes: enough to scroll, and well within the 4096
    // that Text() reads.
    for (int i = 0; i < 100; i++) text_ += "Line " + std::to_string(i) + "\r\n";
    host_.Now([this] {
      UseReadMe(text_, CrcOf(text_));
      // Something to paste.
      HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 6);
      // The 6 bytes are the five characters and the closing zero; a longer text needs a larger
      // block.
      std::strcpy((char*)GlobalLock(h), "CLIP!");
      GlobalUnlock(h);
      OpenClipboard(host_.window());
      EmptyClipboard();
      // From here the clipboard owns the block, so it is not freed.
      SetClipboardData(CF_TEXT, h);
      CloseClipboard();
    });
    host_.Run("ReadMe", READMEDLGPROC);
    ASSERT_TRUE(host_.app().WaitItem(1, "Continue"));
    view_ = host_.app().Control(IDC_RM_VIEW);
    ASSERT_TRUE(host_.app().Get([this] { return GetFocus() == view_; }));
  }
  int FirstLine() {
    return host_.app().Get([this] { return (int)SendMessage(view_, EM_GETFIRSTVISIBLELINE, 0, 0); });
  }
  std::string Text() {
    return host_.app().Get([this] {
      std::string out(4096, '\0');
      out.resize((size_t)GetWindowText(view_, out.data(), (int)out.size()));
      return out;
    });
  }
  std::string Clipboard() {
    return host_.app().Get([this] {
      std::string out;
      OpenClipboard(host_.window());
      if (HANDLE h = GetClipboardData(CF_TEXT)) {
        // Copied while locked; the handle stays the clipboard's. Without CF_TEXT the result is
        // empty, which differs from "CLIP!" too.
        out = (const char*)GlobalLock(h);
        GlobalUnlock(h);
      }
      CloseClipboard();
      return out;
    });
  }

  StepsHost host_;
  std::string text_;
  HWND view_ = 0;
};

TEST_F(ReadMeView, TypingDeletingAndPastingChangeNothing) {
  ASSERT_TRUE(host_.app().Type("abc"));
  for (const char* key : {"Backspace", "Delete", "Shift+Delete", "Shift+Insert", "Ctrl+V", "Ctrl+X"})
    ASSERT_TRUE(host_.app().Key(key)) << key;
  EXPECT_EQ(Text(), text_);
}

TEST_F(ReadMeView, CtrlInsertCopiesNothingEvenWithAWordSelectedByMouse) {
  RECT rc = host_.app().Get([this] {
    RECT r;
    GetWindowRect(view_, &r);
    return r;
  });
  // Aims just inside the view's corner, at the first line's text, so that the copy keys would have
  // a word to take.
  ASSERT_TRUE(host_.app().DblClickAt(rc.left + 12, rc.top + 6));
  ASSERT_TRUE(host_.app().Key("Ctrl+Insert"));
  ASSERT_TRUE(host_.app().Key("Ctrl+C"));
  EXPECT_EQ(Clipboard(), "CLIP!");
  EXPECT_EQ(Text(), text_);
}

// The view has the focus but no caret: there is nowhere to type.
TEST_F(ReadMeView, HasTheFocusButNoCaret) {
  EXPECT_NE(host_.app().Get([] { return w16::user::US().painting.caret.hwnd; }), view_);
  // Moves the focus about, so that a caret made on a later focus change would be noticed as well.
  ASSERT_TRUE(host_.app().Key("Tab"));
  ASSERT_TRUE(host_.app().Key("Tab"));
  EXPECT_NE(host_.app().Get([] { return w16::user::US().painting.caret.hwnd; }), view_);
}

TEST_F(ReadMeView, ArrowsScrollByOneLine) {
  EXPECT_EQ(FirstLine(), 0);
  ASSERT_TRUE(host_.app().Key("Down"));
  EXPECT_EQ(FirstLine(), 1);
  // Right scrolls as Down does and Left as Up: the first line goes 0, 1, 2, 1, then the first Left
  // reaches 0 and the second stays there.
  ASSERT_TRUE(host_.app().Key("Right"));
  EXPECT_EQ(FirstLine(), 2);
  ASSERT_TRUE(host_.app().Key("Up"));
  EXPECT_EQ(FirstLine(), 1);
  ASSERT_TRUE(host_.app().Key("Left"));
  ASSERT_TRUE(host_.app().Key("Left"));
  EXPECT_EQ(FirstLine(), 0);
  // Page Down works as it does in any view.
  ASSERT_TRUE(host_.app().Key("PageDown"));
  // The page's size depends on the view's height, so the test asks only for more than the arrows
  // reached.
  EXPECT_GT(FirstLine(), 2);
  ASSERT_TRUE(host_.app().Press("Continue"));
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_EQ(host_.Result(), 1);
}

}  // namespace
