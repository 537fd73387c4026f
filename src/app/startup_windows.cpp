// The window work of start-up: placing the main window, the net window, the
// model window, the name dialog and the tool windows around each other.
#include "app/startup_windows.h"

#include "app/library.h"
#include "app/startup.h"
#include "core/app_state.h"
#include "editor/atsusa.h"
#include "editor/hineri.h"
#include "editor/size_dialog.h"
#include "nets/confwin.h"
#include "nets/pr_size.h"
#include "nets/tmenu.h"
#include "patterns/texwin.h"
#include "patterns/ttest.h"
#include "platform/basic.h"
#include "view/anime.h"

#include "editor/form1.h"
#include "editor/name_dialog.h"
#include "nets/ten1.h"
#include "view/model_window.h"

namespace {
constexpr int kMainWidth = 6200,
              kMainHeight = 7720; // the main window's fixed size

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
};

Rect MainRect() {
  const Form1 &m = TheForm1();
  return {m.Left(), m.Top(), m.Width(), m.Height()};
}

Rect NetWindowRect(const Rect &m) {
  ten1 &net = Theten1();
  net.SetTop(m.top);
  net.SetLeft(platform::RoundToInt(m.left + m.width / 10.0));
  return {net.Left(), net.Top(), net.Width(), net.Height()};
}

void SetDark(platform::Control &c) {
  c.SetBackColor(platform::RGB(0, 0, 0));
  c.SetForeColor(platform::RGB(255, 255, 255));
}
} // namespace

void LoadMainWindowForm() { LoadMainWindow(); }

int MainWindowWidth() { return MainRect().width; }
int MainWindowHeight() { return MainRect().height; }

void MoveMainWindow(int left, int top) {
  Form1 &m = TheForm1();
  m.Move(left, top, m.Width(), m.Height());
}

void NarrowModelWindowTo6000() { TheModel().SetWidth(6000); }

void PlaceToolWindows(const ScreenMetrics &screen) {
  const Rect m = MainRect();
  const int right = m.left + m.width;
  const Rect net = NetWindowRect(m);
  Model &model = TheModel();
  model.Move(right + 40, m.top, model.Width(), model.Height());
  Atsusa &atsusa = TheAtsusa();
  atsusa.Move(right, m.top, atsusa.Width(), atsusa.Height());
  size &sizeDialog = Thesize();
  sizeDialog.Move(right, m.top + atsusa.Height(), sizeDialog.Width(), sizeDialog.Height());
  HINERI &hineri = TheHINERI();
  hineri.Move(right, sizeDialog.Top() + sizeDialog.Height(), hineri.Width(), hineri.Height());
  ttest &preview = Thettest();
  preview.Move(right, m.top, preview.Width(), preview.Height());
  TexWin &patterns = TheTexWin();
  patterns.Move(right, platform::RoundToInt(preview.Top() + 1.5 * preview.Height()),
                patterns.Width(), patterns.Height());
  TMENU &menu = TheTMENU();
  menu.Move(platform::RoundToInt(net.left + net.width / 2.0 - menu.Width() / 2.0),
            platform::RoundToInt(net.top + net.height / 3.0), menu.Width(), menu.Height());
  Pr_Size &printSize = ThePr_Size();
  printSize.Move(platform::RoundToInt(net.left + net.width / 2.0 - printSize.Width() / 2.0),
                 platform::RoundToInt(net.top + net.height / 2.0), printSize.Width(),
                 printSize.Height());
  TheANIME();
  AnimationFlags.Playing = 0;
  CONFWIN &settings = TheCONFWIN();
  settings.Move(m.left + 24 * screen.twipsPerPixelY, m.top + 16 * screen.twipsPerPixelX,
                settings.Width(), settings.Height());
}

void ShowMainWindow() {
  // The windows that no other window shows belong to the main window.
  platform::Form::SetMainForm(&TheForm1());
  TheForm1().Show();
}

void SetCanvasBackground(int32_t colour) { TheForm1().Picture4.SetBackColor(colour); }

void UncheckFrameLinesItem() {
  // The model window's frame-lines item starts without its tick; the window
  // builds its menu that way.
}

void SetMainDialogFolder(const QString &folder) {
  // The common dialogs open in the working folder, which start-up makes the
  // installation folder.
  (void)folder;
}

void SetGuideLabelFontSize(int points) { TheForm1().Label1.SetFontSize(points); }

void ShowLibraryButtons() {
  TheForm1().me1.SetVisible(true);
  TheForm1().me3.SetVisible(true);
}

void LoadLibraryWindow() { TheVIEW(); }

void ApplyDarkColours() {
  Form1 &m = TheForm1();
  SetDark(m.Label1);
  SetDark(m.olist);
  m.logo.SetVisible(false);
  m.Picture4.SetBackColor(platform::RGB(0, 0, 0));
  SetDark(TheMOJIIN().Text1);
  SetDark(Thesize().Text1);
  SetDark(TheAtsusa().Text1);
  SetDark(TheHINERI().Text1);
  SetDark(TheHINERI().Text2);
}

void ApplyBusyToToolWindows(int pointer, bool disable) {
  // Only windows that are loaded show a pointer; the busy state never loads
  // one.
  if (platform::IsLoaded<ten1>()) {
    Theten1().SetMousePointer(pointer);
    Theten1().TP1.SetMousePointer(pointer);
  }
  if (platform::IsLoaded<ttest>())
    Thettest().SetMousePointer(pointer);
  // The model window and its buttons go straight to the state the busy call leaves them in, as
  // the main window does: enabled buttons, and the window disabled while busy.
  if (Model *model = LoadedModelWindow()) {
    for (platform::CommandButton *b :
         {&model->Command6, &model->Command5, &model->Command1, &model->Command2, &model->Command3,
          &model->Command4, &model->Command7, &model->Command8, &model->Command9, &model->Command10,
          &model->Command11, &model->a_down, &model->a_left, &model->a_right, &model->a_up,
          &model->M_BTN5})
      b->SetEnabled(true);
    model->SetEnabled(!disable);
    model->SetMousePointer(pointer);
    model->medit.SetMousePointer(pointer);
  }
}
