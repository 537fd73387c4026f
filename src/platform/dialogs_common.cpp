// The common file and colour dialogs and the clipboard's picture, behind the dialog seam.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"

namespace platform {

namespace {

std::function<void(const QString &)> g_folderHook;
QImage g_privateClipboard;
bool g_privateHasPicture = false;

bool OnScreen() {
  return !DialogSeam::Headless() && qobject_cast<QApplication *>(QCoreApplication::instance());
}

// "Desc|*.a;*.b|All|*.*" -> "Desc (*.a *.b);;All (*.*)" (a description that already names its
// patterns in brackets keeps them).
QStringList QtFilters(const QString &filter) {
  QStringList out;
  const QStringList parts = filter.split(QLatin1Char('|'));
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    QString desc = parts[i].trimmed();
    if (desc.endsWith(QLatin1Char(')')) && desc.contains(QLatin1Char('(')))
      desc = desc.left(desc.lastIndexOf(QLatin1Char('('))).trimmed();
    out << QStringLiteral("%1 (%2)").arg(desc, patterns.trimmed());
  }
  if (out.isEmpty())
    out << QStringLiteral("* (*)");
  return out;
}

// The extension of the filter's first pattern ("*.gif" gives "gif"); none for "*.*" or "*".
QString FirstFilterExtension(const QString &filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  if (parts.size() < 2)
    return {};
  const QString pattern = parts[1].split(QLatin1Char(';')).first().trimmed();
  if (!pattern.startsWith(QLatin1String("*.")))
    return {};
  const QString extension = pattern.mid(2);
  if (extension.isEmpty() || extension.contains(QLatin1Char('*')) ||
      extension.contains(QLatin1Char('?')))
    return {};
  return extension;
}

// The folder the dialog opens in. The toolkit takes a folder that does not exist for a folder
// and a file name, and would put its last part into the name box: the home folder instead.
QString StartFolder(const QString &folder) {
  if (folder.isEmpty())
    return folder;
  const QString real = RealPath(folder);
  return QFileInfo(real).isDir() ? real : QDir::homePath();
}

// The toolkit's own file dialog refills its folder list and its file-type list many times while
// it is set up and while a folder loads: a refill empties a list and fills it again, and each
// pass of the folder's loading sets the folder's entry anew. Each of them tells a screen reader
// that the list's entry changed (hundreds of times on a busy machine), and the screen reader,
// flooded, drops what it should say. While the dialog is built and runs, the lists' announcements
// wait until the events of the refill have run; then one is made, with the entry the list shows,
// when that is not the entry announced last.
//
// The toolkit also sets up the rest of the dialog before it shows it: its buttons' names,
// descriptions and states, the side bar's first entry and the focus. A screen reader has nothing
// to say of a window that is not on screen, yet it takes each such announcement in turn, and on a
// busy machine it reaches the dialog itself only seconds after the dialog came. Until a dialog
// has been on screen its announcements are dropped, all but its controls' coming and going, which
// keep the tree a screen reader reads the shown dialog from. Every other announcement goes on as
// it comes.
class FileDialogLists {
public:
  // Before the dialog is built: its construction refills the lists too.
  FileDialogLists() {
    outer_ = current_;
    current_ = this;
    next_ = QAccessible::installUpdateHandler(Handle);
  }
  ~FileDialogLists() {
    QAccessible::installUpdateHandler(next_);
    current_ = outer_;
  }
  FileDialogLists(const FileDialogLists &) = delete;
  FileDialogLists &operator=(const FileDialogLists &) = delete;

  // The entries the lists show once the dialog is set up: a screen reader reads them when it
  // comes to a list, so they are news only when they change from here on.
  void TakeShownEntries(QFileDialog &dlg) {
    for (const char *name : kNames)
      if (auto *combo = dlg.findChild<QComboBox *>(QLatin1String(name)))
        Entry(combo).announced = combo->currentText();
  }

private:
  static constexpr const char *kNames[] = {"lookInCombo", "fileTypeCombo"};
  struct List {
    QPointer<QComboBox> combo;
    QString announced;
    bool waiting = false;
  };

  // One of the two lists of a file dialog of the toolkit's own (a desktop's own dialog has none).
  static QComboBox *DialogList(QObject *object) {
    auto *combo = qobject_cast<QComboBox *>(object);
    if (!combo || std::none_of(std::begin(kNames), std::end(kNames), [combo](const char *name) {
          return combo->objectName() == QLatin1String(name);
        }))
      return nullptr;
    for (QObject *p = combo->parent(); p; p = p->parent())
      if (qobject_cast<QFileDialog *>(p))
        return combo;
    return nullptr;
  }

  List &Entry(QComboBox *combo) {
    for (List &list : lists_)
      if (list.combo == combo)
        return list;
    lists_.push_back({combo, QString(), false});
    return lists_.back();
  }

  static void Handle(QAccessibleEvent *event) {
    if (!current_) {
      ToBridge(event);
      return;
    }
    if (current_->BeforeTheDialogIsShown(*event))
      return;
    if (event->type() == QAccessible::ValueChanged && current_->Held(event->object()))
      return;
    Pass(event);
  }

  bool BeforeTheDialogIsShown(const QAccessibleEvent &event) {
    if (event.type() == QAccessible::ObjectCreated || event.type() == QAccessible::ObjectDestroyed)
      return false;
    QObject *object = event.object();
    while (object && !object->isWidgetType())
      object = object->parent();
    auto *dialog =
        object ? qobject_cast<QFileDialog *>(static_cast<QWidget *>(object)->window()) : nullptr;
    if (!dialog)
      return false;
    const auto seen = std::find(shown_.begin(), shown_.end(), dialog);
    if (seen != shown_.end())
      return false;
    if (dialog->isVisible()) {
      shown_.emplace_back(dialog);
      return false;
    }
    return true;
  }

  bool Held(QObject *object) {
    QComboBox *combo = DialogList(object);
    if (!combo)
      return false;
    List &list = Entry(combo);
    if (!list.waiting) {
      list.waiting = true;
      QMetaObject::invokeMethod(
          combo,
          [combo] {
            if (current_)
              current_->AnnounceIfChanged(combo);
          },
          Qt::QueuedConnection);
    }
    return true;
  }

  void AnnounceIfChanged(QComboBox *combo) {
    List &list = Entry(combo);
    list.waiting = false;
    const QString shown = combo->currentText();
    if (shown == list.announced)
      return;
    list.announced = shown;
    QAccessibleValueChangeEvent event(combo, shown);
    Pass(&event);
  }

  // To the handler that was there before, else to the desktop's accessibility bridge.
  static void Pass(QAccessibleEvent *event) {
    if (current_ && current_->next_)
      current_->next_(event);
    else
      ToBridge(event);
  }
  // The toolkit gives an event to the bridge itself while no handler is installed.
  static void ToBridge(QAccessibleEvent *event) {
    const QAccessible::UpdateHandler installed = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(installed);
  }

  static inline FileDialogLists *current_ = nullptr;
  FileDialogLists *outer_ = nullptr;
  QAccessible::UpdateHandler next_ = nullptr;
  std::vector<List> lists_;
  std::vector<QPointer<QFileDialog>> shown_;
};

void SetUpFileDialog(QFileDialog &dlg, bool save, const QString &title, const QString &filter,
                     const QString &folder, const QString &fileName, int filterIndex) {
  dlg.setWindowTitle(title);
  const QString start = StartFolder(folder);
  if (!start.isEmpty())
    dlg.setDirectory(start);
  const QStringList filters = QtFilters(filter);
  dlg.setNameFilters(filters);
  if (filterIndex >= 1 && filterIndex <= filters.size())
    dlg.selectNameFilter(filters[filterIndex - 1]);
  if (save) {
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setDefaultSuffix(FirstFilterExtension(filter));
    if (!fileName.isEmpty())
      dlg.selectFile(fileName);
  } else {
    dlg.setFileMode(QFileDialog::ExistingFile);
  }
}

// Runs the toolkit's dialog; a scripted action answers it from inside its loop. Empty when
// cancelled.
QString RunFileDialog(QFileDialog &dlg, std::function<void(QFileDialog &)> action) {
  if (action) {
    // Headless there is no desktop dialog: the action drives the toolkit's own.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    QTimer::singleShot(0, &dlg, [&dlg, &action] {
      action(dlg);
      if (dlg.isVisible()) {
        DialogSeam::RecordUnanswered();
        dlg.reject();
      }
    });
  }
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
    return {};
  return dlg.selectedFiles().first();
}

QString FileDialog(const QString &kind, const QString &title, const QString &filter,
                   const QString &folder, const QString &fileName, int filterIndex) {
  ShownBox box{kind, title, title, 0, folder, filter};
  box.fileName = fileName;
  DialogSeam::Record(box);
  QString path;
  if (!DialogSeam::TakeText(path)) {
    std::function<void(QFileDialog &)> action;
    if (!DialogSeam::TakeFileDialogAction(action) && !OnScreen()) {
      DialogSeam::RecordUnanswered();
      return {};
    }
    FileDialogLists lists;
    QFileDialog dlg(DialogOwner());
    SetUpFileDialog(dlg, kind == QLatin1String("save"), title, filter, folder, fileName,
                    filterIndex);
    lists.TakeShownEntries(dlg);
    path = RunFileDialog(dlg, std::move(action));
    if (path.isEmpty())
      return {};
  }
  if (!path.isEmpty() && g_folderHook)
    g_folderHook(QFileInfo(path).absolutePath());
  return path;
}

} // namespace

QString ShowOpenDialog(const QString &title, const QString &filter, const QString &folder,
                       int filterIndex) {
  return FileDialog(QStringLiteral("open"), title, filter, folder, QString(), filterIndex);
}

QString ShowSaveDialog(const QString &title, const QString &filter, const QString &folder,
                       const QString &fileName, int filterIndex) {
  return FileDialog(QStringLiteral("save"), title, filter, folder, fileName, filterIndex);
}

void SetFileDialogFolderHook(std::function<void(const QString &)> hook) {
  g_folderHook = std::move(hook);
}

bool ShowColorDialog(int &colour) {
  DialogSeam::Record({QStringLiteral("colour"), QString(), QString(), colour});
  int chosen = 0;
  if (!DialogSeam::TakeColour(chosen)) {
    if (!OnScreen()) {
      DialogSeam::RecordUnanswered();
      return false;
    }
    const QColor c = QColorDialog::getColor(QColor::fromRgb(ToQRgb(colour)), DialogOwner());
    if (!c.isValid())
      return false;
    chosen = RGB(c.red(), c.green(), c.blue());
  }
  if (chosen < 0)
    return false;
  colour = chosen & 0xFFFFFF;
  return true;
}

void ClipboardClear() {
  g_privateClipboard = QImage();
  g_privateHasPicture = false;
  if (OnScreen())
    QGuiApplication::clipboard()->clear();
}

bool ClipboardSetPicture(const QImage &picture) {
  if (picture.isNull())
    return false;
  if (!OnScreen()) {
    g_privateClipboard = picture.convertToFormat(QImage::Format_RGB32);
    g_privateHasPicture = true;
    return true;
  }
  QGuiApplication::clipboard()->setImage(picture.convertToFormat(QImage::Format_RGB32));
  return true;
}

bool ClipboardHasPicture() {
  if (!OnScreen())
    return g_privateHasPicture;
  const QMimeData *d = QGuiApplication::clipboard()->mimeData();
  return d && d->hasImage();
}

QImage ClipboardPicture() {
  if (!OnScreen())
    return g_privateHasPicture ? g_privateClipboard : QImage();
  const QImage img = QGuiApplication::clipboard()->image();
  return img.isNull() ? QImage() : img.convertToFormat(QImage::Format_RGB32);
}

} // namespace platform
