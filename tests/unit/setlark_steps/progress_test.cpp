// The progress panel on the backdrop: a raised grey box with its caption
// above it and a bar whose fill edge follows the percentage.
#include <gtest/gtest.h>

#include "harness.h"

using stepstest::StepsHost;

namespace {

const COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kGrey = RGB(128, 128, 128),
               kLightGrey = RGB(192, 192, 192), kBlue = RGB(0, 0, 255);

void Draw(StepsHost& host, WORD percent) {
  host.Now([percent] {
    HDC hdc = GetDC(DisplayWindow);
    DrawProgressPanel(hdc, &ProgressRect);
    DrawProgressBar(hdc, &ProgressRect, percent);
    ReleaseDC(DisplayWindow, hdc);
  });
}

// On the 800 x 600 screen the panel is (280, 310) - (520, 350).
TEST(ProgressPanel, IsRaisedAndFillsToTheEdgeOfItsPercentage) {
  StepsHost host;
  host.ShowBackdrop();
  Draw(host, 50);
  auto& app = host.app();
  EXPECT_EQ(app.Pixel(519, 349), kBlack);      // the outer frame
  EXPECT_EQ(app.Pixel(450, 311), kWhite);      // lit from the top
  EXPECT_EQ(app.Pixel(518, 330), kGrey);       // shaded on the right
  EXPECT_EQ(app.Pixel(450, 348), kGrey);       // and at the bottom
  EXPECT_EQ(app.Pixel(450, 312), kLightGrey);  // the empty part
  // Half of 240 pixels: filled up to x = 399, the rest still empty.
  EXPECT_EQ(app.Pixel(399, 312), kBlue);
  EXPECT_EQ(app.Pixel(280, 330), kBlue);
  EXPECT_EQ(app.Pixel(401, 312), kLightGrey);
  EXPECT_TRUE(app.ScreenShows("Setlark is copying files ..."));
  // "50%" straddles the edge: white on the fill, black on the grey.
  bool whiteLeft = false, blackRight = false;
  for (int y = 314; y < 346; y++)
    for (int x = 370; x < 430; x++) {
      COLORREF c = app.Pixel(x, y);
      if (x < 400 && c == kWhite) whiteLeft = true;
      if (x > 400 && c == kBlack) blackRight = true;
      EXPECT_FALSE(x < 400 && c == kBlack) << x << "," << y;
    }
  EXPECT_TRUE(whiteLeft);
  EXPECT_TRUE(blackRight);
}

TEST(ProgressPanel, ABarAbove100IsFullButStaysInsideThePanel) {
  StepsHost host;
  host.ShowBackdrop();
  Draw(host, 250);
  EXPECT_EQ(host.app().Pixel(518, 312), kBlue);
  EXPECT_EQ(host.app().Pixel(521, 330), kWhite);  // the backdrop beside it
  EXPECT_EQ(host.app().Pixel(300, 330), kBlue);
}

TEST(ProgressPanel, EraseLeavesWhiteWhereThePanelAndItsCaptionWere) {
  StepsHost host;
  host.ShowBackdrop();
  Draw(host, 30);
  host.Now([] {
    // The logo's white interior lies under the panel; the stand-in backdrop
    // is grey there to show the erasing.
    HDC hdc = GetDC(DisplayWindow);
    RECT grey = {200, 200, 600, 450};
    FillRect(hdc, &grey, (HBRUSH)GetStockObject(DKGRAY_BRUSH));
    DrawProgressPanel(hdc, &ProgressRect);
    ReleaseDC(DisplayWindow, hdc);
    EraseProgressPanel(DisplayWindow, &ProgressRect);
  });
  for (int y : {260, 290, 310, 349, 399}) EXPECT_EQ(host.app().Pixel(300, y), kWhite) << y;
  EXPECT_EQ(host.app().Pixel(300, 401), RGB(64, 64, 64));
}

}  // namespace
