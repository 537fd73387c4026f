// The archiver's command strings. Only a fixed set of switches is known; every
// other word is a path, and once a path has been seen nothing more is taken for
// a switch. A quoted word is always a path. Paths must not hold '"' or control
// characters.
#include <QFileInfo>
#include <cstring>

#include "platform/files.h"
#include "platform/lha.h"
#include "platform/sjis.h"

namespace platform {

namespace {

struct Word {
  QString text;
  bool quoted = false;
};

bool Split(const QString &command, std::vector<Word> &words, QString &why) {
  for (const QChar c : command) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
      why = QStringLiteral("コマンドに制御文字があります");
      return false;
    }
  }
  int i = 0;
  const int n = command.size();
  while (i < n) {
    if (command[i] == QLatin1Char(' ')) {
      ++i;
      continue;
    }
    Word w;
    if (command[i] == QLatin1Char('"')) {
      const int close = command.indexOf(QLatin1Char('"'), i + 1);
      if (close < 0 || (close + 1 < n && command[close + 1] != QLatin1Char(' '))) {
        why = QStringLiteral("パスに \" があります");
        return false;
      }
      w.text = command.mid(i + 1, close - i - 1);
      w.quoted = true;
      i = close + 1;
    } else {
      int end = command.indexOf(QLatin1Char(' '), i);
      if (end < 0)
        end = n;
      w.text = command.mid(i, end - i);
      if (w.text.contains(QLatin1Char('"'))) {
        why = QStringLiteral("パスに \" があります");
        return false;
      }
      i = end;
    }
    words.push_back(w);
  }
  return true;
}

// The switches of the program's commands. They do not change what the layer
// does: names are always stored and extracted without folder parts, existing
// files are replaced, and no message box is shown.
bool KnownSwitch(const QString &s) {
  static const char *const known[] = {"-x1", "-a1", "-r2", "-jp1", "-c0", "-m1", "-n1"};
  for (const char *k : known)
    if (s.compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

bool HasWildcard(const QString &s) {
  return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?'));
}

LhaStatus Pack(const QString &archive, const QStringList &sources) {
  const QString self = QFileInfo(RealPath(archive)).absoluteFilePath();
  QStringList files;
  for (const QString &src : sources) {
    QString folder, pattern;
    if (HasWildcard(src)) {
      folder = QFileInfo(RealPath(src)).absolutePath();
      pattern = src;
    } else if (FolderExists(src)) {
      folder = RealPath(src);
      pattern = folder + QStringLiteral("/*");
    } else if (FileExists(src)) {
      files << RealPath(src);
      continue;
    } else {
      return {kLhaBadPath, QStringLiteral("ファイルがありません: ") + src};
    }
    for (const QString &name : ListFiles(pattern)) {
      const QString path = folder + QLatin1Char('/') + name;
      if (QFileInfo(path).absoluteFilePath() != self)
        files << path;
    }
  }
  return LhaPack(archive, files);
}

QString Listing(const std::vector<LhaEntry> &entries) {
  QString text;
  for (const LhaEntry &e : entries)
    text += QStringLiteral("%1 %2 %3 %4 %5\r\n")
                .arg(e.name)
                .arg(e.size)
                .arg(e.packed)
                .arg(e.method)
                .arg(e.crc, 4, 16, QLatin1Char('0'));
  return text;
}

LhaStatus Run(const QString &command) {
  std::vector<Word> words;
  QString why;
  if (!Split(command, words, why))
    return {kLhaBadPath, why};
  if (words.empty() || words[0].quoted)
    return {kLhaBadCommand, QStringLiteral("コマンドがありません")};
  const QString verb = words[0].text.toLower();
  QStringList paths;
  for (size_t i = 1; i < words.size(); ++i) {
    const Word &w = words[i];
    if (paths.isEmpty() && !w.quoted && w.text.startsWith(QLatin1Char('-'))) {
      if (!KnownSwitch(w.text))
        return {kLhaBadCommand, QStringLiteral("知らないスイッチです: ") + w.text};
      continue;
    }
    paths << w.text;
  }
  if (paths.isEmpty())
    return {kLhaBadCommand, QStringLiteral("書庫の名前がありません")};
  const QString archive = paths.takeFirst();
  if (verb == QLatin1String("a")) {
    if (paths.isEmpty())
      return {kLhaBadCommand, QStringLiteral("書庫に入れるファイルがありません")};
    return Pack(archive, paths);
  }
  if (verb == QLatin1String("e") || verb == QLatin1String("x")) {
    if (paths.size() > 1)
      return {kLhaBadCommand, QStringLiteral("展開先は一つだけです")};
    const QString dest = paths.isEmpty() ? WorkingFolder() : paths.first();
    // Extracting into the archive's own folder never replaces the archive
    // itself.
    QStringList refused;
    const QFileInfo self(RealPath(archive));
    if (self.absolutePath() == QFileInfo(RealPath(dest)).absoluteFilePath())
      refused << self.fileName();
    return LhaExtract(archive, dest, refused);
  }
  if (!paths.isEmpty())
    return {kLhaBadCommand, QStringLiteral("余分なパスがあります")};
  if (verb == QLatin1String("l") || verb == QLatin1String("v")) {
    std::vector<LhaEntry> entries;
    LhaStatus s = LhaList(archive, entries);
    if (s.ok())
      s.message = Listing(entries);
    return s;
  }
  if (verb == QLatin1String("t"))
    return LhaTest(archive);
  return {kLhaBadCommand, QStringLiteral("知らないコマンドです: ") + words[0].text};
}

} // namespace

int Unlha(const void * /*window*/, const QString &command, char *output, int size) {
  const LhaStatus s = Run(command);
  if (output && size > 0) {
    QByteArray text = ToSjis(s.message);
    // Cut at a character boundary so the text stays whole Shift JIS.
    int keep = 0;
    for (int i = 0; i < text.size();) {
      const int w = IsSjisLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
      if (i + w > size - 1)
        break;
      i += w;
      keep = i;
    }
    std::memcpy(output, text.constData(), size_t(keep));
    output[keep] = '\0';
  }
  return s.code;
}

} // namespace platform
