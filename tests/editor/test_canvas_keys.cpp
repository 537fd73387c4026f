// The canvas by keys, pressed on the focused canvas's widget as the user presses them: the clicks
// each key makes, for drawing an outline, fine deformation and picking faces of the preview; the
// keys it leaves to the main window's key handler; the cursor it shows and the words it gives.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "editor/canvas_keys.h"
#include "editor/fine_deform.h"
#include "editor/preview.h"
#include "editor/ready_made_shapes.h"
#include "patterns/pattern_windows.h"
#include "platform/input.h"
#include "shape_fixture.h"
#include "support/notifications.h"
#include "ui/guide_line.h"
#include "view/model_window.h"

namespace {

using platform::DialogSeam;

struct Press {
  Qt::Key key;
  int times = 1;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
using Keys = std::vector<Press>;

const Press kEnter{Qt::Key_Return};
const Press kMenuKey{Qt::Key_Menu};
const Press kShiftF10{Qt::Key_F10, 1, Qt::ShiftModifier};
Press ToLeft(int n = 1) { return {Qt::Key_Left, n}; }
Press ToRight(int n = 1) { return {Qt::Key_Right, n}; }
Press ToUp(int n = 1) { return {Qt::Key_Up, n}; }
Press ToDown(int n = 1) { return {Qt::Key_Down, n}; }

std::string Show(const Keys &keys) {
  std::string s;
  for (const Press &p : keys)
    s += QKeySequence(int(p.modifiers) | p.key).toString().toStdString() + "x" +
         std::to_string(p.times) + " ";
  return s;
}

class CanvasKeysTest : public ShapeTest {
protected:
  void SetUp() override {
    ShapeTest::SetUp();
    form->Show();
    Prepare();
  }
  void TearDown() override {
    HidePatternWindows();
    form->Hide();
    ShapeTest::TearDown();
  }
  // What each case of a table starts from: the cursor at home and the keyboard on the canvas.
  virtual void Prepare() {
    SetCanvasCursor({});
    FocusCanvas();
  }
  // A fresh start for each case of a table, the main window staying on the screen.
  void Fresh() {
    HidePatternWindows();
    ShapeTest::TearDown();
    ShapeTest::SetUp();
    Prepare();
  }
  // The keyboard on the canvas, with the model window shown behind the main window or hidden.
  void FocusCanvas(bool modelWindow = false) {
    if (modelWindow)
      ShowModelWindow();
    else
      HideModelWindow();
    // The window system's activation at once, where a window that took it and went may have
    // left it with none.
    QApplication::setActiveWindow(form->Window());
    form->Picture4.SetFocus();
    platform::DoEvents();
    ASSERT_TRUE(form->Picture4.Widget()->hasFocus());
    ASSERT_TRUE(form->Picture4.HasFocus());
    ShowCanvasCursor();
  }
  // The keys pressed where the canvas's widget is, or on another control's.
  void Type(const Keys &keys, platform::Control *on = nullptr) {
    QWidget *w = (on ? on : &form->Picture4)->Widget();
    ASSERT_NE(w, nullptr);
    for (const Press &p : keys)
      for (int i = 0; i < p.times; ++i)
        QTest::keyClick(w, p.key, p.modifiers);
  }
  static QString Heard() { return CanvasCursorText(); }
  // What the main window told a screen reader after the notification `before` (null: all it
  // keeps), once the guide text left standing has been heard.
  std::vector<QString> ToldSince(const QObject *before) const {
    EXPECT_TRUE(QTest::qWaitFor([] { return !GuideTextWaits(); }, 5000));
    return testsupport::NotificationsSince(form->Window(), const_cast<QObject *>(before));
  }
  // The description a screen reader reads of the canvas.
  QString Described() const {
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(form->Picture4.Widget());
    return a ? a->text(QAccessible::Description) : QString();
  }
};

// ---- drawing

// From the home point (114, 114): the corners of a 96-pixel square and the way back.
const Keys kToFirstCorner = {ToLeft(3), ToUp(3)};              // (66, 66)
const Keys kSquareByKeys = {kEnter,     ToDown(6), kEnter,     // (66, 162)
                            ToRight(6), kEnter,                // (162, 162)
                            ToUp(6),    kEnter,    ToLeft(6)}; // (162, 66), then over (66, 66)
const Keys kThreeCorners = {ToLeft(3), ToUp(3), kEnter, ToDown(6), kEnter, ToRight(6), kEnter};

Keys Then(Keys a, const Keys &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(CanvasKeysTest, DrawingKeysClickAtTheCursor) {
  using Points = std::vector<std::pair<int, int>>;
  const struct {
    const char *what;
    Keys keys;
    std::vector<int> replies; // the questions' answers, in turn
    int editState;
    Points outline;
    QString guide; // a piece of the guide line afterwards
    QString heard; // a piece of what the cursor's words say afterwards
  } cases[] = {
      {"Enter on the empty canvas starts a shape",
       {kEnter},
       {},
       1,
       {},
       "面を作れます",
       "置いた点 0"},
      {"Space places the first point at the cursor",
       {kEnter, {Qt::Key_Space}},
       {},
       1,
       {{114, 114}},
       "場所を決めました",
       "座標 0, 0、始点、置いた点 1"},
      {"the arrows move one grid step",
       Then({kEnter}, {ToLeft(3), ToUp(3), kEnter, ToDown(6), kEnter}),
       {},
       1,
       {{66, 66}, {66, 162}},
       "線を引きました",
       "座標 -48, -48、点 2、置いた点 2"},
      {"the cursor stops at the last grid point",
       {kEnter, ToLeft(7)},
       {},
       1,
       {},
       "",
       "これ以上動けません。座標 -96, 0、置いた点 0"},
      {"a second press on the last point is too short",
       {kEnter, kEnter, kEnter},
       {},
       1,
       {{114, 114}},
       "同じ所でクリックしたか、線が短すぎます",
       "始点、置いた点 1"},
      {"a straight corner at the first point takes the last point back",
       {kEnter, ToLeft(2), ToUp(4), kEnter, ToRight(4), kEnter, ToDown(6), kEnter, ToLeft(8),
        ToUp(6), kEnter, ToRight(4), kEnter},
       {},
       1,
       {{82, 50}, {146, 50}, {146, 146}},
       "線を長くする、角度を変えるなどで",
       "始点、置いた点 3"},
      {"an edge across another is refused",
       Then({kEnter}, {ToLeft(3), ToUp(3), kEnter, ToRight(6), ToDown(6), kEnter, ToUp(6), kEnter,
                       ToLeft(6), ToDown(6), kEnter}),
       {},
       1,
       {{66, 66}, {162, 162}, {162, 66}},
       "線が重なっています",
       "置いた点 3"},
      {"the context-menu key asks to stop; No takes back the last point",
       Then(Then({kEnter}, kThreeCorners), {kMenuKey}),
       {platform::kNo},
       1,
       {{66, 66}, {66, 162}},
       "つづけてどうぞ。",
       "置いた点 2"},
      {"Shift+F10 asks to stop; Yes drops the outline",
       Then(Then({kEnter}, kThreeCorners), {kShiftF10}),
       {platform::kYes},
       0,
       {},
       "作業を中止しました。",
       ""},
      {"closing on the first point answered No goes on drawing",
       Then({kEnter}, Then(kToFirstCorner, Then(kSquareByKeys, {kEnter}))),
       {platform::kNo},
       1,
       {{66, 66}, {66, 162}, {162, 162}, {162, 66}},
       "",
       "始点、置いた点 4"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    SCOPED_TRACE(Show(c.keys));
    Fresh();
    for (int r : c.replies)
      DialogSeam::ScriptReply(r);
    Type(c.keys);
    EXPECT_EQ(EditState, c.editState);
    if (c.editState == 1) {
      EXPECT_EQ(Outline(), c.outline);
    }
    EXPECT_TRUE(c.guide.isEmpty() || GuideShows(c.guide)) << GuideLabel().toStdString();
    EXPECT_TRUE(Heard().contains(c.heard)) << Heard().toStdString();
    EXPECT_EQ(Described(), Heard());
    EXPECT_EQ(SolidList().ListCount(), 0);
  }
}

TEST_F(CanvasKeysTest, ASquareDrawnClosedAndNamedByKeys) {
  Type({kEnter});
  Type(kToFirstCorner);
  Type(kSquareByKeys);
  EXPECT_TRUE(Heard().contains(QStringLiteral("始点、置いた点 4"))) << Heard().toStdString();
  DialogSeam::ScriptReply(platform::kYes);
  AnswerNameDialog(QStringLiteral("Box"));
  Type({kEnter});
  EXPECT_EQ(EditState, 0);
  ASSERT_EQ(SolidList().ListCount(), 1);
  EXPECT_EQ(SolidList().List(0), QStringLiteral("Box"));
  EXPECT_EQ(BoxesWith(QStringLiteral("立体にしますか？")), 1);
}

TEST_F(CanvasKeysTest, EnterWhileThePrismWaitsForItsNameReopensTheDialog) {
  Type({kEnter});
  Type(kToFirstCorner);
  Type(kSquareByKeys);
  DialogSeam::ScriptReply(platform::kYes);
  DialogSeam::ScriptModal([](platform::Form &f) { f.Unload(platform::kCloseBox); });
  Type({kEnter});
  ASSERT_EQ(EditState, 3);
  FocusCanvas();
  AnswerNameDialog(QStringLiteral("Later"));
  Type({{Qt::Key_Space}});
  EXPECT_EQ(EditState, 0);
  ASSERT_EQ(SolidList().ListCount(), 1);
  EXPECT_EQ(SolidList().List(0), QStringLiteral("Later"));
}

// The canvas events a key makes, in their order.
TEST_F(CanvasKeysTest, KeysMakeTheEventsOfAClickOrAMoveAtTheCursor) {
  std::vector<std::string> events;
  platform::PictureBox &canvas = form->Picture4;
  auto down = canvas.MouseDown, move = canvas.MouseMove, up = canvas.MouseUp;
  auto click = canvas.Click;
  auto at = [](int b, float x, float y) {
    return std::to_string(b) + " " + std::to_string(int(x)) + "," + std::to_string(int(y));
  };
  canvas.MouseDown = [&](int b, int s, float x, float y) {
    events.push_back("down " + at(b, x, y));
    down(b, s, x, y);
  };
  canvas.MouseMove = [&](int b, int s, float x, float y) {
    events.push_back("move " + at(b, x, y));
    move(b, s, x, y);
  };
  canvas.MouseUp = [&](int b, int s, float x, float y) {
    events.push_back("up " + at(b, x, y));
    up(b, s, x, y);
  };
  canvas.Click = [&] {
    events.push_back("click");
    click();
  };
  const struct {
    const char *what;
    Keys keys;
    std::vector<int> replies;
    std::vector<std::string> events;
  } cases[] = {
      {"Enter", {kEnter}, {}, {"down 1 114,114", "up 1 114,114", "click"}},
      {"Space", {{Qt::Key_Space}}, {}, {"down 1 114,114", "up 1 114,114", "click"}},
      {"the context-menu key", {kMenuKey}, {}, {"down 2 114,114", "up 2 114,114", "click"}},
      {"Shift+F10", {kShiftF10}, {}, {"down 2 114,114", "up 2 114,114", "click"}},
      {"an arrow", {ToLeft()}, {}, {"move 0 98,114"}},
      {"a press that asks a question makes no release and no click",
       {kEnter, kEnter, kMenuKey},
       {platform::kCancel},
       {"down 1 114,114", "up 1 114,114", "click", "down 1 114,114", "up 1 114,114", "click",
        "down 2 114,114"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    SetCanvasCursor({});
    EditState = 0;
    DrawStep = 0;
    for (int r : c.replies)
      DialogSeam::ScriptReply(r);
    events.clear();
    Type(c.keys);
    EXPECT_EQ(events, c.events);
  }
  canvas.MouseDown = down;
  canvas.MouseMove = move;
  canvas.MouseUp = up;
  canvas.Click = click;
}

// An arrow from a cursor off the grid (left there by fine movement or a carried corner) goes to
// the next grid point the key points at, not one beyond it; across the key's axis the cursor
// takes the nearest grid point. The label's -8 is canvas 106, between the points 98 and 114.
TEST_F(CanvasKeysTest, AnArrowFromOffTheGridGoesToTheNearestGridPointThatWay) {
  const struct {
    const char *what;
    int fineMove;
    CursorPoint from;
    Press key;
    CursorPoint to;
  } cases[] = {
      {"from -8, Right goes to 0", 0, {106, 114}, ToRight(), {114, 114}},
      {"from -8, Left goes to -16", 0, {106, 114}, ToLeft(), {98, 114}},
      {"from 8, Up goes to 16", 0, {114, 106}, ToUp(), {114, 98}},
      {"from 8, Down goes to 0", 0, {114, 106}, ToDown(), {114, 114}},
      {"on the grid, one whole step", 0, {114, 114}, ToRight(), {130, 114}},
      {"the other axis to its nearest point", 0, {106, 110}, ToRight(), {114, 114}},
      {"the fine grid alike", 1, {116, 114}, ToLeft(), {114, 114}},
      {"the fine grid, the other way", 1, {116, 114}, ToRight(), {118, 114}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    FineMoveMode = static_cast<int16_t>(c.fineMove);
    SetCanvasCursor(c.from);
    Type({c.key});
    EXPECT_EQ(CanvasCursor(), c.to) << CanvasCursor().x << ", " << CanvasCursor().y;
  }
  FineMoveMode = 0;
}

// ---- fine deformation

class FineKeysTest : public CanvasKeysTest {
protected:
  void Prepare() override {
    slot = AddSolid(kSquare);
    form->Command7.PerformClick();
    ASSERT_EQ(FineDeformMode, 1);
    CanvasKeysTest::Prepare();
  }
  std::pair<int, int> StoredXy(int vertex) const {
    const int r = kRowFirstVertex + 3 * (vertex - 1);
    return {SolidTable(slot, r), SolidTable(slot, r + 1)};
  }
  int slot = 0;
};

TEST_F(FineKeysTest, KeysPickUpCarryAndPutBackACorner) {
  const std::vector<CanvasPt> corners = FrontCapCorners();
  ASSERT_GE(corners.size(), 4u); // the closing copy of the first one may follow
  const auto start = StoredXy(1);
  const auto twinStart = StoredXy(5);
  const Press v{Qt::Key_V}, shiftV{Qt::Key_V, 1, Qt::ShiftModifier}, escape{Qt::Key_Escape};
  const struct {
    const char *what;
    Keys keys;
    int cornerAt;              // the corner mark the cursor stands on (-1: not checked)
    int carried;               // DraggedVertexPair[0]
    int fineDeform;            // FineDeformMode
    std::pair<int, int> moved; // what corner 1 moved by, stored units
    QString guide, heard;
  } cases[] = {
      {"V steps to the first corner mark", {v}, 0, 0, 1, {0, 0}, "", "、頂点 1"},
      {"V again to the next, Shift+V back round the first",
       {v, v, shiftV, shiftV},
       3,
       0,
       1,
       {0, 0},
       "",
       "、頂点 4"},
      {"Enter on a corner picks it up and takes the first move as the reference",
       {v, kEnter},
       0,
       1,
       1,
       {0, 0},
       "",
       "頂点 1 を移動中"},
      {"the first arrow after the pick-up moves it",
       {v, kEnter, ToRight()},
       -1,
       1,
       1,
       {4, 0},
       "座標は(",
       "頂点 1 を移動中"},
      {"each arrow is one drag step", {v, kEnter, ToRight(2), ToUp()}, -1, 1, 1, {8, 4}, "", ""},
      {"Enter puts it down where it is", {v, kEnter, ToRight(), kEnter}, -1, 0, 1, {4, 0}, "", ""},
      {"Escape puts it back where it was picked up",
       {v, kEnter, ToRight(3), ToDown(2), escape},
       0,
       0,
       1,
       {0, 0},
       "",
       "元の位置に戻しました。"},
      {"Enter beside every corner carries nothing", {kEnter, ToRight()}, -1, 0, 1, {0, 0}, "", ""},
      {"the context-menu key ends fine deformation",
       {kMenuKey},
       -1,
       0,
       0,
       {0, 0},
       "変形をおわりました。",
       ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Type(c.keys);
    if (c.cornerAt >= 0) {
      const CanvasPt at = FrontCapCorners().at(static_cast<size_t>(c.cornerAt));
      EXPECT_EQ(CanvasCursor(), (CursorPoint{at.x, at.y}));
    }
    EXPECT_EQ(DraggedVertexPair[0], c.carried);
    EXPECT_EQ(FineDeformMode, c.fineDeform);
    const auto now = StoredXy(1), twin = StoredXy(5);
    EXPECT_EQ(now.first - start.first, c.moved.first);
    EXPECT_EQ(now.second - start.second, c.moved.second);
    EXPECT_EQ(twin.first - twinStart.first, c.moved.first) << "the back twin moves with it";
    EXPECT_TRUE(c.guide.isEmpty() || GuideShows(c.guide)) << GuideLabel().toStdString();
    EXPECT_TRUE(Heard().contains(c.heard)) << Heard().toStdString();
  }
}

// A right click in fine deformation ends the mode at its press; its release, over the face that a
// left release picked while the mode was on, offers no colour dialog and leaves guide 19 standing
// (the release found the mode off and opened the colour dialog). The next right click there, with
// the mode off, offers it. By the mouse and by both keys of a right click.
TEST_F(FineKeysTest, TheRightClickThatEndsFineDeformationOffersNoColourDialog) {
  const struct {
    const char *what;
    std::optional<Press> key; // none: the mouse
  } cases[] = {
      {"the mouse", std::nullopt}, {"the context-menu key", kMenuKey}, {"Shift+F10", kShiftF10}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    // The middle of the front cap, away from every corner mark.
    const std::vector<CanvasPt> corners = FrontCapCorners();
    ASSERT_GE(corners.size(), 4u);
    const CursorPoint middle{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    const auto click = [&](bool right) {
      if (c.key) {
        SetCanvasCursor(middle);
        Type({right ? *c.key : kEnter});
        return;
      }
      const int button = right ? platform::kRightButton : platform::kLeftButton;
      form->Picture4.DeliverMouse(0, button, 0, middle.x, middle.y);
      form->Picture4.DeliverMouse(2, button, 0, middle.x, middle.y);
    };
    DialogSeam::Reset();
    const auto colourDialogs = [] {
      const auto &shown = DialogSeam::Shown();
      return std::count_if(shown.begin(), shown.end(),
                           [](const platform::ShownBox &b) { return b.kind == "colour"; });
    };
    click(false);
    ASSERT_EQ(FineDeformMode, 1);
    ASSERT_EQ(DraggedVertexPair[0], 0) << "no corner is carried";
    const int face = PickPreviewFace(middle.x, middle.y, 3);
    ASSERT_GE(face, 0);
    ASSERT_EQ(PreviewSelectedFace, face) << "the left release picked the face";
    click(true);
    EXPECT_EQ(FineDeformMode, 0);
    EXPECT_EQ(colourDialogs(), 0);
    EXPECT_EQ(DialogSeam::Unanswered(), 0);
    EXPECT_TRUE(GuideShows(QStringLiteral("変形をおわりました。"))) << GuideLabel().toStdString();
    // With the mode off, a right click on the picked face asks for its colour.
    DialogSeam::ScriptColour(-1);
    DialogSeam::ScriptReply(platform::kNo);
    click(true);
    EXPECT_EQ(colourDialogs(), 1);
  }
}

TEST_F(FineKeysTest, TheCarriedCornerIsHeardWhereItStands) {
  Type({{Qt::Key_V}, kEnter, ToRight()});
  const auto [x, y] = StoredXy(5);
  EXPECT_EQ(Heard(), QStringLiteral("頂点 1 を移動中、座標 %1, %2").arg(x + 6).arg(y - 6));
}

// The small triangle in fine deformation, the cursor stepped by V to its corner at model (-54, 70):
// carried 4 units towards the corner (-70, 70), its corner products fall to 384, below 500, and
// the step is taken back with the refusal's guide text.
class RefusedStepTest : public CanvasKeysTest {
protected:
  void Prepare() override {
    slot = AddSolid(kSmallTriangle);
    form->Command7.PerformClick();
    FocusCanvas();
    for (int i = 0; i < 3 && vertex == 0; ++i) {
      Type({{Qt::Key_V}});
      const QString heard = Heard();
      const int k = heard.mid(heard.lastIndexOf(QStringLiteral("頂点 ")) + 3).toInt();
      if (k > 0 && Stored(k) == std::pair<int, int>{-54, 70})
        vertex = k;
    }
    ASSERT_NE(vertex, 0) << "V reached the corner (-54, 70)";
    at = CanvasCursor();
  }
  std::pair<int, int> Stored(int v) const {
    const int r = kRowFirstVertex + 3 * (v - 1);
    return {SolidTable(slot, r), SolidTable(slot, r + 1)};
  }
  int slot = 0, vertex = 0;
  CursorPoint at;
};

TEST_F(RefusedStepTest, ARefusedStepIsHeardWhereTheCornerStayed) {
  Type({kEnter, ToLeft()});
  EXPECT_EQ(Stored(vertex), (std::pair<int, int>{-54, 70})) << "the corner stayed";
  EXPECT_EQ(CanvasCursor(), at) << "the cursor went back to the corner";
  EXPECT_TRUE(GuideShows(QStringLiteral("短い辺や線がある？"))) << GuideLabel().toStdString();
  EXPECT_EQ(Heard(), QStringLiteral("頂点 %1 を移動中、座標 -48, 64").arg(vertex));
}

// Each key on a carried corner is heard once, in one notification, with the corner where it is
// stored in the coordinate label's numbers: the label's advice with the pick-up only, a refused
// step with its refusal and the place the corner stayed (the cursor back on the corner, so that
// the next arrow starts there), and the drop at the corner's place, not at the cursor's.
TEST_F(RefusedStepTest, EachKeyOnACarriedCornerIsHeardOnceWhereTheCornerIs) {
  const auto told = [this](int x, int y) {
    return QStringLiteral("座標 %1, %2").arg(x + 6).arg(y - 6);
  };
  const QString carried = QStringLiteral("頂点 %1 を移動中、").arg(vertex);
  const struct {
    const char *what;
    Press key;
    int cursorDx;   // where the cursor stands after the key, from the corner's mark
    bool moved;     // the corner left (-54, 70)
    QString before; // what is told before the corner's place
    QString after;  // what is told after it
  } steps[] = {
      {"the pick-up", kEnter, 0, false, carried,
       QStringLiteral("　取り消しは黒い undo ボタンをクリック")},
      {"a refused step", ToLeft(), 0, false,
       QStringLiteral("短い辺や線がある？ 「大きく」マウスを動かせば変形できるときもあります。　") +
           carried,
       QString()},
      {"a step taken", ToRight(), 4, true, carried, QString()},
      {"the drop", kEnter, 4, true, QStringLiteral("頂点 %1 を置きました、").arg(vertex),
       QString()},
  };
  ToldSince(nullptr);
  for (const auto &step : steps) {
    SCOPED_TRACE(step.what);
    const QObject *before = testsupport::ShownNotification(form->Window()).object;
    Type({step.key});
    EXPECT_EQ(CanvasCursor(), (CursorPoint{at.x + step.cursorDx, at.y}));
    const auto [x, y] = Stored(vertex);
    EXPECT_EQ(x != -54 || y != 70, step.moved) << x << ", " << y;
    std::vector<std::string> heard;
    for (const QString &h : ToldSince(before))
      heard.push_back(h.toStdString());
    EXPECT_EQ(heard,
              std::vector<std::string>{(step.before + told(x, y) + step.after).toStdString()});
  }
}

// ---- picking

TEST_F(CanvasKeysTest, PickingKeysWorkOnTheFaceUnderTheCursor) {
  const Press f{Qt::Key_F};
  const struct {
    const char *what;
    Keys keys;
    std::vector<int> replies;
    bool picked;       // the face under the cursor is the picked one; otherwise none is
    bool patterns;     // the pattern tools are up
    int colourDialogs; // colour dialogs shown
    QString heard;
  } cases[] = {
      {"F steps to a face without picking it", {f}, {}, false, false, 0, "面"},
      {"Enter picks the face under the cursor", {f, kEnter}, {}, true, false, 0, "（選択中）"},
      {"a second Enter on it opens the pattern tools", {f, kEnter, kEnter}, {}, true, true, 0, ""},
      {"the context-menu key on a face opens its colour dialog",
       {f, kMenuKey},
       {platform::kNo},
       true,
       false,
       1,
       ""},
      {"a right click beside the solid picks nothing",
       {ToLeft(6), ToUp(6), kMenuKey},
       {},
       false,
       false,
       0,
       "面なし"},
      {"Enter beside the solid takes the pick away",
       {f, kEnter, ToLeft(6), ToUp(6), kEnter},
       {},
       false,
       false,
       0,
       "面なし"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    AddSolid(kSquare);
    PreviewSelectedFace = -1;
    LastPreviewFace = -1;
    ShowSelectedSolid();
    FocusCanvas();
    DialogSeam::ScriptColour(-1);
    for (int r : c.replies)
      DialogSeam::ScriptReply(r);
    const size_t shownBefore = DialogSeam::Shown().size();
    Type(c.keys);
    const CursorPoint at = CanvasCursor();
    const int under = PickPreviewFace(at.x, at.y, 3);
    EXPECT_EQ(PreviewSelectedFace, c.picked ? under : -1);
    if (c.picked) {
      EXPECT_GE(under, 0);
    }
    EXPECT_EQ(PatternWindowShown(), c.patterns);
    int colours = 0;
    for (size_t i = shownBefore; i < DialogSeam::Shown().size(); ++i)
      colours += DialogSeam::Shown()[i].kind == "colour";
    EXPECT_EQ(colours, c.colourDialogs);
    EXPECT_TRUE(Heard().contains(c.heard)) << Heard().toStdString();
  }
}

TEST_F(CanvasKeysTest, FStepsThroughEveryFaceTheCursorCanPickAndShiftFBack) {
  AddSolid(kSquare);
  FocusCanvas();
  std::vector<int> forward;
  for (int i = 0; i < 12; ++i) {
    Type({{Qt::Key_F}});
    const CursorPoint at = CanvasCursor();
    forward.push_back(PickPreviewFace(at.x, at.y, 3));
  }
  const std::set<int> faces(forward.begin(), forward.end());
  EXPECT_FALSE(faces.count(-1));
  EXPECT_GE(faces.size(), 3u) << "a turned square prism shows its front and two sides";
  const size_t n = faces.size();
  for (size_t i = 0; i + n < forward.size(); ++i)
    EXPECT_EQ(forward[i], forward[i + n]) << "round the faces in one order";
  Type({{Qt::Key_F, 1, Qt::ShiftModifier}});
  const CursorPoint at = CanvasCursor();
  EXPECT_EQ(PickPreviewFace(at.x, at.y, 3), forward[forward.size() - 2]);
}

TEST_F(CanvasKeysTest, NothingToStepToIsHeard) {
  Type({{Qt::Key_F}});
  EXPECT_EQ(CanvasCursor(), CursorPoint{});
  EXPECT_EQ(Heard(), QStringLiteral("選べる面がありません。座標 0, 0"));
  Type({{Qt::Key_V}});
  EXPECT_EQ(Heard(), QStringLiteral("選べる頂点がありません。座標 0, 0"));
}

// ---- the keys left to the window's key handler

TEST_F(CanvasKeysTest, OtherKeysGoOnToTheWindowsKeyHandler) {
  AddSolid(kSquare);
  const struct {
    const char *what;
    Keys keys;
    bool onButton; // pressed on the button 新規作成 in place of the canvas
    int turnX, turnY;
    bool modelWindowActive;
    CursorPoint cursor;
  } cases[] = {
      {"Ctrl+Left turns the preview",
       {{Qt::Key_Left, 1, Qt::ControlModifier}},
       false,
       0,
       -10,
       false,
       {}},
      {"Ctrl+Right", {{Qt::Key_Right, 1, Qt::ControlModifier}}, false, 0, 10, false, {}},
      {"Ctrl+Up", {{Qt::Key_Up, 1, Qt::ControlModifier}}, false, 10, 0, false, {}},
      {"Ctrl+Down", {{Qt::Key_Down, 1, Qt::ControlModifier}}, false, -10, 0, false, {}},
      {"Shift+Left", {{Qt::Key_Left, 1, Qt::ShiftModifier}}, false, 0, -10, false, {}},
      {"Shift+Right gives the model window the focus",
       {{Qt::Key_Right, 1, Qt::ShiftModifier}},
       false,
       0,
       0,
       true,
       {}},
      {"Escape with no corner carried turns by 20 degrees",
       {{Qt::Key_Escape}},
       false,
       0,
       -20,
       false,
       {}},
      {"a plain arrow moves the cursor and turns nothing",
       {ToLeft()},
       false,
       0,
       0,
       false,
       {98, 114}},
      {"Left on another control turns the preview", {ToLeft()}, true, 0, -10, false, {}},
      {"F on another control steps nothing", {{Qt::Key_F}}, true, 0, 0, false, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    FocusCanvas(true);
    if (c.onButton)
      form->Command1.SetFocus();
    SetCanvasCursor({});
    PreviewAngleX = PreviewAngleY = 100;
    InstallMouseHook();
    Type(c.keys, c.onButton ? &form->Command1 : nullptr);
    EXPECT_EQ(PreviewAngleX - 100, c.turnX);
    EXPECT_EQ(PreviewAngleY - 100, c.turnY);
    EXPECT_EQ(TheModel().Active(), c.modelWindowActive);
    EXPECT_EQ(CanvasCursor(), c.cursor);
    EXPECT_EQ(EditState, 0);
  }
  RemoveMouseHook();
  FocusCanvas();
}

// The mouse's user keeps the arrows turning the preview after a click on the canvas: the click
// leaves the keyboard off the canvas, as it was before the canvas became a stop.
TEST_F(CanvasKeysTest, AClickOnTheCanvasLeavesTheArrowsToTheWindow) {
  AddSolid(kSquare);
  FocusCanvas();
  form->Command1.SetFocus();
  platform::DoEvents();
  QTest::mouseClick(form->Picture4.Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 20));
  ASSERT_FALSE(form->Picture4.Widget()->hasFocus());
  QWidget *keyboard = QApplication::focusWidget();
  ASSERT_NE(keyboard, nullptr);
  PreviewAngleY = 100;
  QTest::keyClick(keyboard, Qt::Key_Left);
  EXPECT_EQ(PreviewAngleY, 90);
  EXPECT_EQ(CanvasCursor(), CursorPoint{});
}

TEST_F(CanvasKeysTest, EscapeCarryingACornerIsTheCanvasAlone) {
  AddSolid(kSquare);
  form->Command7.PerformClick();
  FocusCanvas();
  Type({{Qt::Key_V}, kEnter});
  PreviewAngleY = 0;
  InstallMouseHook();
  Type({{Qt::Key_Escape}});
  EXPECT_EQ(PreviewAngleY, 0);
  EXPECT_NE(MouseHookHandle, 0) << "the window's handler never saw the key";
  RemoveMouseHook();
  EXPECT_EQ(DraggedVertexPair[0], 0);
}

TEST_F(CanvasKeysTest, HomeTurnsToTheFrontAsADoubleClickAndCtrlHomeAsTheButton) {
  AddSolid(kSquare);
  FocusCanvas();
  const struct {
    const char *what;
    Press key;
    bool facePicked;
    bool front;
    const char *heard; // the preview's angle the listener is told the key left
  } cases[] = {
      {"Home with no face picked", {Qt::Key_Home}, false, true, "プレビューの角度 0, 0, 0度。"},
      {"Home with a face picked does nothing",
       {Qt::Key_Home},
       true,
       false,
       "プレビューの角度 30, 40, 0度。"},
      {"Ctrl+Home with a face picked",
       {Qt::Key_Home, 1, Qt::ControlModifier},
       true,
       true,
       "プレビューの角度 0, 0, 0度。"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    PreviewAngleX = 30;
    PreviewAngleY = 40;
    PreviewAngleZ = 0;
    PreviewSelectedFace = c.facePicked ? 0 : -1;
    Type({c.key});
    EXPECT_EQ(PreviewAngleX == 0 && PreviewAngleY == 0, c.front)
        << PreviewAngleX << " " << PreviewAngleY;
    EXPECT_TRUE(Heard().startsWith(QString::fromUtf8(c.heard))) << Heard().toStdString();
    EXPECT_TRUE(Described().startsWith(QString::fromUtf8(c.heard))) << Described().toStdString();
  }
}

// ---- what is shown and heard

TEST_F(CanvasKeysTest, TheCursorIsShownOverThePictureOnlyWhileTheCanvasHasTheKeyboard) {
  QWidget *w = form->Picture4.Widget();
  const QImage picture = form->Picture4.ImageCopy();
  const QImage focused = w->grab().toImage();
  form->Command1.SetFocus();
  platform::DoEvents();
  ASSERT_FALSE(form->Picture4.HasFocus());
  const QImage unfocused = w->grab().toImage();
  EXPECT_EQ(form->Picture4.ImageCopy(), picture) << "the cursor is never drawn into the picture";
  // The ring 6 pixels from the cursor's point (inside the 2-pixel border) is drawn in the axis
  // colour only while the canvas has the keyboard.
  const int bx = 114 + 2 + 6, by = 114 + 2;
  const QRgb red = qRgb(255, 0, 0);
  EXPECT_EQ(focused.pixel(bx, by) & 0xFFFFFF, red & 0xFFFFFF);
  EXPECT_NE(unfocused.pixel(bx, by) & 0xFFFFFF, red & 0xFFFFFF);
  EXPECT_EQ(unfocused.pixel(bx, by), QImage(picture).pixel(bx - 2, by - 2));
}

// The square seen straight from the front (Ctrl+Home): its front cap lies under the home point,
// and a side shows beside it once the preview turns.
TEST_F(CanvasKeysTest, TheWordsNameTheFaceUnderTheCursor) {
  AddSolid(kSquare);
  FocusCanvas();
  const Press front{Qt::Key_Home, 1, Qt::ControlModifier};
  const struct {
    const char *what;
    Keys keys;
    QString heard;
  } cases[] = {
      {"the front cap", {front}, "座標 0, 0、前の面"},
      {"the picked front cap", {front, kEnter}, "座標 0, 0、前の面（選択中）"},
      {"beside the solid", {front, ToLeft(6), ToUp(6)}, "座標 -96, 96、面なし"},
      {"a side after a turn",
       {front, {Qt::Key_Right, 3, Qt::ControlModifier}, ToLeft(3)},
       "座標 -48, 0、側面 1"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    SetCanvasCursor({});
    PreviewSelectedFace = LastPreviewFace = -1;
    Type(c.keys);
    EXPECT_TRUE(Heard().endsWith(c.heard)) << Heard().toStdString();
  }
}

TEST_F(CanvasKeysTest, TheCanvasIsANamedStopWhoseDescriptionIsTheCursorsWords) {
  QAccessibleInterface *a = QAccessible::queryAccessibleInterface(form->Picture4.Widget());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("形を描くキャンバス"));
  EXPECT_TRUE(a->state().focusable);
  EXPECT_TRUE(a->state().focused);
  EXPECT_EQ(a->text(QAccessible::Description), QStringLiteral("座標 0, 0"));
  Type({ToRight(2), ToUp()});
  EXPECT_EQ(a->text(QAccessible::Description), QStringLiteral("座標 32, 16"));
}

} // namespace
