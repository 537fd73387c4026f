// The model view by keyboard: the keys that step through the faces and parts pick and select as
// a click does, complete or cancel a waiting join, and what the view tells a listener.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "core/app_state.h"
#include "core/shared_state.h"
#include "platform/dialogs.h"
#include "support/notifications.h"
#include "ui/guide_line.h"
#include "view/face_picking.h"
#include "view/model_view.h"
#include "view/model_view_input.h"
#include "view/model_view_keys.h"
#include "view/part_alignment.h"
#include "view_fixtures.h"

namespace {

constexpr int kPgDn = platform::kKeyPageDown, kPgUp = platform::kKeyPageUp;
constexpr int kCtrl = platform::kCtrlMask;

class ModelViewKeysTest : public viewtest::TwoCubesTest {
protected:
  void SetUp() override {
    TwoCubesTest::SetUp();
    SolidList().AddItem(QStringLiteral("Obj1"));
    SolidList().SetItemData(SolidList().NewIndex(), 1);
    SolidList().AddItem(QStringLiteral("Obj2"));
    SolidList().SetItemData(SolidList().NewIndex(), 2);
    SlotListIndex[1] = 1;
    SlotListIndex[2] = 2;
    GuideEnabled = 1;
    PickedFace = 0;
    JoinFace = -1;
    M().Move(0, 0, 7000, 7300);
    DrawModelView();
  }
  void TearDown() override {
    SolidList().Clear();
    GuideEnabled = 0;
    TwoCubesTest::TearDown();
  }
  // The faces a click anywhere in the picture hits, found by trying every pixel, in the order
  // of their parts, then faces.
  static std::vector<int> FacesAClickHits() {
    std::set<int> hit;
    const int w = TheModel().medit.ScaleWidth(), h = TheModel().medit.ScaleHeight();
    for (int16_t y = 0; y < h; ++y)
      for (int16_t x = 0; x < w; ++x)
        if (const int code = PickModelFace(x, y); code >= 0)
          hit.insert(code);
    std::vector<int> codes(hit.begin(), hit.end());
    std::sort(codes.begin(), codes.end(), [](int a, int b) {
      return std::pair(PartOfSolid(a / 256), a % 256) < std::pair(PartOfSolid(b / 256), b % 256);
    });
    return codes;
  }
};

struct State {
  int selected, picked, pickCode, join;
  bool operator==(const State &) const = default;
};
std::ostream &operator<<(std::ostream &o, const State &s) {
  return o << "{part " << s.selected << ", face " << s.picked << ", code " << s.pickCode
           << ", join " << s.join << "}";
}
State Now() { return {SelectedPart, PickedFace, PickCode, JoinState}; }

TEST_F(ModelViewKeysTest, SteppingKeysPickAndSelectAsAClickDoes) {
  // Seen from the front, the cube in the middle shows its front cap, the one to the right its
  // front cap and its left side (face 4).
  constexpr int kCube1 = 256, kCube2 = 512, kCube2Side = 516;
  ASSERT_EQ(FacesAClickHits(), (std::vector<int>{kCube1, kCube2, kCube2Side}));
  const struct {
    const char *what;
    bool waitForJoin; // part 1's front cap picked and the join button pressed first
    std::vector<std::pair<int, int>> keys;
    std::vector<State> after; // the state after each key
  } cases[] = {
      {"Page Down goes through the faces and round again",
       false,
       {{kPgDn, 0}, {kPgDn, 0}, {kPgDn, 0}, {kPgDn, 0}},
       {{1, 0, kCube1, 0}, {2, 0, kCube2, 0}, {2, 4, kCube2Side, 0}, {1, 0, kCube1, 0}}},
      {"Page Up goes back, from the last face when none is picked",
       false,
       {{kPgUp, 0}, {kPgUp, 0}},
       {{2, 4, kCube2Side, 0}, {2, 0, kCube2, 0}}},
      {"Ctrl with them goes through the parts, each at its first face",
       false,
       {{kPgDn, kCtrl}, {kPgDn, kCtrl}, {kPgUp, kCtrl}, {kPgUp, kCtrl}},
       {{1, 0, kCube1, 0}, {2, 0, kCube2, 0}, {1, 0, kCube1, 0}, {2, 0, kCube2, 0}}},
      {"Enter clicks the face the keys are on, Space too",
       false,
       {{kPgUp, 0}, {platform::kKeyReturn, 0}, {platform::kKeySpace, 0}},
       {{2, 4, kCube2Side, 0}, {2, 4, kCube2Side, 0}, {2, 4, kCube2Side, 0}}},
      {"the context-menu key is the right click: no base part to select",
       false,
       {{kPgDn, 0}, {platform::kKeyApps, 0}},
       {{1, 0, kCube1, 0}, {0, 0, kCube1, 0}}},
      {"while the join waits the steps only come to a face",
       true,
       {{kPgDn, 0}, {kPgDn, kCtrl}, {kPgUp, 0}},
       {{1, 0, kCube1, 99}, {1, 0, kCube1, 99}, {1, 0, kCube1, 99}}},
      {"while the join waits the context-menu key cancels it",
       true,
       {{kPgDn, 0}, {platform::kKeyApps, 0}},
       {{1, 0, kCube1, 99}, {1, 0, kCube1, 0}}},
      {"Shift+F10 cancels it too",
       true,
       {{platform::kKeyF1 + 9, platform::kShiftMask}},
       {{1, 0, kCube1, 0}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    SelectedPart = -1;
    PickCode = -1;
    PickedFace = 0;
    JoinState = 0;
    DrawModelView();
    if (c.waitForJoin) {
      Key(kPgDn);
      M().Command6.PerformClick();
      ASSERT_EQ(JoinState, 99);
    }
    for (size_t i = 0; i < c.keys.size(); ++i) {
      Key(c.keys[i].first, c.keys[i].second);
      EXPECT_EQ(Now(), c.after[i]) << "after key " << i;
    }
  }
  // The join's wait ended by the key is the join button's own cancel.
  EXPECT_TRUE(GuideLabel().contains(QStringLiteral("中止しました。")))
      << GuideLabel().toStdString();
  EXPECT_EQ(M().Command6.BackColor(), platform::RGB(224, 224, 224));
}

TEST_F(ModelViewKeysTest, WhileTheJoinWaitsEnterJoinsTheFaceTheKeysCameTo) {
  Key(kPgDn); // part 1's front cap
  M().Command6.PerformClick();
  ASSERT_EQ(JoinState, 99);
  // The view the focus comes back to says that a join waits for its partner face.
  EXPECT_NE(
      M().medit.AccessibleDescription().indexOf(QStringLiteral("つなぐ相手の面を待っています")), -1)
      << M().medit.AccessibleDescription().toStdString();
  Key(kPgDn); // to part 2's front cap: nothing joined yet
  EXPECT_EQ(PartsTable(0, kPartParent), 0);
  EXPECT_EQ(KeyFace(), 512);
  EXPECT_NE(M().medit.AccessibleDescription().indexOf(QStringLiteral("つなぐ相手 Obj2、面 0")), -1)
      << M().medit.AccessibleDescription().toStdString();
  platform::DialogSeam::ScriptReply(platform::kYes);
  Key(platform::kKeyReturn);
  EXPECT_EQ(JoinState, 0);
  EXPECT_EQ(PartsTable(0, kPartParent), 2) << "part 1 sits on solid 2";
  EXPECT_EQ(PartsTable(0, kPartParentFace), 0);
  EXPECT_EQ(PartsTable(0, kPartOwnFace), 0);
  EXPECT_EQ(SelectedPart, 1) << "the part that was joined stays selected";
  EXPECT_EQ(M().Command6.BackColor(), platform::RGB(224, 224, 224));
  // The view tells of the join as the net's caption does: the part is joined to Obj2.
  EXPECT_NE(M().medit.AccessibleDescription().indexOf(QStringLiteral("。Obj2に接続。")), -1)
      << M().medit.AccessibleDescription().toStdString();
}

TEST_F(ModelViewKeysTest, TheStepsComeToEveryFaceAClickCanHitInPartAndFaceOrder) {
  // Seen from above and aside, each cube shows three faces; a third cube in front covers part of
  // the second one's faces, and a fourth lies outside the picture.
  viewtest::MakeCube(3, 10);
  viewtest::PlacePart(2, 3, 190, 8, -40);
  viewtest::MakeCube(4, 10);
  viewtest::PlacePart(3, 4, 760, 0, 0);
  ViewAzimuth = 30;
  ViewElevation = 20;
  DrawModelView();
  const std::vector<int> expected = FacesAClickHits();
  ASSERT_GE(expected.size(), 7u);
  std::vector<int> stepped;
  for (size_t i = 0; i < expected.size() + 1; ++i) {
    Key(kPgDn);
    stepped.push_back(PickCode);
    EXPECT_EQ(PickedFace, PickCode % 256);
    EXPECT_EQ(SelectedPart, PartOfSolid(PickCode / 256) + 1);
  }
  std::vector<int> once(expected);
  once.push_back(expected.front()); // and round to the first again
  EXPECT_EQ(stepped, once);
  // Back the same way, from the first face round to the last.
  std::vector<int> back;
  for (size_t i = 0; i < expected.size(); ++i) {
    Key(kPgUp);
    back.push_back(PickCode);
  }
  EXPECT_EQ(back, std::vector<int>(expected.rbegin(), expected.rend()));
}

TEST_F(ModelViewKeysTest, TheListenerHearsTheFaceAndTheViewTellsItsState) {
  viewtest::ColourFace(1, 0, 255, 0, 0);
  PatternList[17] = QStringLiteral("17,renga_aka.bmp,赤レンガ");
  const int p = FindFaceRecord(2, 0);
  SolidTable(2, p + FaceAttrOffset(SolidTable(2, p), 3)) = 18;
  DrawModelView();
  EXPECT_EQ(M().medit.AccessibleDescription(),
            QStringLiteral("選んだ立体なし。アングル 横 0度 縦 0度"));
  const struct {
    const char *what;
    int key, shift, clickState;
    const char *heard;
  } cases[] = {
      {"a coloured face", kPgDn, 0, 0, "Obj1、面 0、赤 255 緑 0 青 0"},
      {"a patterned face, its click swallowed after a repaint", kPgDn, 0, 1,
       "Obj2、面 0、もよう 赤レンガ"},
      {"a turn of the view", platform::kKeyLeft, 0, 0, "アングル 横 355度 縦 0度"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ModelClickState = static_cast<int16_t>(c.clickState);
    Key(c.key, c.shift);
    EXPECT_EQ(ModelViewHeard.toStdString(), c.heard);
  }
  EXPECT_EQ(M().medit.AccessibleDescription(),
            QStringLiteral("選んだ立体 Obj2、面 0、もよう 赤レンガ。アングル 横 355度 縦 0度"));
  PatternList[17].clear();
}

TEST_F(ModelViewKeysTest, KeysWithNothingToActOnSayWhatIsWanted) {
  Key(platform::kKeyReturn);
  EXPECT_TRUE(GuideLabel().contains(QStringLiteral("まず、面を選んでください。")));
  EXPECT_EQ(SelectedPart, -1);
  // A model without parts has no face to step to.
  PartsTable(0, kPartSolid) = PartsTable(1, kPartSolid) = 0;
  DrawModelView();
  Key(kPgDn);
  EXPECT_EQ(SelectedPart, -1);
  EXPECT_EQ(ModelViewHeard, QStringLiteral("クリックできる面がありません"));
}

TEST_F(ModelViewKeysTest, ThePaletteIsOneTabStopWhoseEnterDoesTheSwatchesClick) {
  Key(kPgDn); // part 1's front cap
  int k = platform::kKeyReturn;
  M().tex[1].SendKey(k);
  const int p = FindFaceRecord(1, 0);
  const int n = SolidTable(1, p);
  EXPECT_EQ(SolidTable(1, p + FaceAttrOffset(n, 2)), 255) << "swatch 1's red";
  EXPECT_EQ(SolidTable(1, p + FaceAttrOffset(n, 1)), platform::FromUnsigned16(128 + 256 * 128));
  // The guide line has no text for it: the listener is told what the swatch changed.
  EXPECT_EQ(WithStandingGuide(QString()).toStdString(), "色 うすい赤を面 12 個につけました");
  for (int i = 0; i < M().tex.Count(); ++i)
    EXPECT_FALSE(M().tex[i].AccessibleName().isEmpty()) << "swatch " << i;
  EXPECT_EQ(M().tex[0].AccessibleName(), QStringLiteral("色 白"));
}

TEST_F(ModelViewKeysTest, TheFocusedViewShowsAMark) {
  M().Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(M().Window()));
  QWidget *view = M().medit.Widget();
  ASSERT_NE(view, nullptr);
  M().Command2.SetFocus();
  QApplication::processEvents();
  const QImage unfocused = view->grab().toImage();
  const QImage drawing = M().medit.ImageCopy();
  M().medit.SetFocus();
  QApplication::processEvents();
  ASSERT_TRUE(view->hasFocus());
  const QImage focused = view->grab().toImage();
  EXPECT_NE(focused, unfocused);
  // The mark is shown over the picture, which the view's printing and saving take as drawn.
  EXPECT_EQ(M().medit.ImageCopy(), drawing);
  // What a screen reader reads of the focused view after its name.
  QAccessibleInterface *a = QAccessible::queryAccessibleInterface(view);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->text(QAccessible::Description),
            QStringLiteral("選んだ立体なし。アングル 横 0度 縦 0度"));
}

// The keys come to the view through the window as the user presses them.
TEST_F(ModelViewKeysTest, TheKeysReachTheFocusedView) {
  M().Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(M().Window()));
  QWidget *view = M().medit.Widget();
  ASSERT_NE(view, nullptr);
  M().medit.SetFocus();
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    State after;
  } cases[] = {
      {Qt::Key_PageDown, Qt::NoModifier, {1, 0, 256, 0}},
      {Qt::Key_PageDown, Qt::ControlModifier, {2, 0, 512, 0}},
      {Qt::Key_PageUp, Qt::NoModifier, {1, 0, 256, 0}},
      {Qt::Key_Menu, Qt::NoModifier, {0, 0, 256, 0}},
      {Qt::Key_Return, Qt::NoModifier, {1, 0, 256, 0}},
      {Qt::Key_F10, Qt::ShiftModifier, {0, 0, 256, 0}},
  };
  for (const auto &c : cases) {
    QTest::keyClick(view, c.key, c.modifiers);
    EXPECT_EQ(Now(), c.after) << QKeySequence(c.key | c.modifiers).toString().toStdString();
    // What the key did is told at once.
    if (!ModelViewHeard.isEmpty()) {
      EXPECT_EQ(testsupport::ShownNotification(M().Window()).text, ModelViewHeard);
    }
  }
  EXPECT_TRUE(view->hasFocus());
}

// Stepping through every face of 127 solids of 12 corners at the view's usual size: the time of
// one step, set against a mouse click on the same face (its press takes the undo snapshot, its
// click draws the view) and against one drawing.
TEST_F(ModelViewKeysTest, DISABLED_BenchmarkSteppingThroughTheFullModel) {
  SolidList().Clear();
  viewtest::MakeFullModel();
  for (int s = 1; s <= 127; ++s) {
    SolidList().AddItem(QStringLiteral("Obj%1").arg(s));
    SolidList().SetItemData(SolidList().NewIndex(), s);
    SlotListIndex[s] = static_cast<int16_t>(s);
  }
  ViewAzimuth = 30;
  ViewElevation = 20;
  DrawModelView();
  Key(kPgDn);
  const int first = PickCode;
  std::vector<int> codes;
  QElapsedTimer clock;
  clock.start();
  do {
    Key(kPgDn);
    codes.push_back(PickCode);
  } while (PickCode != first && codes.size() < 5000);
  const double step = static_cast<double>(clock.nsecsElapsed()) / 1e6 / codes.size();
  std::vector<QPoint> points;
  for (const int code : codes)
    points.push_back(*PointOfFace(code));
  clock.restart();
  for (const QPoint &at : points) {
    M().medit.DeliverMouse(0, platform::kLeftButton, 0, at.x(), at.y());
    M().medit.DeliverMouse(2, platform::kLeftButton, 0, at.x(), at.y());
  }
  const double click = static_cast<double>(clock.nsecsElapsed()) / 1e6 / points.size();
  clock.restart();
  for (int i = 0; i < 20; ++i)
    DrawModelView();
  const double drawing = static_cast<double>(clock.nsecsElapsed()) / 1e6 / 20;
  std::printf("%zu faces: %.2f ms a step, %.2f ms a click, %.2f ms a drawing\n", points.size(),
              step, click, drawing);
}

} // namespace
