// The cross-section window: the model window's menu item shows it, and its close box, sent to
// the real window as a window manager sends it, turns the section off with the item's tick.
#include <gtest/gtest.h>

#include <QWidget>

#include "core/app_state.h"
#include "core/shared_state.h"
#include "ui/guide_line.h"
#include "view/model_window.h"
#include "view/section_window.h"
#include "view_fixtures.h"

namespace {
using viewtest::ViewTest;

class SectionWindowTest : public ViewTest {};

TEST_F(SectionWindowTest, TheCloseBoxTurnsTheSectionAndTheTickOff) {
  GuideEnabled = 1;
  Model &m = TheModel();
  m.CT.PerformClick();
  ASSERT_EQ(SectionOn, 1);
  ASSERT_TRUE(m.CT.Checked());
  ASSERT_TRUE(TheCT().Visible());
  ASSERT_NE(TheCT().Window(), nullptr);
  TheCT().Window()->close();
  EXPECT_FALSE(platform::IsLoaded<CT>());
  EXPECT_EQ(SectionOn, 0);
  EXPECT_FALSE(m.CT.Checked()) << "the menu item says the section is off";
  EXPECT_EQ(GuideLabel(), QString());
  // The item then shows the section again at once.
  m.CT.PerformClick();
  EXPECT_EQ(SectionOn, 1);
  EXPECT_TRUE(m.CT.Checked());
  EXPECT_TRUE(TheCT().Visible());
  m.CT.PerformClick();
  EXPECT_FALSE(TheCT().Visible());
  TheCT().Unload();
  GuideEnabled = 0;
}

} // namespace
