// The print-size dialog's box as the user types into it: a click into the box empties it to a
// single blank, so the number typed is the whole entry, and Enter or ＯＫ takes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "core/settings.h"
#include "core/shared_state.h"
#include "nets/net_state.h"
#include "nets/part_net.h"
#include "nets/pr_size.h"
#include "nets/tmenu.h"
#include "platform/basic.h"
#include "platform/dialogs.h"
#include "print_fixture.h"
#include "support/notifications.h"

namespace {

// Types the text into the widget key by key, each key carrying its character as an input method
// hands over full-width digits.
void TypeInto(QWidget *box, const QString &text) {
  for (QChar ch : text)
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// In the shown dialog, clicks into the box, types the text and clicks ＯＫ without Enter.
void TypeAndClickOk(const QString &text) {
  Pr_Size &d = ThePr_Size();
  ASSERT_TRUE(QTest::qWaitForWindowActive(d.Window()));
  QWidget *box = d.Text1.Widget();
  ASSERT_NE(box, nullptr);
  QTest::mouseClick(box, Qt::LeftButton);
  ASSERT_EQ(d.Text1.Text(), QStringLiteral(" "));
  TypeInto(box, text);
  ASSERT_EQ(d.Text1.Text(), QStringLiteral(" ") + text);
  QTest::mouseClick(d.Command1.Widget(), Qt::LeftButton);
}

class PrintSizeTyping : public testing::Test {
protected:
  void SetUp() override { printfix::Reset(); }
  void TearDown() override { printfix::TearDown(); }
};

TEST_F(PrintSizeTyping, AClickIntoTheBoxThenTyping150Gives150) {
  CommonNetScale = 2.0;
  PresetPrintSize();
  Pr_Size &d = ThePr_Size();
  ASSERT_EQ(d.Text1.Text(), QStringLiteral(" 200"));
  d.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(d.Window()));
  EXPECT_EQ(d.Text1.Text(), QStringLiteral(" 200")) << "opening the dialog keeps the preset";
  QWidget *box = d.Text1.Widget();
  ASSERT_NE(box, nullptr);
  QTest::mouseClick(box, Qt::LeftButton);
  EXPECT_EQ(d.Text1.Text(), QStringLiteral(" "));
  QTest::keyClicks(box, QStringLiteral("150"));
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(d.Pbar.Value(), 150);
  EXPECT_EQ(d.Text1.Text(), QStringLiteral(" 150"));
  EXPECT_EQ(qobject_cast<QLineEdit *>(box)->text(), QStringLiteral(" 150"));
  // Tab to the bar and back into the box empties it again.
  QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(QApplication::focusWidget(), d.Pbar.Widget());
  QTest::keyClick(d.Pbar.Widget(), Qt::Key_Tab);
  EXPECT_EQ(d.Text1.Text(), QStringLiteral(" "));
  d.Hide();
}

// Shown modal, the dialog gives the keyboard to its bar, not to the box, which would empty on
// taking the focus: the preset stays, and the arrow keys move the bar at once.
TEST_F(PrintSizeTyping, ShownModalTheBarHasTheFocusAndThePresetStays) {
  PrSizeResult = 1; // a caller that only wants the scale
  CommonNetScale = 2.0;
  PresetPrintSize();
  Pr_Size &d = ThePr_Size();
  bool barFocused = false;
  QString shown;
  platform::DialogSeam::ScriptModal([&](platform::Form &) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.Window()));
    barFocused = QApplication::focusWidget() == d.Pbar.Widget();
    shown = d.Text1.Text();
    if (QWidget *focused = QApplication::focusWidget())
      QTest::keyClick(focused, Qt::Key_Left);
    QTest::mouseClick(d.Command1.Widget(), Qt::LeftButton);
  });
  d.Show(1);
  EXPECT_TRUE(barFocused);
  EXPECT_EQ(shown, QStringLiteral(" 200"));
  EXPECT_LT(d.Pbar.Value(), 200) << "the arrow key moved the bar";
  EXPECT_EQ(d.Text1.Text(), platform::NumText(d.Pbar.Value()));
  EXPECT_DOUBLE_EQ(CommonNetScale, d.Pbar.Value() / 100.0);
  d.Unload();
}

// The scale a caller gets when the number is typed and ＯＫ clicked without Enter is the one the
// rules of Enter give.
TEST_F(PrintSizeTyping, OkWithoutEnterTakesTheTypedScale) {
  const struct {
    const char *typed;
    double scale;
    const char *shown;
  } cases[] = {
      {"150", 1.5, " 150"}, {"１２０", 1.2, " 120"}, // full-width digits
      {"30", 1.0, " 100"},                           // below 50 is taken as 100
      {"500", 2.0, " 200"},                          // above the bar's maximum gives the maximum
      {"", 2.0, " "}, // a box left blank shows no number: the bar holds
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.typed);
    PrSizeResult = 1; // a caller that only wants the scale
    CommonNetScale = 2.0;
    PresetPrintSize(); // the bar from 100 to 200, at 200
    Pr_Size &d = ThePr_Size();
    d.Show();
    TypeAndClickOk(QString::fromUtf8(c.typed));
    EXPECT_FALSE(d.Visible());
    EXPECT_EQ(PrSizeResult, 0);
    EXPECT_DOUBLE_EQ(CommonNetScale, c.scale);
    EXPECT_EQ(d.Text1.Text(), QString::fromUtf8(c.shown));
    EXPECT_EQ(d.Pbar.Value(), static_cast<int>(c.scale * 100));
    d.Unload(); // each row opens the dialog afresh
  }
}

// The print job prints its nets at the typed scale, not at the bar's preset.
TEST_F(PrintSizeTyping, TheNetsPrintAtTheScaleTypedBeforeOk) {
  partfix::AddPart(0, 1, printfix::kCube, 20, QStringLiteral("さいころ"));
  PaperSavingOff = 1;
  int preset = 0, typed = 0;
  platform::DialogSeam::ScriptModal([&](platform::Form &) {
    Pr_Size &d = ThePr_Size();
    preset = d.Pbar.Value();
    typed = TypedPrintScale(QStringLiteral("200"), d.Pbar.Min(), d.Pbar.Max());
    TypeAndClickOk(QStringLiteral("200"));
  });
  platform::DialogSeam::ScriptReply(platform::kOk); // " 1枚印刷します。"
  PrintAllNets();
  ASSERT_NE(typed, preset) << "the bar's range leaves room to type a scale of its own";
  EXPECT_DOUBLE_EQ(CommonNetScale, typed / 100.0);
  EXPECT_FLOAT_EQ(NetScale, static_cast<float>(typed / 100.0)) << "the net is drawn at it";
  EXPECT_EQ(printfix::RecordedPages().size(), 1u);
}

// Enter in the box is heard with the value the dialog took, named by the box's label: the box
// keeps the focus while its text changes under it, which a screen reader does not read out. A
// value beyond the bar's range is heard as the end of the range the dialog made of it.
TEST_F(PrintSizeTyping, EnterInTheBoxIsHeardWithTheValueTaken) {
  const struct {
    const char *typed;
    const char *heard;
  } cases[] = {{"150", "展開図の大きさ(最大推奨） 150"},
               {"300", "展開図の大きさ(最大推奨） 200"},
               {"50", "展開図の大きさ(最大推奨） 100"}};
  CommonNetScale = 2.0;
  PresetPrintSize();
  Pr_Size &d = ThePr_Size();
  d.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(d.Window()));
  for (const auto &c : cases) {
    SCOPED_TRACE(c.typed);
    QWidget *box = d.Text1.Widget();
    ASSERT_NE(box, nullptr);
    d.Pbar.SetFocus();
    QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_EQ(d.Text1.Text(), QStringLiteral(" "));
    const testsupport::Notification before = testsupport::ShownNotification(d.Window());
    QTest::keyClicks(box, QString::fromUtf8(c.typed));
    QTest::keyClick(box, Qt::Key_Return);
    const testsupport::Notification after = testsupport::ShownNotification(d.Window());
    EXPECT_NE(after.object, before.object) << "Enter is heard";
    EXPECT_EQ(after.text.toStdString(), c.heard);
    EXPECT_EQ(QApplication::focusWidget(), box);
  }
  d.Hide();
}

} // namespace
