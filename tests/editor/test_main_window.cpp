// The main window's frame (size, layout, menus) and its new-shape command; screenshots of the
// window while drawing and after naming.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <QWidget>

#include "editor/atsusa.h"
#include "editor/tool_windows.h"
#include "support/grab.h"
#include "test_canvas_fixture.h"
#include "view/small_buttons.h"

namespace {

// The tests here run on the fixture's `form`, the live main window, and check its fixed size,
// control positions, button captions, menus and the new-shape command. They first compare the
// window's geometry and captions with expected values, then drive drawing through the fixture's
// click and move helpers. Message boxes and modal dialogs are answered by DialogSeam, so a reply
// has to be scripted before the call that opens the box. Two of the tests unload the window
// themselves, and one of those builds it again and points `form` at the new one.
TEST_F(EditorTest, WindowSnapsBackToItsSize) {
  EXPECT_EQ(form->Caption(), QStringLiteral("KIREVO Professional"));
  // Both sizes differ from the fixed ones, so the check shows the resize handler putting them
  // back; the position is left as moved, hence Left stays 100.
  form->Move(100, 200, 5000, 9000);
  form->Form_Resize();
  EXPECT_EQ(form->Width(), Form1::kWidth);
  EXPECT_EQ(form->Height(), Form1::kHeight);
  EXPECT_EQ(form->Left(), 100);
}

TEST_F(EditorTest, ControlsSitWhereTheLayoutPutsThem) {
  struct {
    platform::Control *control;
    int left, top, width, height;
  } cases[] = {{&form->Picture4, 2430, 329, 3375, 3390}, {&form->olist, 1530, 239, 855, 3480},
               {&form->Label1, 1515, 3825, 4290, 1320},  {&form->Command1, 240, 2584, 975, 597},
               {&form->Command13, 3720, 5272, 975, 836}, {&form->OBJSITA, 480, 986, 495, 255}};
  for (const auto &c : cases) {
    EXPECT_EQ(c.control->Left(), c.left);
    EXPECT_EQ(c.control->Top(), c.top);
    EXPECT_EQ(c.control->Width(), c.width);
    EXPECT_EQ(c.control->Height(), c.height);
  }
  EXPECT_EQ(form->Command1.Caption(), QStringLiteral("新規作成(何か作ろう)"));
  // Positions and sizes above are in twips, but the inner scale is not: at 15 twips to a pixel
  // 3375 is 225, and the drawing area is four less.
  EXPECT_EQ(form->Picture4.ScaleWidth(), 221);
}

TEST_F(EditorTest, EveryButtonCaptionFitsItsButtonAndTheAngleButtonsShowArrows) {
  // The window built afresh under the program's own font, as the program starts.
  const QFont before = QApplication::font();
  QApplication::setFont(QFont(QStringLiteral("IPAGothic"), 9));
  UnloadMainWindow();
  // The fixture's pointer referred to the window just unloaded, so it must be set again before
  // anything below uses it.
  form = &TheForm1();
  form->Show();
  int buttons = 0, shrunk = 0;
  for (platform::Control *c : form->Controls()) {
    auto *b = dynamic_cast<platform::CommandButton *>(c);
    // The cast gives null for controls of other kinds; skipping them keeps the count below to
    // command buttons.
    if (!b)
      continue;
    ++buttons;
    SCOPED_TRACE(b->Caption().toStdString());
    auto *shown = qobject_cast<QPushButton *>(b->Widget());
    ASSERT_NE(shown, nullptr);
    // The four angle buttons share one tool tip, while the other picture buttons use their own
    // caption as the tip.
    const bool arrow =
        b == &form->OBJHIDARI || b == &form->OBJUE || b == &form->PBJMIGI || b == &form->OBJSITA;
    // The ready-made shape buttons show their shapes, the print button a printer.
    const bool picture = arrow || b == &form->Command6 || b == &form->Command9 ||
                         b == &form->Command14 || b == &form->Command16 || b == &form->Command17 ||
                         b == &form->me3;
    EXPECT_EQ(b->HasPicture(), picture);
    if (picture) {
      EXPECT_FALSE(shown->icon().isNull());
      EXPECT_EQ(b->ToolTipText(), arrow ? QStringLiteral("アングル変更") : b->Caption());
      // The arrow stays inside its button.
      EXPECT_LE(shown->iconSize().width(), shown->width());
      EXPECT_LE(shown->iconSize().height(), shown->height());
      continue;
    }
    // The caption as the button shows it, at the font it shows it with, inside the part of the
    // button no neighbour covers, less the caption's one-pixel margin.
    QRect room = shown->rect();
    // CaptionRoom and Width are in twips and the widget's rectangle in pixels, so the narrower
    // room is converted before it is used.
    if (b->CaptionRoom() < b->Width())
      room.setWidth(platform::TwipsToPixels(b->CaptionRoom()));
    room.adjust(1, 1, -1, -1);
    const QRect needed = QFontMetrics(shown->font())
                             .boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, b->Caption());
    EXPECT_LE(needed.width(), room.width());
    EXPECT_LE(needed.height(), room.height());
    // A size above zero marks a caption with a font size of its own; the others are measured at
    // the application's 9 points.
    if (b->FontSize() > 0) {
      ++shrunk;
      EXPECT_GE(shown->font().pointSizeF(), kSmallestCaptionPoints)
          << "never below the legible floor";
      EXPECT_EQ(b->ToolTipText(), b->Caption()) << "a shrunk caption is a tool tip, whole";
      // It is the largest half-point size that fits.
      const double larger = b->FontSize() + 0.5;
      // A caption at 8 points must not fit at 8.5. One at 8.5 has 9, the ordinary size, as its
      // next step, and is not tried again.
      if (larger < 9) {
        EXPECT_FALSE(platform::CommandButton::CaptionFits(b->Caption(), b->CaptionRoom(),
                                                          b->Height(), larger))
            << larger;
      }
    }
  }
  // Picture buttons are counted too, so adding or removing any command button on the window
  // changes this number.
  EXPECT_EQ(buttons, 23);
  // The ready-made shape buttons overlap their right-hand neighbours: a caption stops there.
  EXPECT_EQ(form->Command6.CaptionRoom(), form->Command9.Left() - form->Command6.Left());
  EXPECT_EQ(form->Command16.CaptionRoom(), form->Command17.Left() - form->Command16.Left());
  EXPECT_EQ(form->Command14.CaptionRoom(), form->Command14.Width());
  EXPECT_GE(shrunk, 5) << "the long captions of the narrow buttons were made smaller";
  // The font belongs to the whole application, so later tests would measure with it if it were not
  // put back.
  QApplication::setFont(before);
}

TEST_F(EditorTest, MenusCarryTheirCaptionsAndShortcuts) {
  struct {
    platform::Menu *item;
    const char *caption;
    const char *shortcut;
    platform::Menu *parent;
  } cases[] = {
      {&form->model_save, "モデルの保存(&S)", "Ctrl+S", &form->file},
      {&form->TEX_SAVE, "模様リストの保存", "", &form->sonohoka},
      {&form->DATA_CLR2, "新規モデル作成", "Ctrl+N", &form->file},
      {&form->obj_kill, "消す(&D)", "Del", &form->edit},
      {&form->obj_rename, "名前を変える", "Ctrl+R", &form->edit},
      {&form->obj_ten, "展開図を見る(&D)", "F2", &form->makemode},
      {&form->mo_menu2022, "模様をつける(&T)", "Ctrl+T", &form->makemode},
      {&form->help3, "ご利用動画(ネット接続が必要)", "", &form->help},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(c.item->Caption(), QString::fromUtf8(c.caption));
    EXPECT_EQ(c.item->Shortcut(), QString::fromUtf8(c.shortcut));
    EXPECT_EQ(c.item->Parent(), c.parent);
  }
  // The table covers a selection of entries; the two sizes also catch an item gained or lost
  // elsewhere in these menus.
  EXPECT_EQ(form->file.Items().size(), 8u);
  EXPECT_EQ(form->sonohoka.Items().size(), 11u);
}

TEST_F(EditorTest, NewShapeCommand) {
  NewShape();
  ClickAll(kTriangle);
  // Queued before the command, because the question is asked and answered inside the NewShape
  // call.
  platform::DialogSeam::ScriptReply(platform::kNo);
  NewShape(); // while drawing: asks, and No keeps the outline
  EXPECT_EQ(BoxesWith(QStringLiteral("作るのをやめますか？")), 1);
  EXPECT_EQ(EditState, 1);
  EXPECT_EQ(Outline().size(), 3u);
  platform::DialogSeam::ScriptReply(platform::kYes);
  NewShape();
  // Yes only abandons the outline: the state goes to 0 and no new drawing starts until the command
  // is given again.
  EXPECT_EQ(EditState, 0);
  EXPECT_TRUE(GuideShows(QStringLiteral("作業を中止しました。")));

  // With 127 entries in the list the command reports that no more can be registered and does not
  // enter drawing.
  for (int i = 0; i < 127; ++i)
    SolidList().AddItem(QStringLiteral("s"));
  platform::DialogSeam::ScriptReply(platform::kOk);
  NewShape();
  EXPECT_EQ(EditState, 0);
  EXPECT_EQ(BoxesWith(QStringLiteral("これ以上は登録できません")), 1);
}

TEST_F(EditorTest, ScreenshotsWhileDrawingAndAfterNaming) {
  form->ConnectViews(); // the real renderer and model window
  form->Show();
  NewShape();
  ClickAll({{66, 50}, {162, 50}, {178, 130}, {98, 178}});
  // The pointer moves without a click, so the outline is still open when the window is grabbed.
  Move(34, 114);
  Move(50, 114);
  const QString drawing =
      testsupport::GrabToPng(form->Window(), QStringLiteral("main_window_drawing"));
  EXPECT_FALSE(drawing.isEmpty());

  platform::DialogSeam::ScriptReply(platform::kYes);
  QString dialog;
  // This runs while the name dialog is open. The picture is taken before the name is typed, and
  // key 13, Enter, then confirms it.
  platform::DialogSeam::ScriptModal([&dialog](platform::Form &f) {
    dialog = testsupport::GrabToPng(f.Window(), QStringLiteral("name_dialog"));
    TheMOJIIN().Text1.SetText(QStringLiteral("Box"));
    int key = 13;
    TheMOJIIN().Text1_KeyPress(key);
  });
  // Pressing on the first corner again closes the outline, which brings the question and then the
  // name dialog; both answers must already be waiting.
  Down(66, 50);
  EXPECT_FALSE(dialog.isEmpty());
  ASSERT_EQ(SolidList().ListCount(), 1);
  const QString named = testsupport::GrabToPng(form->Window(), QStringLiteral("main_window_named"));
  EXPECT_FALSE(named.isEmpty());
  UnloadMainWindow(); // its widgets go with the window, before the application ends
}

} // namespace
