/*
 * Shows a modal message box or, while the seam is scripted, appends its contents to a list a test
 * can read back; the switch and the list share the one process-wide state behind State().
 */
#include "updater/message_box.h"

#include <QMessageBox>

namespace updater {

namespace {
struct SeamState {
  bool scripted = false;
  std::vector<ShownBox> shown;
};
SeamState &State() {
  static SeamState state;
  return state;
}
} // namespace

void ShowBox(QWidget *parent, BoxIcon icon, const QString &caption, const QStringList &lines) {
  if (State().scripted) {
    State().shown.push_back({icon, caption, lines});
    return;
  }
  QMessageBox box(icon == BoxIcon::Information ? QMessageBox::Information : QMessageBox::Warning,
                  caption, lines.join(QLatin1Char('\n')), QMessageBox::Ok, parent);
  box.exec();
}

// Switching scripting off keeps the boxes recorded so far; Clear() is what empties the list.
void BoxSeam::SetScripted(bool scripted) { State().scripted = scripted; }
const std::vector<ShownBox> &BoxSeam::Shown() { return State().shown; }
void BoxSeam::Clear() { State().shown.clear(); }

} // namespace updater
