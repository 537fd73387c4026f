// The ready-made shapes run end to end: a new outline, the points clicked into the canvas with
// the user's mouse moves dropped, the closing question with the mouse free again, the name
// dialog, and the solid in its slot.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <set>

#include "editor/ready_made_shapes.h"
#include "platform/input.h"
#include "test_canvas_fixture.h"

namespace {

const QString kMakeSolid = QStringLiteral("立体にしますか？");

class HelperShapeTest : public EditorTest {
protected:
  void SetUp() override {
    EditorTest::SetUp();
    form->Show();
    // What the program looks like when the closing question is asked.
    platform::DialogSeam::SetObserver([this](const platform::ShownBox &box) {
      if (box.prompt != kMakeSolid)
        return;
      ++questions;
      hookedAtQuestion = platform::MouseMovesHooked();
      guideAtQuestion = GuideLabel();
    });
    form->Picture4.MouseMove = [this](int, int, float x, float y) {
      if (x == kUserMove.x() && y == kUserMove.y())
        ++userMoves;
    };
  }
  void TearDown() override {
    platform::DialogSeam::SetObserver(nullptr);
    RemoveMouseHook();
    platform::ClearEscapeLatch(); // the Escape a test pressed is not left for the next one
    UnloadMainWindow();
    EditorTest::TearDown();
  }

  // Answers the closing question with Yes and the name dialog with `name`, then runs the shape.
  void Run(int16_t code, const QString &name = QStringLiteral("Shape")) {
    platform::DialogSeam::ScriptReply(platform::kYes);
    AnswerNameDialog(name);
    DrawHelperShape(code);
  }
  // A move of the user's mouse over the canvas, delivered when the run first lets events in.
  void PostUserMove() {
    QWidget *w = form->Picture4.Widget();
    const QPoint p = kUserMove + QPoint(2, 2); // the canvas's border
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseMove, p, w->mapToGlobal(p),
                                                   Qt::NoButton, Qt::NoButton, Qt::NoModifier));
  }
  void PostEscape() {
    QCoreApplication::postEvent(form->Picture4.Widget(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  }
  // The front cap of the solid in `slot` as canvas points.
  static std::set<std::pair<int, int>> FrontCap(int slot) {
    std::set<std::pair<int, int>> pts;
    const int n = SolidTable(slot, kRowFaceCount) - 2;
    for (int k = 0; k < n; ++k)
      pts.insert({SolidTable(slot, kRowFirstVertex + 3 * k) + 120,
                  120 - SolidTable(slot, kRowFirstVertex + 3 * k + 1)});
    return pts;
  }

  static inline const QPoint kUserMove{33, 77};
  int questions = 0;
  bool hookedAtQuestion = true;
  QString guideAtQuestion;
  int userMoves = 0;
};

TEST_F(HelperShapeTest, CircleIsClickedClosedAndNamed) {
  PostUserMove();
  Run(kHelperCircle, QStringLiteral("Circle"));

  ASSERT_EQ(SolidList().ListCount(), 1);
  EXPECT_EQ(SolidList().List(0), QStringLiteral("Circle"));
  const int slot = SolidList().ItemData(0);
  EXPECT_EQ(SolidTable(slot, kRowFaceCount), 14) << "12 sides and the two caps";
  EXPECT_EQ(SolidTable(slot, kRowVertexCapacity), 26);
  std::set<std::pair<int, int>> expected;
  for (const QPoint &p : HelperShapePoints(kHelperCircle))
    expected.insert({p.x(), p.y()});
  EXPECT_EQ(FrontCap(slot), expected);
  EXPECT_EQ(SolidTable(slot, kRowFirstVertex + 2), -30) << "the front cap at z = -depth";

  EXPECT_EQ(questions, 1);
  EXPECT_FALSE(hookedAtQuestion) << "the mouse is the user's again for the closing question";
  EXPECT_TRUE(guideAtQuestion.contains(kMakeSolid));
  EXPECT_EQ(userMoves, 0) << "the user's move during the clicks was dropped";
  EXPECT_EQ(MouseHookHandle, 0);
  EXPECT_FALSE(platform::MouseMovesHooked());
  EXPECT_EQ(FineMoveMode, 0);
  EXPECT_EQ(EditState, 0);
  EXPECT_EQ(ModelChanged, 1);
}

TEST_F(HelperShapeTest, EscapeDuringTheClicksFreesTheMouseAndTheClicksGoOn) {
  PostEscape();
  PostUserMove();
  Run(kHelperCircle);
  EXPECT_EQ(userMoves, 1) << "after Escape the user's move reaches the canvas";
  ASSERT_EQ(SolidList().ListCount(), 1);
  EXPECT_EQ(SolidTable(SolidList().ItemData(0), kRowFaceCount), 14);
}

// Every shape goes through the outline editor's rules: too short edges and a nearly straight
// third corner are refused, and the outline closes on what was accepted.
TEST_F(HelperShapeTest, EachShapeEndsAsTheOutlineRulesGive) {
  struct Case {
    platform::CommandButton *button;
    int corners;
    const char *why;
  } cases[] = {
      {&form->Command6, 12, "every point"},
      {&form->Command9, 6, "edges of 10 units: only the even-numbered points"},
      {&form->Command14, 4, "every point"},
      {&form->Command16, 11, "every point"},
      {&form->Command17, 10, "its third point makes a nearly straight corner"},
  };
  for (const Case &c : cases) {
    const std::string caption = c.button->Caption().toStdString();
    ResetModelStore();
    platform::DialogSeam::ScriptReply(platform::kYes);
    AnswerNameDialog(QStringLiteral("Shape"));
    c.button->PerformClick();
    ASSERT_EQ(SolidList().ListCount(), 1) << caption;
    EXPECT_EQ(SolidTable(SolidList().ItemData(0), kRowFaceCount) - 2, c.corners)
        << caption << ": " << c.why;
  }
}

TEST_F(HelperShapeTest, NothingWhileDrawingOrWithAFullList) {
  NewShape();
  ClickAt(114, 50);
  DrawHelperShape(kHelperSquare);
  EXPECT_EQ(Outline().size(), 1u) << "an outline in progress is left alone";
  EXPECT_EQ(MouseHookHandle, 0);

  EditState = 0;
  for (int i = 0; i < 127; ++i)
    SolidList().AddItem(QStringLiteral("s"));
  platform::DialogSeam::ScriptReply(platform::kOk);
  DrawHelperShape(kHelperSquare);
  EXPECT_EQ(BoxesWith(QStringLiteral("これ以上は登録できません")), 1);
  EXPECT_EQ(EditState, 0);
}

TEST_F(HelperShapeTest, AnsweringNoKeepsTheOutlineOpen) {
  platform::DialogSeam::ScriptReply(platform::kNo);
  DrawHelperShape(kHelperSquare);
  EXPECT_EQ(EditState, 1);
  EXPECT_EQ(Outline().size(), 4u);
  EXPECT_EQ(SolidList().ListCount(), 0);
  EXPECT_EQ(FineMoveMode, 0) << "grid snapping is back for the user's own clicks";
  EXPECT_EQ(MouseHookHandle, 0);
}

} // namespace
