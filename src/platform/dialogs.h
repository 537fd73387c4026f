// Message boxes and common dialogs, behind one seam that a test can answer in advance.
#pragma once

#include <QImage>
#include <QString>
#include <deque>
#include <functional>
#include <vector>

class QFileDialog;
class QWidget;

namespace platform {

class Form;

// Button sets, icons and the default button of a message box (combinable as the toolkit's style
// value).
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
  // The button that has the focus when the box opens and that Enter answers: the first unless
  // one of these is given.
  kDefaultButton2 = 256,
  kDefaultButton3 = 512,
};
// Replies of a message box.
enum MsgBoxReply : int {
  kOk = 1,
  kCancel = 2,
  kAbort = 3,
  kRetry = 4,
  kIgnore = 5,
  kYes = 6,
  kNo = 7
};

// Shows a message box and returns the reply. The title defaults to the application's title.
int MsgBox(const QString &prompt, int style = kOkOnly, const QString &title = QString());

// The application's title, shown by question boxes that pass no title of their own.
QString AppTitle();

// Makes the toolkit's own dialogs and standard buttons (file dialogs, colour and print dialogs)
// speak Japanese, as the rest of the program does: loads the toolkit's Japanese translations
// from its installed translation folder. Returns false when they are not installed (the
// dialogs then stay in English).
bool InstallToolkitTranslations();

// The window a dialog or message box opens over and belongs to: the window dialogs belong to now
// (Form::DialogOwnerWindow), or else the window the toolkit has active; null when there is none.
QWidget *DialogOwner();
// How many message boxes, common dialogs, modal windows and popup menus have been opened so
// far. Input code compares it before and after a handler to see whether the handler opened one.
int ModalOpenings();

// The seam: what boxes were shown, and scripted replies for the next ones.
struct ShownBox {
  ShownBox(QString kind = {}, QString prompt = {}, QString title = {}, int style = 0,
           QString folder = {}, QString filter = {})
      : kind(std::move(kind)), prompt(std::move(prompt)), title(std::move(title)), style(style),
        folder(std::move(folder)), filter(std::move(filter)) {}
  QString kind;   // "msgbox", "open", "save", "colour", ...
  QString prompt; // the text (or the dialog's title)
  QString title;
  int style = 0;
  QString folder;   // file dialogs: the folder they start in
  QString filter;   // file dialogs: the filter as passed
  QString fileName; // save dialogs: the name proposed
};

// The common file dialogs. The filter is in the toolkit's form, pairs of a description and
// patterns separated by "|" ("模型 (*.tmo)|*.tmo|すべて (*.*)|*.*", patterns split by ";").
// They return the chosen path, or the empty text when the user cancels. The save dialog does
// not ask about overwriting: the program's writers ask themselves; a name typed without an
// extension gets the extension of the first filter ("*.gif": "turn" comes back as "turn.gif").
// A folder that does not exist (a desktop folder the machine has not got) opens the home folder.
QString ShowOpenDialog(const QString &title, const QString &filter, const QString &folder,
                       int filterIndex = 1);
QString ShowSaveDialog(const QString &title, const QString &filter, const QString &folder,
                       const QString &fileName = QString(), int filterIndex = 1);
// Called with the folder of every path a file dialog returns (the program keeps its working
// folder there).
void SetFileDialogFolderHook(std::function<void(const QString &folder)> hook);
// The colour dialog: true and the chosen colour (red + 256 green + 65536 blue), or false when
// cancelled (colour unchanged).
bool ShowColorDialog(int &colour);

// The clipboard's picture. Headless, a private clipboard of this program is used.
void ClipboardClear();
bool ClipboardSetPicture(const QImage &picture);
bool ClipboardHasPicture();
QImage ClipboardPicture(); // null when there is none

class DialogSeam {
public:
  // Headless mode: no box is put on screen; each one takes the next scripted reply, and
  // one without a reply is recorded as unanswered and answered with Cancel (or OK for a
  // plain OK box).
  static void SetHeadless(bool on);
  static bool Headless();
  static void ScriptReply(int reply);
  static void ScriptText(const QString &text); // for file dialogs: the chosen path ("" cancels)
  static void ScriptColour(int colour);        // for the colour dialog (-1 cancels)
  // For file dialogs: the next one without a scripted text is the toolkit's own dialog, set up
  // as on screen, and this runs inside its loop (it types into the dialog and accepts or rejects
  // it; a dialog it leaves open is cancelled and counts as unanswered).
  static void ScriptFileDialog(std::function<void(QFileDialog &)> action);
  // For modal windows: the next modal Show runs this inside its loop (it answers the window,
  // e.g. sets a text and clicks OK, which hides or unloads it and so ends the loop).
  static void ScriptModal(std::function<void(Form &)> action);
  // Headless, a modal window with no scripted action closes after this long (the test's own
  // timers may end it before) and counts as unanswered.
  static void SetModalTimeoutMs(int ms);
  static int ModalTimeoutMs();
  // Captions of the windows shown modal and of popup menus opened, in order ("form:名前",
  // "popup:..."); kept apart from Shown(), which lists boxes and dialogs only.
  static const std::vector<QString> &WindowsShown();
  static void RecordWindow(const QString &what);
  static const std::vector<ShownBox> &Shown();
  // Called with every box and dialog as it is shown, before its reply is taken (tests look at
  // the program's state at that moment); null removes it.
  static void SetObserver(std::function<void(const ShownBox &)> observer);
  static int Unanswered();
  static void Reset();

  // Used by the dialog implementations.
  static bool TakeReply(int &reply);
  static bool TakeText(QString &text);
  static bool TakeColour(int &colour);
  static bool TakeFileDialogAction(std::function<void(QFileDialog &)> &action);
  static bool TakeModalAction(std::function<void(Form &)> &action);
  static void Record(const ShownBox &box);
  static void RecordUnanswered();
};

} // namespace platform
