#include "platform/long_job.h"

#include <QApplication>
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

bool ShownModal(const QWidget *w) { return w && w->isVisible() && w->isModal(); }

void Began() {
  g_modalBefore.clear();
  for (QWidget *w : QApplication::topLevelWidgets())
    if (ShownModal(w))
      g_modalBefore.emplace_back(w);
}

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
  g_busy = on;
  Changed(was);
}

bool JobInProgress() { return g_jobDepth > 0 || g_busy; }

bool TakesCommands(const Form *form) {
  if (!JobInProgress())
    return true;
  const QWidget *w = form ? form->Window() : nullptr;
  if (!ShownModal(w))
    return false;
  for (const QPointer<QWidget> &before : g_modalBefore)
    if (before == w)
      return false;
  return true;
}

} // namespace platform
