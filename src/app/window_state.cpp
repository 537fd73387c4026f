#include "ui/window_calls.h"

#include <optional>
#include <utility>

#include "editor/form1.h"
#include "view/model_window.h"

namespace {
// The main window when it is loaded; the guide line and the busy state never load it.
Form1 *MainWindow() { return platform::IsLoaded<Form1>() ? &TheForm1() : nullptr; }
} // namespace

void ShowGuideLabelText(const QString &text) {
  if (Form1 *f = MainWindow())
    f->Label1.SetCaption(text);
}

void FocusMainWindow() {
  if (Form1 *f = MainWindow())
    f->SetFocus();
}

namespace {
// The main window's title while its caption shows a progress text.
std::optional<QString> g_titleBeforeProgress;
} // namespace

void ShowMainWindowProgress(const QString &text) {
  Form1 *f = MainWindow();
  if (!f)
    return;
  if (!g_titleBeforeProgress)
    g_titleBeforeProgress = f->Caption();
  f->SetCaption(text);
}

void EndMainWindowProgress() {
  const std::optional<QString> title = std::exchange(g_titleBeforeProgress, std::nullopt);
  Form1 *f = MainWindow();
  if (f && title)
    f->SetCaption(*title);
}

void ApplyBusyToWindows(int pointer, bool disable) {
  Form1 *f = MainWindow();
  if (f) {
    f->SetEnabled(true);
    f->SetMousePointer(pointer);
    f->Picture4.SetMousePointer(pointer);
  }
  if (f && disable)
    f->SetEnabled(false);
  // The model window's guarded commands read its pointer.
  if (Model *m = LoadedModelWindow()) {
    m->SetMousePointer(pointer);
    m->SetEnabled(!disable);
  }
}
