// The program's long jobs (a save, an open, an import, a print, an unfolding, an export) and the
// commands that arrive while one runs. A job lets pending events run at many moments (to draw
// its progress, to resize the model window for the thumbnail); a menu item, a shortcut key, a
// button or a close box used then would start a second job inside the first one. While a job
// runs, those commands do nothing, except in the windows the job itself shows modally (its
// dialogs and questions). What the window system does to a window (moving, minimising) and the
// Escape key, which stops a job, are no commands and keep working.
#pragma once

namespace platform {

class Form;

// Marks a long job for its scope. Jobs nest: the outermost one's end ends the job state.
class LongJob {
public:
  LongJob();
  ~LongJob();
  LongJob(const LongJob &) = delete;
  LongJob &operator=(const LongJob &) = delete;
};

// The busy state (the hourglass) counts as a job from the call that turns it on until the call
// that ends it.
void SetBusyJob(bool on);

// True while a job or the busy state lasts.
bool JobInProgress();

// Whether a command given to the window of `form` (its menu item, shortcut, button or close box)
// runs: at any time when no job runs; during a job only in a window the job showed modally.
bool TakesCommands(const Form *form);

} // namespace platform
