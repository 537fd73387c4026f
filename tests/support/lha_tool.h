// Runs the lhasa tool, the independent check of the archives the program writes.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

// Runs /usr/bin/lha in `folder`; returns its exit code (-1 when it did not end normally) and
// its merged output in `out`.
inline int RunLha(const QStringList &args, const QString &folder, QByteArray *out = nullptr) {
  QProcess p;
  p.setWorkingDirectory(folder);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.setStandardInputFile(QProcess::nullDevice());
  p.start(QStringLiteral("/usr/bin/lha"), args);
  if (!p.waitForFinished(-1))
    return -1;
  if (out)
    *out = p.readAll();
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace testsupport
