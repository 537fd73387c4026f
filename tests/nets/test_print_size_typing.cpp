// The print-size dialog's box as the user types into it: a click into the box empties it to a
// single blank, so the number typed is the whole entry and Enter takes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "core/shared_state.h"
#include "nets/part_net.h"
#include "nets/pr_size.h"
#include "print_fixture.h"

namespace {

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

} // namespace
