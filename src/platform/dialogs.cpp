#include "platform/dialogs.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <utility>

#include "platform/forms.h"
#include "platform/shown_boxes.h"

namespace platform {

namespace {
bool g_headless = false;
std::deque<int> g_replies;
std::deque<QString> g_texts;
std::deque<int> g_colours;
std::deque<std::function<void(QFileDialog &)>> g_fileDialogs;
std::vector<ShownBox> g_shown;
int g_unanswered = 0;
std::deque<std::function<void(Form &)>> g_modal;
int g_modalTimeoutMs = 2000;
// Set when a scripted action was taken for the modal window being shown; that window's own
// watchdog then waits for the action (see TakeModalAction).
bool g_actionTaken = false;
// Long enough for any job a scripted action runs.
constexpr int kWaitForTheAction = 24 * 60 * 60 * 1000;
std::vector<QString> g_windows;
int g_openings = 0;
int g_boxes = 0;
QString g_lastBoxText;
std::function<void(const ShownBox &)> g_observer;
} // namespace

int ModalOpenings() { return g_openings; }
void DialogSeam::SetObserver(std::function<void(const ShownBox &)> observer) {
  g_observer = std::move(observer);
}

const std::vector<QString> &DialogSeam::WindowsShown() { return g_windows; }
void DialogSeam::RecordWindow(const QString &what) {
  ++g_openings;
  g_windows.push_back(what);
}

void DialogSeam::ScriptModal(std::function<void(Form &)> action) {
  g_modal.push_back(std::move(action));
}
void DialogSeam::SetModalTimeoutMs(int ms) { g_modalTimeoutMs = ms; }
int DialogSeam::ModalTimeoutMs() {
  if (std::exchange(g_actionTaken, false))
    return kWaitForTheAction;
  return g_modalTimeoutMs;
}
// A window answered by a scripted action is not timed while the action runs: the action may
// run a long job inside the window's loop (the print-size dialog's OK prints every net), and
// the time that takes is the program working, not a window nobody answers. Only when the
// action returns with the window still open does the usual while start; then the window is
// closed and counted as unanswered, as one without an action is.
bool DialogSeam::TakeModalAction(std::function<void(Form &)> &action) {
  if (g_modal.empty())
    return false;
  std::function<void(Form &)> answer = std::move(g_modal.front());
  g_modal.pop_front();
  g_actionTaken = true;
  action = [answer = std::move(answer)](Form &form) {
    g_actionTaken = false; // read by now, when the window's watchdog was set
    answer(form);
    if (!form.Visible() || !form.Window())
      return;
    QTimer::singleShot(g_modalTimeoutMs, form.Window(), [&form] {
      if (!form.Visible())
        return;
      DialogSeam::RecordUnanswered();
      form.Hide();
    });
  };
  return true;
}

void DialogSeam::SetHeadless(bool on) { g_headless = on; }
bool DialogSeam::Headless() { return g_headless; }
void DialogSeam::ScriptReply(int reply) { g_replies.push_back(reply); }
void DialogSeam::ScriptText(const QString &text) { g_texts.push_back(text); }
void DialogSeam::ScriptColour(int colour) { g_colours.push_back(colour); }
void DialogSeam::ScriptFileDialog(std::function<void(QFileDialog &)> action) {
  g_fileDialogs.push_back(std::move(action));
}
bool DialogSeam::TakeFileDialogAction(std::function<void(QFileDialog &)> &action) {
  if (g_fileDialogs.empty())
    return false;
  action = std::move(g_fileDialogs.front());
  g_fileDialogs.pop_front();
  return true;
}
bool DialogSeam::TakeColour(int &colour) {
  if (g_colours.empty())
    return false;
  colour = g_colours.front();
  g_colours.pop_front();
  return true;
}
const std::vector<ShownBox> &DialogSeam::Shown() { return g_shown; }
int DialogSeam::Unanswered() { return g_unanswered; }
void DialogSeam::Reset() {
  g_replies.clear();
  g_texts.clear();
  g_colours.clear();
  g_fileDialogs.clear();
  g_shown.clear();
  g_modal.clear();
  g_windows.clear();
  g_observer = nullptr;
  g_unanswered = 0;
}
bool DialogSeam::TakeReply(int &reply) {
  if (g_replies.empty())
    return false;
  reply = g_replies.front();
  g_replies.pop_front();
  return true;
}
bool DialogSeam::TakeText(QString &text) {
  if (g_texts.empty())
    return false;
  text = g_texts.front();
  g_texts.pop_front();
  return true;
}
void DialogSeam::Record(const ShownBox &box) {
  ++g_openings;
  g_shown.push_back(box);
  if (g_observer)
    g_observer(box);
}
void DialogSeam::RecordUnanswered() { ++g_unanswered; }

QString AppTitle() { return QStringLiteral("紙凪"); }

bool InstallToolkitTranslations() {
  auto *app = QCoreApplication::instance();
  if (!app)
    return false;
  static QPointer<QTranslator> installed; // goes with the application object
  const QLocale japanese(QLocale::Japanese, QLocale::Japan);
  if (installed) {
    QLocale::setDefault(japanese); // the language may have been changed since
    return true;
  }
  auto *translator = new QTranslator(app);
  if (!translator->load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  // The dialogs' dates, sizes and numbers follow the same language.
  QLocale::setDefault(japanese);
  installed = translator;
  return true;
}

QWidget *DialogOwner() {
  if (QWidget *w = Form::DialogOwnerWindow())
    return w;
  return QApplication::activeWindow();
}

int MessageBoxesShown() { return g_boxes; }
QString LastMessageBoxText() { return g_lastBoxText; }

int MsgBox(const QString &prompt, int style, const QString &title) {
  const QString shownTitle = title.isEmpty() ? AppTitle() : title;
  ++g_boxes;
  g_lastBoxText = prompt;
  DialogSeam::Record({QStringLiteral("msgbox"), prompt, shownTitle, style});
  const int buttons = style & 7;
  int reply = 0;
  if (DialogSeam::TakeReply(reply))
    return reply;
  if (g_headless || !qobject_cast<QApplication *>(QCoreApplication::instance())) {
    if (buttons == kOkOnly)
      return kOk;
    DialogSeam::RecordUnanswered();
    return buttons == kYesNo ? kNo : kCancel;
  }
  QMessageBox box(DialogOwner());
  box.setWindowTitle(shownTitle);
  box.setText(prompt);
  switch (style & 0x70) {
  case kCritical:
    box.setIcon(QMessageBox::Critical);
    break;
  case kQuestion:
    box.setIcon(QMessageBox::Question);
    break;
  case kExclamation:
    box.setIcon(QMessageBox::Warning);
    break;
  case kInformation:
    box.setIcon(QMessageBox::Information);
    break;
  default:
    break;
  }
  struct B {
    QString text;
    QMessageBox::ButtonRole role;
    int reply;
  };
  std::vector<B> bs;
  switch (buttons) {
  case kOkCancel:
    bs = {{"OK", QMessageBox::AcceptRole, kOk}, {"キャンセル", QMessageBox::RejectRole, kCancel}};
    break;
  case kAbortRetryIgnore:
    bs = {{"中止", QMessageBox::RejectRole, kAbort},
          {"再試行", QMessageBox::AcceptRole, kRetry},
          {"無視", QMessageBox::AcceptRole, kIgnore}};
    break;
  case kYesNoCancel:
    bs = {{"はい", QMessageBox::YesRole, kYes},
          {"いいえ", QMessageBox::NoRole, kNo},
          {"キャンセル", QMessageBox::RejectRole, kCancel}};
    break;
  case kYesNo:
    bs = {{"はい", QMessageBox::YesRole, kYes}, {"いいえ", QMessageBox::NoRole, kNo}};
    break;
  case kRetryCancel:
    bs = {{"再試行", QMessageBox::AcceptRole, kRetry},
          {"キャンセル", QMessageBox::RejectRole, kCancel}};
    break;
  default:
    bs = {{"OK", QMessageBox::AcceptRole, kOk}};
    break;
  }
  std::vector<QPushButton *> made;
  for (const auto &b : bs)
    made.push_back(box.addButton(b.text, b.role));
  // The default button the style names (a number beyond the buttons there are means the first):
  // it has the focus when the box opens, so a screen reader says it first, and Enter answers it.
  const size_t defaultIndex = static_cast<size_t>((style >> 8) & 3);
  box.setDefaultButton(made[defaultIndex < made.size() ? defaultIndex : 0]);
  box.exec();
  for (size_t i = 0; i < made.size(); ++i)
    if (box.clickedButton() == made[i])
      return bs[i].reply;
  return buttons == kOkOnly ? kOk : (buttons == kYesNo ? kNo : kCancel);
}

} // namespace platform
