/*
 * Tracks whether a job runs, from a nesting count and a separate busy flag, and decides which
 * windows still take commands and input. When a job state begins, the modal windows already open
 * are remembered; TakesCommands then lets through only modal windows opened since.
 */
#include "platform/long_job.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "platform/forms.h"

namespace platform {

namespace {
int g_jobDepth = 0;
bool g_busy = false;
// The modal windows already open when the job began: they are not the job's own.
std::vector<QPointer<QWidget>> g_modalBefore;

bool IsUserInput(const QEvent *e) {
  switch (e->type()) {
  case QEvent::KeyPress:
  case QEvent::KeyRelease:
  case QEvent::InputMethod: // text an input method composed, as the keys type it
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick:
  case QEvent::MouseMove:
  case QEvent::Wheel:
  case QEvent::ContextMenu:
  case QEvent::DragEnter:
  case QEvent::DragMove:
  case QEvent::Drop:
    return true;
  default:
    return false;
  }
}

bool ShownModal(const QWidget *w) { return w && w->isVisible() && w->isModal(); }

void Began() {
  g_modalBefore.clear();
  for (QWidget *w : QApplication::topLevelWidgets())
    if (ShownModal(w))
      g_modalBefore.emplace_back(w);
}

// Acts only when the state as a whole starts or ends. A nested job, going from depth 1 to 2 and
// back, keeps the list made by the outermost.
void Changed(bool wasRunning) {
  const bool running = JobInProgress();
  if (running && !wasRunning)
    Began();
  else if (!running)
    g_modalBefore.clear();
}
} // namespace

LongJob::LongJob() {
  const bool was = JobInProgress();
  ++g_jobDepth;
  Changed(was);
}

LongJob::~LongJob() {
  const bool was = JobInProgress();
  --g_jobDepth;
  Changed(was);
}

void SetBusyJob(bool on) {
  const bool was = JobInProgress();
  // A flag, not a count: one call with false ends the busy state however many turned it on.
  g_busy = on;
  Changed(was);
}

bool JobInProgress() { return g_jobDepth > 0 || g_busy; }

bool TakesCommands(const Form *form) {
  if (form && !form->Enabled())
    return false;
  if (!JobInProgress())
    return true;
  const QWidget *w = form ? form->Window() : nullptr;
  if (!ShownModal(w))
    return false;
  // A QPointer turns null when its window is destroyed, so a new dialog at the same address is not
  // mistaken for an old one.
  for (const QPointer<QWidget> &before : g_modalBefore)
    if (before == w)
      return false;
  return true;
}

bool TakesInput(const Form *form, const QEvent *e) {
  return !e || !IsUserInput(e) || TakesCommands(form);
}

} // namespace platform
