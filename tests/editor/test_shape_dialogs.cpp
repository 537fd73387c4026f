// The thickness, size and twist dialogs: live changes with their limits, the frame refusal,
// OK, Cancel, the keys, the close box, undo and the solid list's re-seeding.
#include <gtest/gtest.h>

#include <QTest>

#include "app/undo.h"
#include "editor/shape_dialogs.h"
#include "editor/tool_windows.h"
#include "platform/basic.h"
#include "shape_fixture.h"
#include "support/notifications.h"
#include "ui/guide_line.h"
#include "view/model_view.h"

namespace {

// --- Thickness -------------------------------------------------------------------------------

TEST_F(ShapeTest, ThicknessDialogOpensOnTheSolidsThicknessAndCancelRestoresIt) {
  const int s = AddSolid(kSquare);
  form->Command2.PerformClick();
  Atsusa &d = TheAtsusa();
  EXPECT_TRUE(d.Visible());
  EXPECT_EQ(d.bar1.Value(), 30);
  EXPECT_EQ(d.Text1.Text(), QStringLiteral(" 30"));
  EXPECT_EQ(SavedThickness, 30);
  EXPECT_TRUE(GuideShows(QStringLiteral("立体の厚みを変えることができます。")));
  d.bar1.UserSetValue(80);
  for (int r = kRowFirstVertex; SolidTable(s, r) != kListEnd; r += 3)
    ASSERT_EQ(std::abs(SolidTable(s, r + 2)), 80);
  EXPECT_EQ(d.Text1.Text(), QStringLiteral(" 80"));
  d.Command2.PerformClick();
  for (int r = kRowFirstVertex; SolidTable(s, r) != kListEnd; r += 3)
    ASSERT_EQ(std::abs(SolidTable(s, r + 2)), 30);
  EXPECT_FALSE(d.Visible());
  EXPECT_EQ(SavedThickness, 0);
}

// A thickness too small for the solid's twist is raised to the least one that keeps the twisted
// front cap 4 units clear of the middle plane. For the square twisted about x its corner at
// y = 54 needs 54 sin a - t cos a to round to -4 or less: at 45 degrees first for t = 59, at 20
// degrees for t = 24.
TEST_F(ShapeTest, ThicknessIsRaisedToTheLeastThatTheTwistAllows) {
  const int s = AddSolid(kSquare);
  SolidTable(s, kRowTwistX) = 20;
  form->Command2.PerformClick();
  Atsusa &d = TheAtsusa();
  d.bar1.UserSetValue(10);
  EXPECT_EQ(AcceptedThickness, 24);
  EXPECT_EQ(d.bar1.Value(), 24);
  EXPECT_EQ(d.Text1.Text(), QStringLiteral(" 24"));
  for (int r = kRowFirstVertex; SolidTable(s, r) != kListEnd; r += 3)
    ASSERT_EQ(std::abs(SolidTable(s, r + 2)), 24);
  d.bar1.UserSetValue(90);
  EXPECT_EQ(std::abs(FrontZ(s)), 90);
  d.Command2.PerformClick(); // back to the thickness at the opening
  EXPECT_EQ(std::abs(FrontZ(s)), 30);

  // A solid that fails at its own thickness is raised as the dialog opens.
  SolidTable(s, kRowTwistX) = 45;
  form->Command2.PerformClick();
  EXPECT_EQ(std::abs(FrontZ(s)), 59);
  EXPECT_EQ(TheAtsusa().bar1.Value(), 59);
}

struct TypedCase {
  const char *name;
  const char *typed;
  int bar;
  const char *shown;
};
void PrintTo(const TypedCase &c, std::ostream *os) { *os << c.name; }

class ThicknessTyped : public ShapeTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(ThicknessTyped, TypedThicknessIsClampedIntoTheBar) {
  const TypedCase &c = GetParam();
  AddSolid(kSquare);
  form->Command2.PerformClick();
  Enter(TheAtsusa().Text1, QString::fromUtf8(c.typed));
  EXPECT_EQ(TheAtsusa().bar1.Value(), c.bar);
  EXPECT_EQ(TheAtsusa().Text1.Text(), QString::fromUtf8(c.shown));
}

INSTANTIATE_TEST_SUITE_P(Text, ThicknessTyped,
                         ::testing::Values(TypedCase{"TooThick", "150", 100, " 100"},
                                           TypedCase{"FiveCharactersCountAsZero", "12345", 5, " 5"},
                                           TypedCase{"FullWidthDigits", "３０", 30, "30"},
                                           TypedCase{"HalfRoundsToEven", "40.5", 40, " 40"},
                                           TypedCase{"NoNumber", "ab", 5, " 5"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ShapeTest, DamagedSolidGivesMessage8AndIsNotWritten) {
  const int s = AddSolid(kSquare);
  form->Command2.PerformClick();
  // A vertex further on lies on the middle plane: nothing is written, the dialog closes.
  SolidTable(s, kRowFirstVertex + 3 * 2 + 2) = 0;
  platform::DialogSeam::ScriptReply(platform::kOk);
  TheAtsusa().bar1.UserSetValue(50);
  EXPECT_EQ(BoxesWith(QStringLiteral("立体のデータが異常です！")), 1);
  EXPECT_EQ(FrontZ(s), -30);
  EXPECT_EQ(SolidTable(s, kRowFirstVertex + 3 * 1 + 2), -30);
  EXPECT_EQ(SavedThickness, 0);
  EXPECT_FALSE(TheAtsusa().Visible());
}

// A dialog whose solid is not registered writes nothing, and "no solid" is never taken for a
// failed twist check.
TEST_F(ShapeTest, DialogsOfAnUnregisteredSlotWriteNothing) {
  AddSolid(kSquare);
  form->Command4.PerformClick();
  form->Command5.PerformClick();
  for (int slot : {0, 5, 300}) {
    DialogSolid = static_cast<int16_t>(slot);
    const int16_t z = SolidTable(0, kRowFirstVertex + 2);
    SetSolidThickness(20);
    EXPECT_EQ(AcceptedThickness, 20) << slot;
    EXPECT_EQ(SolidTable(0, kRowFirstVertex + 2), z) << slot;
    Thesize().bar1.UserSetValue(Thesize().bar1.Value() + 10);
    TheHINERI().bar1.UserSetValue(TheHINERI().bar1.Value() + 10);
    for (int s : {0, 5}) {
      EXPECT_EQ(SolidTable(s, kRowSize), 0) << slot;
      EXPECT_EQ(SolidTable(s, kRowTwistX), 0) << slot;
    }
    EXPECT_EQ(LimitTwistAngle(0), -99) << slot;
  }
}

// --- Size ------------------------------------------------------------------------------------

TEST_F(ShapeTest, SizeDialogOpensOnTheSolidsSizeAndHundredPercentResetsIt) {
  const int s = AddSolid(kSquare);
  SolidTable(s, kRowSize) = 20;
  form->Command4.PerformClick();
  size &d = Thesize();
  EXPECT_EQ(d.bar1.Value(), 120);
  EXPECT_EQ(d.Text1.Text(), QStringLiteral(" 120"));
  EXPECT_EQ(SavedSizePercent, 120);
  EXPECT_TRUE(GuideShows(QStringLiteral("大きさを変えられます。")));
  d.Command3.PerformClick();
  EXPECT_EQ(SolidTable(s, kRowSize), 0);
  EXPECT_EQ(d.bar1.Value(), 100);
  d.bar1.UserSetValue(130);
  EXPECT_EQ(SolidTable(s, kRowSize), 30);
  d.Command2.PerformClick();
  EXPECT_EQ(SolidTable(s, kRowSize), 20);
  EXPECT_EQ(SavedSizePercent, 0);
}

struct SizeCase {
  const char *name;
  const std::vector<CanvasPt> *outline;
  int thickness;
  int shortEdge; // 0: as drawn; else the second corner moved to this distance from the first
  int requested;
  int result;
};
void PrintTo(const SizeCase &c, std::ostream *os) { *os << c.name; }

class SizeLimits : public ShapeTest, public ::testing::WithParamInterface<SizeCase> {};

// A size whose twisted, scaled solid reaches beyond 140 steps down by 5 %, one with an edge of its
// front cap shorter than 12 steps up; where the two rules push against each other no size passes
// and the size from before comes back.
TEST_P(SizeLimits, FailingSizesAreSteppedBack) {
  const SizeCase &c = GetParam();
  const int s = AddSolid(*c.outline);
  SetThickness(s, c.thickness);
  if (c.shortEdge != 0) {
    const int n = SolidTable(s, kRowFaceCount) - 2;
    for (int v : {1, n + 1}) // the second corner and its back twin
      SolidTable(s, kRowFirstVertex + 3 * v + 1) =
          static_cast<int16_t>(SolidTable(s, kRowFirstVertex + 1) - c.shortEdge);
  }
  form->Command4.PerformClick();
  Thesize().bar1.UserSetValue(c.requested);
  EXPECT_EQ(SolidTable(s, kRowSize) + 100, c.result);
  EXPECT_EQ(Thesize().bar1.Value(), c.result);
  EXPECT_EQ(Thesize().Text1.Text(), platform::NumText(c.result));
}

INSTANTIATE_TEST_SUITE_P(
    Size, SizeLimits,
    ::testing::Values(SizeCase{"ThickSolidAt150StepsDownTo140", &kSquare, 100, 0, 150, 140},
                      SizeCase{"ThickSolidAt145StepsDownTo140", &kSquare, 100, 0, 145, 140},
                      SizeCase{"PassingSizeStays", &kSquare, 30, 0, 150, 150},
                      SizeCase{"ShortEdgeAt50StepsUpTo75", &kSmallTriangle, 30, 0, 50, 75},
                      SizeCase{"NoSizePassesBothGivesTheOldSize", &kSmallTriangle, 100, 8, 150,
                               100}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ShapeTest, TypedSizeIsClampedIntoTheBar) {
  AddSolid(kSquare);
  form->Command4.PerformClick();
  for (auto [typed, bar] : {std::pair{"49", 50}, {"151", 150}, {"１２０", 120}}) {
    Enter(Thesize().Text1, QString::fromUtf8(typed));
    EXPECT_EQ(Thesize().bar1.Value(), bar) << typed;
  }
}

// --- Twist -----------------------------------------------------------------------------------

struct TwistCase {
  const char *name;
  const std::vector<CanvasPt> *outline;
  int thickness;
  bool vertical;
  int requested;
  int result;
};
void PrintTo(const TwistCase &c, std::ostream *os) { *os << c.name; }

class TwistLimits : public ShapeTest, public ::testing::WithParamInterface<TwistCase> {};

// The angle is stepped towards 0 to the first one whose twisted front cap keeps every corner at
// least 4 units in front of the middle plane. For the square (y from -42 to 54, x from -54 to 42)
// with depth 30: 54 sin 25 - 30 cos 25 rounds to -4, at 26 degrees to -3; 42 sin 31 - 30 cos 31
// rounds to -4, at 32 degrees to -3.
TEST_P(TwistLimits, AngleIsLimitedToTheFirstThatPasses) {
  const TwistCase &c = GetParam();
  const int s = AddSolid(*c.outline);
  SetThickness(s, c.thickness);
  form->Command5.PerformClick();
  HINERI &d = TheHINERI();
  platform::ScrollBar &bar = c.vertical ? d.bar1 : d.Bar2;
  bar.UserSetValue(c.requested);
  EXPECT_EQ(SolidTable(s, c.vertical ? kRowTwistX : kRowTwistY), c.result);
  EXPECT_EQ(SolidTable(s, c.vertical ? kRowTwistY : kRowTwistX), 0);
  EXPECT_EQ(bar.Value(), c.result);
  EXPECT_EQ((c.vertical ? d.Text1 : d.Text2).Text(), platform::NumText(c.result));
}

INSTANTIATE_TEST_SUITE_P(
    Twist, TwistLimits,
    ::testing::Values(TwistCase{"SquareUp", &kSquare, 30, true, 45, 25},
                      TwistCase{"SquareDown", &kSquare, 30, true, -45, -31},
                      TwistCase{"SquareRight", &kSquare, 30, false, 45, 31},
                      TwistCase{"SquareLeft", &kSquare, 30, false, -45, -25},
                      TwistCase{"SquarePassing", &kSquare, 30, true, 20, 20},
                      // At 29 degrees the first corner lands on the plane (54 sin 29 - 30 cos 29
                      // rounds to 0): asked for at once that gives 0, passed while stepping down
                      // from 45 (above) it only counts as not passing.
                      TwistCase{"FirstCornerOnThePlane", &kSquare, 30, true, 29, 0},
                      TwistCase{"ThinTallSolidNotEvenOneDegree", &kTallRectangle, 5, true, 45, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ShapeTest, TwistDialogButtonsAndKeys) {
  const int s = AddSolid(kSquare);
  SolidTable(s, kRowTwistX) = 10;
  SolidTable(s, kRowTwistY) = -5;
  form->Command5.PerformClick();
  HINERI &d = TheHINERI();
  EXPECT_EQ(d.bar1.Value(), 10);
  EXPECT_EQ(d.Bar2.Value(), -5);
  EXPECT_TRUE(GuideShows(QStringLiteral("立体の縦横方向に、角度をつけることができます。")));
  d.Command3.PerformClick(); // "戻す": the vertical angle only
  EXPECT_EQ(SolidTable(s, kRowTwistX), 0);
  EXPECT_EQ(SolidTable(s, kRowTwistY), -5);
  d.Bar2.UserSetValue(15);
  d.Command2.PerformClick(); // Cancel: both angles of the opening
  EXPECT_EQ(SolidTable(s, kRowTwistX), 10);
  EXPECT_EQ(SolidTable(s, kRowTwistY), -5);
  EXPECT_EQ(TwistDialogOpen, 0);

  // Any key but Y and N on a bar closes the dialog and keeps the angles as they are.
  form->Command5.PerformClick();
  d.bar1.UserSetValue(20);
  int key = platform::kKeyLeft;
  d.bar1.KeyDown(key, 0);
  EXPECT_FALSE(d.Visible());
  EXPECT_EQ(TwistDialogOpen, 0);
  EXPECT_EQ(SolidTable(s, kRowTwistX), 20);
  // N gives the angles of the opening back.
  form->Command5.PerformClick();
  d.Bar2.UserSetValue(12);
  key = 'N';
  d.Bar2.KeyDown(key, 0);
  EXPECT_EQ(SolidTable(s, kRowTwistY), -5);
}

// The dialog's changes reach its own solid only: re-seeding for another solid neither writes that
// solid's angles into the previous one nor the other way round.
TEST_F(ShapeTest, TwistDialogFollowsTheListWithoutMixingSolids) {
  const int a = AddSolid(kSquare, QStringLiteral("A"));
  const int b = AddSolid(kSquare, QStringLiteral("B"));
  SolidTable(a, kRowTwistX) = 10;
  SolidTable(b, kRowTwistY) = 20;
  SolidList().SetListIndex(0);
  form->Command5.PerformClick();
  HINERI &d = TheHINERI();
  EXPECT_EQ(DialogSolid, a);
  d.bar1.UserSetValue(15);
  SolidList().SetListIndex(1);
  EXPECT_EQ(DialogSolid, b);
  EXPECT_EQ(d.bar1.Value(), 0);
  EXPECT_EQ(d.Bar2.Value(), 20);
  EXPECT_EQ(SolidTable(a, kRowTwistX), 15);
  EXPECT_EQ(SolidTable(a, kRowTwistY), 0);
  EXPECT_EQ(SolidTable(b, kRowTwistX), 0);
  EXPECT_EQ(SolidTable(b, kRowTwistY), 20);
  EXPECT_EQ(SavedTwistY, 20);
}

TEST_F(ShapeTest, ThicknessDialogFollowsTheListRestoringThePreviousSolid) {
  const int a = AddSolid(kSquare, QStringLiteral("A"));
  const int b = AddSolid(kSquare, QStringLiteral("B"));
  SetThickness(b, 40);
  SolidList().SetListIndex(0);
  form->Command2.PerformClick();
  TheAtsusa().bar1.UserSetValue(70);
  SolidList().SetListIndex(1);
  EXPECT_EQ(std::abs(FrontZ(a)), 30);
  EXPECT_EQ(DialogSolid, b);
  EXPECT_EQ(TheAtsusa().bar1.Value(), 40);
  EXPECT_EQ(SavedThickness, 40);
}

// --- Shared behaviour ------------------------------------------------------------------------

struct DialogCase {
  const char *name;
  platform::CommandButton Form1::*opener;
  std::function<void()> change; // a change that leaves the frame
  int row;                      // the row it changes, or -1 for the thickness
  int before;
};
void PrintTo(const DialogCase &c, std::ostream *os) { *os << c.name; }

int ChangedValue(int slot, int row) {
  return row < 0 ? std::abs(SolidTable(slot, kRowFirstVertex + 2)) : SolidTable(slot, row);
}

const DialogCase kDialogCases[] = {
    {"Thickness", &Form1::Command2, [] { TheAtsusa().bar1.UserSetValue(90); }, -1, 30},
    {"Size", &Form1::Command4, [] { Thesize().bar1.UserSetValue(150); }, kRowSize, 0},
    {"Twist", &Form1::Command5, [] { TheHINERI().bar1.UserSetValue(20); }, kRowTwistX, 0},
};

class ShapeDialogs : public ShapeTest, public ::testing::WithParamInterface<DialogCase> {};

// A change that moves the model out of the model view's frame (a vertex beyond 760) comes back,
// with guide 48.
TEST_P(ShapeDialogs, ChangeOutOfTheFrameIsTakenBack) {
  const DialogCase &c = GetParam();
  const int s = AddSolid(kSquare);
  MovePart(s, 700, 700, 700);
  (form->*c.opener).PerformClick();
  c.change();
  EXPECT_EQ(ChangedValue(s, c.row), c.before);
  EXPECT_TRUE(GuideShows(QStringLiteral("立体がワクの外に出ます！！")));
  DrawModelView();
  EXPECT_EQ(OutOfFrame, 0);
}

// Opening a dialog takes the undo snapshot: undo after OK brings the value from before back.
TEST_P(ShapeDialogs, UndoAfterOkGivesTheValueBack) {
  const DialogCase &c = GetParam();
  const int s = AddSolid(kSquare);
  (form->*c.opener).PerformClick();
  MovePart(s, 0, 0, 0); // room for every change
  c.change();
  ASSERT_NE(ChangedValue(s, c.row), c.before);
  if (c.row < 0)
    TheAtsusa().Command1.PerformClick();
  if (c.row == kRowSize)
    Thesize().Command1.PerformClick();
  if (c.row == kRowTwistX)
    TheHINERI().Command1.PerformClick();
  ASSERT_NE(ChangedValue(s, c.row), c.before);
  form->Command10.PerformClick();
  EXPECT_EQ(ChangedValue(s, c.row), c.before);
}

// No solid selected: message 7, the dialog stays closed.
TEST_P(ShapeDialogs, NoSolidSelectedGivesMessage7) {
  const DialogCase &c = GetParam();
  AddSolid(kSquare);
  SolidList().SetListIndex(-1);
  platform::DialogSeam::ScriptReply(platform::kOk);
  (form->*c.opener).PerformClick();
  EXPECT_EQ(BoxesWith(QStringLiteral("立体がありません")), 1);
  EXPECT_EQ(SavedThickness + SavedSizePercent + TwistDialogOpen, 0);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, ShapeDialogs, ::testing::ValuesIn(kDialogCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The close box writes the value of the opening back, remembers the window's place and unloads it;
// the next load puts it there at its fixed size.
TEST_F(ShapeTest, CloseBoxRestoresAndTheNextLoadKeepsThePlace) {
  const int s = AddSolid(kSquare);
  form->Command4.PerformClick();
  Thesize().Move(1500, 900, 5000, 5000);
  Thesize().bar1.UserSetValue(120);
  Thesize().Unload(platform::kCloseBox);
  EXPECT_FALSE(platform::IsLoaded<size>());
  EXPECT_EQ(SolidTable(s, kRowSize), 0);
  EXPECT_EQ(SavedSizePercent, 0);
  form->Command4.PerformClick();
  EXPECT_EQ(Thesize().Left(), 1500);
  EXPECT_EQ(Thesize().Top(), 900);
  EXPECT_EQ(Thesize().Width(), size::kWidth);
  EXPECT_EQ(Thesize().Height(), size::kHeight);
}

// Enter in a dialog's field is heard: the dialog tells the value its field shows once the change
// is applied and tested (clamped, raised for the twist, taken back from beyond the frame after
// guide 48), named by its label. The field keeps the focus while its text changes under it, which
// a screen reader does not read out, so the new value was never heard.
TEST_F(ShapeTest, EnterInADialogsFieldTellsTheValueItTook) {
  const struct {
    const char *what;
    platform::CommandButton Form1::*opener;
    platform::TextBox &(*field)();
    int twistX;     // the solid's vertical twist before the dialog opens
    bool outOfRoom; // the part moved near the frame's edge
    const char *typed;
    const char *heard;
  } cases[] = {
      {"thickness", &Form1::Command2, []() -> platform::TextBox & { return TheAtsusa().Text1; }, 0,
       false, " 8", "厚み 8"},
      {"thickness clamped", &Form1::Command2,
       []() -> platform::TextBox & { return TheAtsusa().Text1; }, 0, false, "150", "厚み 100"},
      {"thickness raised for the twist", &Form1::Command2,
       []() -> platform::TextBox & { return TheAtsusa().Text1; }, 20, false, "10", "厚み 24"},
      {"thickness beyond the frame", &Form1::Command2,
       []() -> platform::TextBox & { return TheAtsusa().Text1; }, 0, true, "90",
       "立体がワクの外に出ます！！　厚み 30"},
      {"size", &Form1::Command4, []() -> platform::TextBox & { return Thesize().Text1; }, 0, false,
       " 120", "大きさ 120"},
      {"size in full-width digits", &Form1::Command4,
       []() -> platform::TextBox & { return Thesize().Text1; }, 0, false, "８０", "大きさ 80"},
      {"vertical angle", &Form1::Command5,
       []() -> platform::TextBox & { return TheHINERI().Text1; }, 0, false, "-20", "縦の角度 -20"},
      {"horizontal angle clamped and kept clear of the middle plane", &Form1::Command5,
       []() -> platform::TextBox & { return TheHINERI().Text2; }, 0, false, "60", "横の角度 31"},
  };
  const int s = AddSolid(kSquare);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    HideToolWindows();
    SetThickness(s, 30);
    SolidTable(s, kRowSize) = 0;
    SolidTable(s, kRowTwistX) = static_cast<int16_t>(c.twistX);
    SolidTable(s, kRowTwistY) = 0;
    MovePart(s, c.outOfRoom ? 700 : 0, c.outOfRoom ? 700 : 0, c.outOfRoom ? 700 : 0);
    (form->*c.opener).PerformClick();
    platform::TextBox &field = c.field();
    field.SetFocus();
    ASSERT_TRUE(QTest::qWaitFor([] { return !GuideTextWaits(); }, 5000)); // the opening's guide
    const testsupport::Notification before =
        testsupport::ShownNotification(field.Owner()->Window());
    Enter(field, QString::fromUtf8(c.typed));
    const testsupport::Notification told = testsupport::ShownNotification(field.Owner()->Window());
    EXPECT_NE(told.object, before.object) << "Enter is heard";
    EXPECT_EQ(told.text.toStdString(), c.heard);
    EXPECT_TRUE(told.text.endsWith(QStringLiteral(" ") + field.Text().trimmed()))
        << "what is heard is what the field shows: " << field.Text().toStdString();
  }
}

TEST_F(ShapeTest, HideToolWindowsClosesTheDialogsWithoutWritingBack) {
  const int s = AddSolid(kSquare);
  form->Command4.PerformClick();
  Thesize().bar1.UserSetValue(120);
  form->Command2.PerformClick();
  TheAtsusa().bar1.UserSetValue(40);
  HideToolWindows();
  EXPECT_FALSE(Thesize().Visible());
  EXPECT_FALSE(TheAtsusa().Visible());
  EXPECT_EQ(SavedSizePercent + SavedThickness, 0);
  EXPECT_EQ(SolidTable(s, kRowSize), 20);
  EXPECT_EQ(std::abs(FrontZ(s)), 40);
}

} // namespace
