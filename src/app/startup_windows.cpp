// The window work of start-up. The main window, the net window, the model window and the name
// dialog come from their own modules; where one of them is not part of the build, start-up
// works with the main window's designed size and leaves that window out.
#include "app/startup_windows.h"

#include "app/app_state.h"
#include "app/library_window.h"
#include "app/quit.h"
#include "app/startup.h"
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

#if __has_include("editor/form1.h")
#include "editor/form1.h"
#define KIREVO_HAS_MAIN_WINDOW 1
#endif
#if __has_include("nets/ten1.h")
#include "nets/ten1.h"
#define KIREVO_HAS_NET_WINDOW 1
#endif
#if __has_include("view/model_window.h")
#include "view/model_window.h"
#define KIREVO_HAS_MODEL_WINDOW 1
#endif
#if __has_include("editor/name_dialog.h")
#include "editor/name_dialog.h"
#define KIREVO_HAS_NAME_DIALOG 1
#endif

namespace {
constexpr int kMainWidth = 6200, kMainHeight = 7720;  // the main window's fixed size

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
};

int Round(double v) { return static_cast<int>(platform::RoundHalfEven(v)); }

#ifndef KIREVO_HAS_MAIN_WINDOW
Rect g_mainRect{0, 0, kMainWidth, kMainHeight};
#endif

Rect MainRect() {
#ifdef KIREVO_HAS_MAIN_WINDOW
  const Form1& m = TheForm1();
  return {m.Left(), m.Top(), m.Width(), m.Height()};
#else
  return g_mainRect;
#endif
}

Rect NetWindowRect(const Rect& m) {
#ifdef KIREVO_HAS_NET_WINDOW
  ten1& net = Ten1();
  net.SetTop(m.top);
  net.SetLeft(Round(m.left + m.width / 10.0));
  return {net.Left(), net.Top(), net.Width(), net.Height()};
#else
  return {Round(m.left + m.width / 10.0), m.top, 0, 0};
#endif
}

void SetDark(platform::Control& c) {
  c.SetBackColor(platform::RGB(0, 0, 0));
  c.SetForeColor(platform::RGB(255, 255, 255));
}
}  // namespace

void LoadMainWindowForm() {
#ifdef KIREVO_HAS_MAIN_WINDOW
  TheForm1().programend.Click = [] { QuitProgram(); };  // its own load handler runs first
#endif
  LoadMainWindow();
}

int MainWindowWidth() { return MainRect().width; }
int MainWindowHeight() { return MainRect().height; }

void MoveMainWindow(int left, int top) {
#ifdef KIREVO_HAS_MAIN_WINDOW
  Form1& m = TheForm1();
  m.Move(left, top, m.Width(), m.Height());
#else
  g_mainRect.left = left;
  g_mainRect.top = top;
#endif
}

void NarrowModelWindowTo6000() {
#ifdef KIREVO_HAS_MODEL_WINDOW
  ModelWindow().SetWidth(6000);
#endif
}

void PlaceToolWindows(const ScreenMetrics& screen) {
  const Rect m = MainRect();
  const int right = m.left + m.width;
  const Rect net = NetWindowRect(m);
#ifdef KIREVO_HAS_MODEL_WINDOW
  Model& model = ModelWindow();
  model.Move(right + 40, m.top, model.Width(), model.Height());
#endif
  Atsusa& atsusa = TheAtsusa();
  atsusa.Move(right, m.top, atsusa.Width(), atsusa.Height());
  size& sizeDialog = Thesize();
  sizeDialog.Move(right, m.top + atsusa.Height(), sizeDialog.Width(), sizeDialog.Height());
  HINERI& hineri = TheHINERI();
  hineri.Move(right, sizeDialog.Top() + sizeDialog.Height(), hineri.Width(), hineri.Height());
  ttest& preview = Thettest();
  preview.Move(right, m.top, preview.Width(), preview.Height());
  TexWin& patterns = TheTexWin();
  patterns.Move(right, Round(preview.Top() + 1.5 * preview.Height()), patterns.Width(),
                patterns.Height());
  TMENU& menu = TheTMENU();
  menu.Move(Round(net.left + net.width / 2.0 - menu.Width() / 2.0),
            Round(net.top + net.height / 3.0), menu.Width(), menu.Height());
  Pr_Size& printSize = ThePr_Size();
  printSize.Move(Round(net.left + net.width / 2.0 - printSize.Width() / 2.0),
                 Round(net.top + net.height / 2.0), printSize.Width(), printSize.Height());
  TheANIME();
  AnimationFlags.Playing = 0;
  CONFWIN& settings = TheCONFWIN();
  settings.Move(m.left + 24 * screen.twipsPerPixelY, m.top + 16 * screen.twipsPerPixelX,
                settings.Width(), settings.Height());
}

void ShowMainWindow() {
#ifdef KIREVO_HAS_MAIN_WINDOW
  TheForm1().Show();
#endif
}

void SetCanvasBackground(int32_t colour) {
#ifdef KIREVO_HAS_MAIN_WINDOW
  TheForm1().Picture4.SetBackColor(colour);
#else
  (void)colour;
#endif
}

void UncheckFrameLinesItem() {
  // The model window's frame-lines item starts without its tick; the window builds its menu
  // that way.
}

void SetMainDialogFolder(const QString& folder) {
  // The common dialogs open in the working folder, which start-up makes the installation
  // folder.
  (void)folder;
}

void SetGuideLabelFontSize(int points) {
#ifdef KIREVO_HAS_MAIN_WINDOW
  TheForm1().Label1.SetFontSize(points);
#else
  (void)points;
#endif
}

void ShowLibraryButtons() {
#ifdef KIREVO_HAS_MAIN_WINDOW
  TheForm1().me1.SetVisible(true);
  TheForm1().me3.SetVisible(true);
#endif
}

void LoadLibraryWindow() { TheVIEW(); }

void ApplyDarkColours() {
#ifdef KIREVO_HAS_MAIN_WINDOW
  Form1& m = TheForm1();
  SetDark(m.Label1);
  SetDark(m.olist);
  m.logo.SetVisible(false);
  m.Picture4.SetBackColor(platform::RGB(0, 0, 0));
#endif
#ifdef KIREVO_HAS_NAME_DIALOG
  SetDark(TheMOJIIN().Text1);
#endif
  SetDark(Thesize().Text1);
  SetDark(TheAtsusa().Text1);
  SetDark(TheHINERI().Text1);
  SetDark(TheHINERI().Text2);
}

void ApplyBusyToToolWindows(int pointer, bool disable) {
  // Only windows that are loaded show a pointer; the busy state never loads one.
#ifdef KIREVO_HAS_NET_WINDOW
  if (platform::IsLoaded<ten1>()) {
    Ten1().SetMousePointer(pointer);
    Ten1().TP1.SetMousePointer(pointer);
  }
#endif
  if (platform::IsLoaded<ttest>()) Thettest().SetMousePointer(pointer);
#ifdef KIREVO_HAS_MODEL_WINDOW
  if (Model* model = LoadedModelWindow()) {
    model->SetEnabled(true);
    model->SetMousePointer(pointer);
    model->medit.SetMousePointer(pointer);
    if (disable) model->SetEnabled(false);
  }
#endif
}
