// Input: the Escape latch reads and clears, the mouse hook swallows moves only while installed,
// synthesised clicks reach the picture box at the given pixels.
#include <gtest/gtest.h>

#include <QTest>

#include "platform/input.h"
#include "platform/picture.h"

using namespace platform;

namespace {

class CanvasForm : public Form {
 public:
  PictureBox Picture4{this};
  Menu file{this, QStringLiteral("ファイル(&F)")};
  CanvasForm() {
    Move(1500, 3000, 6000, 6000);
    Picture4.Move(2430, 330, 3375, 3390);
  }
};

TEST(Input, EscapeLatchIsReadAndCleared) {
  CanvasForm f;
  f.Show();
  ClearEscapeLatch();
  EXPECT_FALSE(EscapePressed());
  QTest::keyClick(f.Window(), Qt::Key_A);
  EXPECT_FALSE(EscapePressed()) << "other keys do not latch";
  QTest::keyClick(f.Picture4.Widget(), Qt::Key_Escape);
  QTest::keyClick(f.Picture4.Widget(), Qt::Key_Escape);
  EXPECT_TRUE(EscapePressed());
  EXPECT_FALSE(EscapePressed()) << "two presses before one poll read once";
  f.Unload();
}

TEST(Input, JobCountsOnlyPressesMadeSinceItStarted) {
  CanvasForm f;
  f.Show();
  ClearEscapeLatch();
  QTest::keyClick(f.Picture4.Widget(), Qt::Key_Escape); // nothing read this press
  ScriptEscapePolls({false, true});
  ForgetEarlierEscape();
  EXPECT_FALSE(EscapePressed()) << "the press made before the job is dropped";
  EXPECT_TRUE(EscapePressed()) << "scripted presses stand for presses during the job";
  QTest::keyClick(f.Picture4.Widget(), Qt::Key_Escape);
  EXPECT_TRUE(EscapePressed()) << "a press made during the job counts";
  f.Unload();
}

TEST(Input, MouseHookSwallowsMovesButNotButtons) {
  CanvasForm f;
  int moves = 0, downs = 0;
  f.Picture4.MouseMove = [&](int, int, float, float) { ++moves; };
  f.Picture4.MouseDown = [&](int, int, float, float) { ++downs; };
  f.Show();
  QWidget* w = f.Picture4.Widget();
  QTest::mouseMove(w, QPoint(10, 10));
  const int before = moves;
  EXPECT_GT(before, 0);
  const int a = HookMouseMoves(), b = HookMouseMoves();
  EXPECT_NE(a, 0);
  QTest::mouseMove(w, QPoint(20, 20));
  QTest::mousePress(w, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(moves, before);
  EXPECT_EQ(downs, 1);
  UnhookMouseMoves(a);
  EXPECT_TRUE(MouseMovesHooked()) << "one hook is still installed";
  UnhookMouseMoves(b);
  UnhookMouseMoves(0);
  QTest::mouseMove(w, QPoint(30, 30));
  EXPECT_GT(moves, before);
  QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(30, 30));
  f.Unload();
}

TEST(Input, SynthesisedClicksReachThePictureAtItsPixels) {
  CanvasForm f;
  std::vector<QPoint> downs;
  int ups = 0, clicks = 0;
  f.Picture4.MouseDown = [&](int button, int, float x, float y) {
    EXPECT_EQ(button, kLeftButton);
    downs.push_back(QPoint(int(x), int(y)));
  };
  f.Picture4.MouseUp = [&](int, int, float, float) { ++ups; };
  f.Picture4.Click = [&] { ++clicks; };
  const int hook = HookMouseMoves();  // the hook does not stop synthesised buttons
  for (QPoint p : {QPoint(162, 62), QPoint(62, 62), QPoint(62, 162)})
    SendLeftClick(f.Picture4, p.x(), p.y());
  UnhookMouseMoves(hook);
  EXPECT_EQ(downs, (std::vector<QPoint>{{162, 62}, {62, 62}, {62, 162}}));
  EXPECT_EQ(ups, 3);
  EXPECT_EQ(clicks, 3);
  // The pointer was put on the last point, in screen pixels of the computed geometry.
  const int x0 = 1500 / 15 + Form::kBorderPixels + 2430 / 15 + 2;
  const int y0 =
      3000 / 15 + Form::kBorderPixels + Form::kCaptionPixels + Form::kMenuBarPixels + 330 / 15 + 2;
  EXPECT_EQ(CursorPos(), QPoint(x0 + 62, y0 + 162));
  f.Picture4.SetEnabled(false);
  SendLeftClick(f.Picture4, 1, 1);
  EXPECT_EQ(downs.size(), 3u) << "a disabled picture takes no clicks";
}

}  // namespace
