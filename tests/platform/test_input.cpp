// Input: the Escape latch reads and clears, the mouse hook swallows moves only while installed,
// synthesised clicks reach the picture box at the given pixels.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>

#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/input.h"
#include "platform/picture_box.h"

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
  QWidget *w = f.Picture4.Widget();
  // A move to where the pointer already is (left there by an earlier test) is no move: of two
  // moves to different points, the second always is one.
  QTest::mouseMove(w, QPoint(5, 5));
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
  const int hook = HookMouseMoves(); // the hook does not stop synthesised buttons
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

// One rule for the user's and the synthesised buttons: a press whose handler opened a message
// box or a modal window makes no release and no click; the next press is an ordinary one.
TEST(Input, APressThatOpenedADialogMakesNoReleaseOrClick) {
  DialogSeam::Reset();
  DialogSeam::SetHeadless(true);
  CanvasForm f;
  bool ask = true;
  int ups = 0, clicks = 0;
  f.Picture4.MouseDown = [&](int, int, float, float) {
    if (ask)
      MsgBox(QStringLiteral("立体にしますか？"), kYesNo);
  };
  f.Picture4.MouseUp = [&](int, int, float, float) { ++ups; };
  f.Picture4.Click = [&] { ++clicks; };
  f.Show();
  QWidget *w = f.Picture4.Widget();
  struct Step {
    bool ask;
    bool real; // the user's mouse (through the widget) or a synthesised click
    int ups, clicks;
  } steps[] = {{true, false, 0, 0}, {false, false, 1, 1}, {true, true, 1, 1}, {false, true, 2, 2}};
  for (const Step &s : steps) {
    ask = s.ask;
    if (s.real) {
      QTest::mousePress(w, Qt::LeftButton, {}, QPoint(40, 40));
      QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(40, 40));
    } else {
      SendLeftClick(f.Picture4, 40, 40);
    }
    EXPECT_EQ(ups, s.ups);
    EXPECT_EQ(clicks, s.clicks);
  }
  // A press whose release never came (it went to the dialog) does not swallow a later one.
  ask = true;
  SendLeftDown(f.Picture4, 40, 40);
  ask = false;
  SendLeftClick(f.Picture4, 40, 40);
  EXPECT_EQ(clicks, 3);
  f.Unload();
  DialogSeam::Reset();
}

TEST(Input, LabelsReportPointerMovesInTwips) {
  class LinkForm : public Form {
  public:
    Label Label6{this};
    LinkForm() { Label6.Move(300, 300, 3000, 300); }
  } f;
  QPoint seen(-1, -1);
  f.Label6.MouseMove = [&](int, int, float x, float y) { seen = QPoint(int(x), int(y)); };
  f.Show();
  QWidget *w = f.Label6.Widget();
  QMouseEvent move(QEvent::MouseMove, QPointF(10, 4), w->mapToGlobal(QPointF(10, 4)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &move);
  EXPECT_EQ(seen, QPoint(150, 60));
  f.Unload();
}

} // namespace
