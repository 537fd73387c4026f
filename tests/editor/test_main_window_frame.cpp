// The main window's frame: minimising hides the tool windows and the restore that follows
// shows them once; a click on the window's background; its keys; HideToolWindows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>

#include "core/app_state.h"
#include "editor/atsusa.h"
#include "editor/hineri.h"
#include "editor/ready_made_shapes.h"
#include "editor/size_dialog.h"
#include "editor/tool_windows.h"
#include "nets/ten1.h"
#include "patterns/texwin.h"
#include "patterns/ttest.h"
#include "platform/input.h"
#include "test_canvas_fixture.h"
#include "view/model_window.h"

namespace {

class FrameTest : public EditorTest {
protected:
  void TearDown() override {
    form->SetWindowState(platform::kNormal);
    for (platform::Form *f : std::initializer_list<platform::Form *>{
             platform::Holder<Atsusa>().Peek(), platform::Holder<HINERI>().Peek(),
             platform::Holder<size>().Peek(), platform::Holder<TexWin>().Peek(),
             platform::Holder<ttest>().Peek(), platform::Holder<ten1>().Peek()})
      if (f && f->Loaded())
        f->Unload();
    UnloadModelWindow();
    SavedThickness = SavedSizePercent = TwistDialogOpen = 0;
    RemoveMouseHook();
    EditorTest::TearDown();
  }
  static bool Shown(platform::Form &f) { return f.Visible(); }
};

TEST_F(FrameTest, RestoreShowsWhatMinimisingHidOnce) {
  TheModel().Show();
  TheAtsusa().Show();
  SavedThickness = 30; // the thickness dialog is open
  TheHINERI().Show();  // its open mark goes while the main window is minimised
  TwistDialogOpen = 1;
  form->SetWindowState(platform::kMinimized);
  EXPECT_FALSE(TheModel().Visible());
  EXPECT_FALSE(TheAtsusa().Visible());
  EXPECT_FALSE(TheHINERI().Visible());
  EXPECT_FALSE(platform::IsLoaded<TexWin>()) << "a window that was not there is not loaded";
  EXPECT_EQ(MinimisedToolWindows[2], 1);
  EXPECT_EQ(MinimisedToolWindows[3], 1);
  TwistDialogOpen = 0;

  TheModel().medit.Cls();
  const QImage cleared = TheModel().medit.ImageCopy();
  form->SetWindowState(platform::kNormal);
  EXPECT_TRUE(TheModel().Visible());
  EXPECT_NE(TheModel().medit.ImageCopy(), cleared) << "the restored model window is redrawn";
  EXPECT_TRUE(TheAtsusa().Visible());
  EXPECT_FALSE(TheHINERI().Visible()) << "a shape dialog comes back only while it is open";
  for (uint8_t flag : MinimisedToolWindows)
    EXPECT_EQ(flag, 0);

  // The flags were used: closing a window and resizing the normal window brings nothing back.
  TheAtsusa().Hide();
  TheModel().Hide();
  form->UserResize(5000, 5000);
  EXPECT_FALSE(TheAtsusa().Visible());
  EXPECT_FALSE(TheModel().Visible());
  EXPECT_EQ(form->Width(), Form1::kWidth);
  EXPECT_EQ(form->Height(), Form1::kHeight);
}

TEST_F(FrameTest, AModalNameDialogStaysThroughMinimising) {
  NewShape();
  ClickAll(kTriangle);
  platform::DialogSeam::ScriptReply(platform::kYes);
  bool stillShown = false, stillModal = false;
  platform::DialogSeam::ScriptModal([&](platform::Form &f) {
    form->SetWindowState(platform::kMinimized);
    stillShown = f.Visible();
    stillModal = f.Modal();
    form->SetWindowState(platform::kNormal);
    TheMOJIIN().Text1.SetText(QStringLiteral("Tri"));
    int key = 13;
    TheMOJIIN().Text1_KeyPress(key);
  });
  ClickAt(kTriangle[0].x, kTriangle[0].y);
  EXPECT_TRUE(stillShown);
  EXPECT_TRUE(stillModal);
  EXPECT_EQ(MinimisedToolWindows[4], 0);
  EXPECT_EQ(SolidList().ListCount(), 1);
}

TEST_F(FrameTest, ClickOnTheBackgroundAndKeys) {
  TheModel().Show();
  TheTexWin().Show();
  form->Show();
  form->Form_Click();
  EXPECT_TRUE(form->Active()) << "the main window takes the focus back";
  EXPECT_TRUE(TheModel().Visible());

  InstallMouseHook();
  int key = platform::kKeyEscape;
  form->Form_KeyDown(key, 0);
  EXPECT_EQ(MouseHookHandle, 0);
  EXPECT_FALSE(platform::MouseMovesHooked());
  key = platform::kKeyRight;
  form->Form_KeyDown(key, platform::kShiftMask);
  EXPECT_TRUE(TheModel().Active());
  UnloadMainWindow();
}

// Alt with a menu's letter opens that menu from every control of its window, and F10 the first
// menu (which did nothing): in the main window Alt+H from the canvas, the solid list and a
// button; in the model window Alt+Q and F10 from the view and from a button, whose headers end
// the net window's browsing (NetViewCommand 255).
TEST_F(FrameTest, AltAndAMenusLetterOpenItsMenuFromEveryControl) {
  form->Show();
  Model &model = TheModel();
  const struct {
    const char *what;
    platform::Form *window;
    platform::Control *on;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char *title;
    bool endsBrowsing;
  } cases[] = {
      {"Alt+H on the canvas", form, &form->Picture4, Qt::Key_H, Qt::AltModifier,
       "ヘルプ/動画を見る(&H)", false},
      {"Alt+H on the solid list", form, &form->olist, Qt::Key_H, Qt::AltModifier,
       "ヘルプ/動画を見る(&H)", false},
      {"Alt+H on a button", form, &form->Command1, Qt::Key_H, Qt::AltModifier,
       "ヘルプ/動画を見る(&H)", false},
      {"F10 on the canvas", form, &form->Picture4, Qt::Key_F10, Qt::NoModifier, "ファイル(&F)",
       false},
      {"Alt+Q on the model view", &model, &model.medit, Qt::Key_Q, Qt::AltModifier, "その他(&Q)",
       true},
      {"Alt+Q on a button of the model window", &model, &model.Command2, Qt::Key_Q, Qt::AltModifier,
       "その他(&Q)", true},
      {"F10 on the model view", &model, &model.medit, Qt::Key_F10, Qt::NoModifier,
       "表示とテスト(&C)", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    c.window->Show();
    c.window->SetFocus();
    // The window system's activation at once, where a window that took it and went may have
    // left it with none.
    QApplication::setActiveWindow(c.window->Window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(c.window->Window()));
    c.on->SetFocus();
    QApplication::processEvents();
    ASSERT_TRUE(c.on->Widget()->hasFocus());
    NetViewCommand = 0;
    QTest::keyClick(c.on->Widget(), c.key, c.modifiers);
    QApplication::processEvents();
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "no menu opened";
    EXPECT_EQ(menu->title(), QString::fromUtf8(c.title));
    EXPECT_EQ(NetViewCommand, c.endsBrowsing ? 255 : 0);
    menu->close();
    QApplication::processEvents();
  }
  NetViewCommand = 0;
  UnloadMainWindow();
}

TEST_F(FrameTest, HideToolWindowsClosesTheShapeDialogsWithoutWritingBack) {
  for (platform::Form *f : std::initializer_list<platform::Form *>{
           &TheAtsusa(), &TheHINERI(), &Thesize(), &TheTexWin(), &Thettest()})
    f->Show();
  SavedThickness = 40;
  SavedSizePercent = 20;
  TwistDialogOpen = 1;
  NetViewCommand = 0;
  HideToolWindows();
  for (platform::Form *f : std::initializer_list<platform::Form *>{
           &TheAtsusa(), &TheHINERI(), &Thesize(), &TheTexWin(), &Thettest()})
    EXPECT_FALSE(f->Visible()) << f->Caption().toStdString();
  EXPECT_EQ(NetViewCommand, 255);
  EXPECT_EQ(SavedThickness, 0);
  EXPECT_EQ(SavedSizePercent, 0);
  EXPECT_EQ(TwistDialogOpen, 0);
}

} // namespace
