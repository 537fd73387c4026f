// Message boxes and common dialogs, behind one seam that a test can answer in advance.
#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <vector>

namespace platform {

class Form;

// Button sets and icons of a message box (combinable as the toolkit's style value).
enum MsgBoxStyle : int {
  kOkOnly = 0,
  kOkCancel = 1,
  kAbortRetryIgnore = 2,
  kYesNoCancel = 3,
  kYesNo = 4,
  kRetryCancel = 5,
  kCritical = 16,
  kQuestion = 32,
  kExclamation = 48,
  kInformation = 64,
};
// Replies of a message box.
enum MsgBoxReply : int { kOk = 1, kCancel = 2, kAbort = 3, kRetry = 4, kIgnore = 5, kYes = 6, kNo = 7 };

// Shows a message box and returns the reply. The title defaults to the application's title.
int MsgBox(const QString& prompt, int style = kOkOnly, const QString& title = QString());

// The application's title, shown by question boxes that pass no title of their own.
QString AppTitle();

// The seam: what boxes were shown, and scripted replies for the next ones.
struct ShownBox {
  QString kind;    // "msgbox", "open", "save", "colour", ...
  QString prompt;  // the text (or the dialog's title)
  QString title;
  int style = 0;
};

class DialogSeam {
 public:
  // Headless mode: no box is put on screen; each one takes the next scripted reply, and
  // one without a reply is recorded as unanswered and answered with Cancel (or OK for a
  // plain OK box).
  static void SetHeadless(bool on);
  static bool Headless();
  static void ScriptReply(int reply);
  static void ScriptText(const QString& text);  // for file dialogs: the chosen path
  // For modal windows: the next modal Show runs this inside its loop (it answers the window,
  // e.g. sets a text and clicks OK, which hides or unloads it and so ends the loop).
  static void ScriptModal(std::function<void(Form&)> action);
  // Headless, a modal window with no scripted action closes after this long (the test's own
  // timers may end it before) and counts as unanswered.
  static void SetModalTimeoutMs(int ms);
  static int ModalTimeoutMs();
  static const std::vector<ShownBox>& Shown();
  static int Unanswered();
  static void Reset();

  // Used by the dialog implementations.
  static bool TakeReply(int& reply);
  static bool TakeText(QString& text);
  static bool TakeModalAction(std::function<void(Form&)>& action);
  static void Record(const ShownBox& box);
  static void RecordUnanswered();
};

}  // namespace platform
