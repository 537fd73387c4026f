#include "ui/file_names.h"

#include <QDir>
#include <QFileInfo>

#include "core/app_state.h"
#include "core/message_catalogue.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "ui/messages.h"

QString LastBaseName;

int CheckFileExists(const QString &path) {
  if (path.isEmpty())
    return -2;
  // A name the file system cannot hold, or a folder that cannot be read, makes the search
  // itself fail.
  if (path.contains(QChar(0)))
    return -99;
  try {
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    if (cut + 1 >= path.size())
      return -1; // a folder, not a file name
    const QFileInfo folder(platform::RealPath(cut < 0    ? QStringLiteral(".")
                                              : cut == 0 ? QStringLiteral("/")
                                                         : path.left(cut)));
    if (folder.isDir() && !folder.isReadable())
      return -99;
    return platform::ListFiles(path).isEmpty() ? -1 : 0;
  } catch (...) {
    return -99;
  }
}

QString GetBaseName(const QString &path) {
  QString result;
  const qsizetype sep = platform::LastSeparator(path);
  if (sep >= 0) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot > sep)
      result = path.mid(sep + 1, dot - sep - 1);
  } else {
    // A bare name: the text before its first "."; a name without one is kept whole.
    const qsizetype dot = path.indexOf(QLatin1Char('.'));
    result = dot >= 0 ? path.left(dot) : path;
  }
  LastBaseName = result;
  return result;
}

int ConfirmOverwrite() {
  ShowMessage(kMsgSameNameExists);
  PromptText = QStringLiteral("上書きしてよろしいですか？");
  const int reply =
      platform::MsgBox(PromptText, platform::kQuestion | platform::kYesNo, QStringLiteral("紙凪"));
  return reply == platform::kYes ? 0 : -1;
}
