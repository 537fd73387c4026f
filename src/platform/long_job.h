// The program's long jobs (a save, an open, an import, a print, an unfolding, an export) and the
// commands that arrive while one runs. A job lets pending events run at many moments (to draw
// its progress, to resize the model window for the thumbnail); a menu item, a shortcut key, a
// button or a close box used then would start a second job inside the first one. While a job
// runs, those commands do nothing, except in the windows the job itself shows modally (its
// dialogs and questions). What the window system does to a window (moving, minimising) and the
// Escape key, which stops a job, are no commands and keep working. The user's input to those
// windows (keys, clicks, drags, drops) does nothing either: a key or a click handled while the
// job lets events run would change what the job is working on (the view it copies for a
// thumbnail, the model it writes) in the middle of its work. Escape still stops the job: the
// latch the job polls takes the press before any window's handlers would.
// A disabled window (Form::SetEnabled) takes neither commands nor input at any time, job or not:
// the same gate stands in for the toolkit's disabling of every control in it.
#pragma once

class QEvent;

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
// runs: never while the window is disabled (Form::SetEnabled); otherwise at any time when no job
// runs, and during a job only in a window the job showed modally.
bool TakesCommands(const Form *form);

// Whether the user's input `e` to the window of `form` reaches its controls and handlers: keys
// (and the text an input method types), clicks, drags, the wheel and drops, which would change the
// model, the view or the selection under the job's feet, go where commands go (TakesCommands); any
// other event is no input and goes through. Escape is input too: the press that stops a job is the
// one the Escape latch (platform/input.h) has taken before any window sees the key.
bool TakesInput(const Form *form, const QEvent *e);

} // namespace platform
