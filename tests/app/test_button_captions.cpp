// What the buttons of every window show once the program has started: a caption drawn at a
// legible size and whole inside its button (under the button's picture where it has one), or a
// picture, with the caption as its tool tip.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <string>

#include "app/genre_dialog.h"
#include "app/library.h"
#include "app/startup.h"
#include "app/touroku.h"
#include "editor/atsusa.h"
#include "editor/form1.h"
#include "editor/hineri.h"
#include "editor/name_dialog.h"
#include "editor/size_dialog.h"
#include "nets/confwin.h"
#include "nets/pr_size.h"
#include "nets/ten1.h"
#include "nets/tmenu.h"
#include "patterns/tablet.h"
#include "patterns/texwin.h"
#include "platform/forms.h"
#include "platform/program_end.h"
#include "scratch_installation.h"
#include "view/anime.h"
#include "view/model_window.h"
#include "view/view_state.h"

namespace {

class ButtonCaptionsTest : public ::testing::Test {
protected:
  void SetUp() override {
    install.Make(QStringLiteral("ButtonCaptions"), {"moyou", "temp"}, 1024, 768);
    platform::ProgramEndHandler() = [](int) {};
    before = QApplication::font();
    // The program's own font, as it starts.
    QApplication::setFont(QFont(QStringLiteral("IPAGothic"), 9));
  }
  void TearDown() override {
    QApplication::setFont(before);
    install.Restore();
  }
  apptest::ScratchInstallation install;
  QFont before;
};

// The button's caption label and picture label (the one holding a pixmap), if shown.
struct Shown {
  const QLabel *caption = nullptr, *picture = nullptr;
};
Shown LabelsOf(const QPushButton &button) {
  Shown s;
  for (const QLabel *l : button.findChildren<const QLabel *>(Qt::FindDirectChildrenOnly)) {
    if (l->isHidden())
      continue;
    if (!l->pixmap().isNull())
      s.picture = l;
    else if (!l->text().isEmpty())
      s.caption = l;
  }
  return s;
}

// Checks one button as the user sees it.
void CheckButton(const platform::CommandButton &b) {
  auto *w = qobject_cast<const QPushButton *>(b.Widget());
  ASSERT_NE(w, nullptr);
  const Shown shown = LabelsOf(*w);
  const bool captionDrawn = shown.caption != nullptr;
  EXPECT_EQ(captionDrawn, b.CaptionShown() && !b.Caption().isEmpty());
  if (!captionDrawn) {
    // A picture stands for the caption, which the tool tip gives (a picture button that has no
    // caption has nothing to give).
    EXPECT_TRUE(b.HasPicture());
    EXPECT_TRUE(!w->icon().isNull() || shown.picture);
    if (!b.Caption().isEmpty()) {
      EXPECT_EQ(w->toolTip(), b.Caption());
    }
    EXPECT_LE(w->iconSize().width(), w->width());
    EXPECT_LE(w->iconSize().height(), w->height());
    return;
  }
  // The caption, at a legible size, whole inside its label less the label's margins.
  // Below 7 points Japanese text cannot be read.
  EXPECT_GE(shown.caption->font().pointSizeF(), 7);
  const QRect room = shown.caption->contentsRect();
  const QRect needed =
      QFontMetrics(shown.caption->font())
          .boundingRect(room, shown.caption->alignment() | Qt::TextWordWrap, shown.caption->text());
  EXPECT_TRUE(room.contains(needed)) << "needs " << needed.width() << " x " << needed.height()
                                     << ", has " << room.width() << " x " << room.height();
  EXPECT_TRUE(w->rect().contains(shown.caption->geometry()));
  if (b.CaptionShown() && b.HasPicture()) {
    // The picture above the caption, inside the button, clear of the caption's text.
    ASSERT_NE(shown.picture, nullptr);
    const QSize side = shown.picture->pixmap().deviceIndependentSize().toSize();
    EXPECT_EQ(side, b.PictureSize());
    EXPECT_GE(side.height(), 8) << "a picture too small to make out";
    QRect picture(QPoint(0, 0), side);
    picture.moveCenter(shown.picture->geometry().center());
    EXPECT_TRUE(w->rect().contains(picture));
    EXPECT_LE(picture.bottom(), shown.caption->geometry().top() + needed.top());
  }
}

TEST_F(ButtonCaptionsTest, EveryButtonShowsALegibleCaptionOrAPictureWithItsToolTip) {
  ASSERT_TRUE(Main(QString()));
  const struct {
    const char *window;
    std::function<platform::Form &()> open;
  } windows[] = {
      {"main window", []() -> platform::Form & { return TheForm1(); }},
      {"model window",
       []() -> platform::Form & {
         Model &m = TheModel();
         m.Show();
         return m;
       }},
      {"model window after a join",
       []() -> platform::Form & {
         // A join that waits for its partner and is cancelled restores the join button, which
         // leaves it without its caption.
         Model &m = TheModel();
         JoinState = 99;
         m.Command6.PerformClick();
         EXPECT_EQ(m.Command6.Caption(), QString());
         EXPECT_EQ(m.Command6.ToolTipText(), QStringLiteral("立体をつなぐ")) << "still told";
         return m;
       }},
      {"library", []() -> platform::Form & { return TheVIEW(); }},
      {"painting tool", []() -> platform::Form & { return TheTablet(); }},
      {"pattern menu", []() -> platform::Form & { return TheTexWin(); }},
      {"thickness", []() -> platform::Form & { return TheAtsusa(); }},
      {"size", []() -> platform::Form & { return Thesize(); }},
      {"twist", []() -> platform::Form & { return TheHINERI(); }},
      {"name",
       []() -> platform::Form & {
         TheMOJIIN().Command1.SetCaption(QStringLiteral("ＯＫ")); // as its opener gives it
         return TheMOJIIN();
       }},
      {"net window", []() -> platform::Form & { return Theten1(); }},
      {"settings", []() -> platform::Form & { return TheCONFWIN(); }},
      {"paper size", []() -> platform::Form & { return platform::The<Pr_Size>(); }},
      {"print menu", []() -> platform::Form & { return TheTMENU(); }},
      {"model record", []() -> platform::Form & { return Thetouroku(); }},
      {"genre", []() -> platform::Form & { return TheGenre(); }},
      {"animation", []() -> platform::Form & { return TheANIME(); }},
  };
  for (const auto &w : windows) {
    SCOPED_TRACE(w.window);
    platform::Form &form = w.open();
    form.Show();
    platform::DoEvents();
    int buttons = 0;
    for (platform::Control *c : form.Controls()) {
      auto *b = dynamic_cast<platform::CommandButton *>(c);
      if (!b)
        continue;
      ++buttons;
      SCOPED_TRACE(b->Caption().isEmpty() ? b->ToolTipText().toStdString()
                                          : b->Caption().toStdString());
      CheckButton(*b);
    }
    EXPECT_GT(buttons, 0);
    // The next tests start without the windows opened here (the model window is looked at twice).
    if (&form != &TheForm1() && w.window != std::string("model window"))
      form.Unload();
  }
}

} // namespace
