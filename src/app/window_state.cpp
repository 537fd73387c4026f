#include "ui/window_calls.h"

#include <optional>
#include <utility>

#include "editor/form1.h"
#include "ui/guide_line.h"
#include "view/model_window.h"

namespace {
// The main window when it is loaded; the guide line and the busy state never load it.
Form1 *MainWindow() { return platform::IsLoaded<Form1>() ? &TheForm1() : nullptr; }
} // namespace

void ShowGuideLabelText(const QString &text) {
  Form1 *f = MainWindow();
  if (!f)
    return;
  f->Label1.SetCaption(text);
  GuideTextShown(text);
}

// The label's new text is heard wherever the focus is: the label's own name change is not
// spoken by screen readers.
void AnnounceGuideText(const QString &text) {
  if (Form1 *f = MainWindow())
    f->Announce(text);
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

// The main window goes straight to the state the busy call leaves it in. Its enabled state is the
// window's own: its controls keep theirs, so the busy state changes nothing a screen reader hears
// of them.
void ApplyBusyToWindows(int pointer, bool disable) {
  if (Form1 *f = MainWindow()) {
    f->SetEnabled(!disable);
    f->SetMousePointer(pointer);
    f->Picture4.SetMousePointer(pointer);
  }
}
