// Tests that need mounts of their own (a read-only folder, a small full file system): they run in
// a child process of the test program, in a mount namespace of its own, so that no mount reaches
// the machine or the other tests. Making one takes the right to mount (root, as the tests run).
#pragma once

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <cstring>
#include <vector>

namespace testsupport {

// One mount of the child's namespace, as mount(2) takes it; kReadOnlyBind mounts `source` again
// at `target`, read-only.
struct OwnMount {
  QByteArray source, target, type, options;
  unsigned long flags = 0;
};
constexpr unsigned long kReadOnlyBind = MS_BIND | MS_RDONLY;

// Runs the tests of this program that `filter` names (ones that ordinary runs leave out, named
// DISABLED_) in a child process with `mounts` made in its own mount namespace and `env` added to
// its environment. Succeeds when the child ran `count` tests and all passed; else fails with its
// output, which says why when a mount could not be made.
inline testing::AssertionResult RunWithOwnMounts(const QString &filter, int count,
                                                 const std::vector<OwnMount> &mounts,
                                                 const QProcessEnvironment &env) {
  QProcess child;
  QProcessEnvironment all = QProcessEnvironment::systemEnvironment();
  for (const QString &name : env.keys())
    all.insert(name, env.value(name));
  child.setProcessEnvironment(all);
  child.setProcessChannelMode(QProcess::MergedChannels);
  // Between fork and exec only system calls: everything they take is made here.
  child.setChildProcessModifier([&mounts] {
    const auto fail = [](const char *what, const char *where) {
      const char *reason = std::strerror(errno);
      for (const char *text : {"own mount namespace: ", what, " ", where, ": ", reason, "\n"})
        if (::write(2, text, std::strlen(text)) < 0)
          break;
      ::_exit(97);
    };
    if (::unshare(CLONE_NEWNS) != 0)
      fail("unshare", "");
    // The namespace's mounts stay its own.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      fail("making private", "/");
    for (const OwnMount &m : mounts) {
      const bool readOnlyBind = (m.flags & kReadOnlyBind) == kReadOnlyBind;
      const unsigned long flags = readOnlyBind ? static_cast<unsigned long>(MS_BIND) : m.flags;
      if (::mount(m.source.constData(), m.target.constData(),
                  m.type.isEmpty() ? nullptr : m.type.constData(), flags,
                  m.options.isEmpty() ? nullptr : m.options.constData()) != 0)
        fail("mount", m.target.constData());
      if (readOnlyBind && ::mount(nullptr, m.target.constData(), nullptr,
                                  MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        fail("read-only", m.target.constData());
    }
  });
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_also_run_disabled_tests"),
               QStringLiteral("--gtest_filter=") + filter});
  const bool finished = child.waitForFinished(300000);
  if (!finished) {
    child.kill();
    child.waitForFinished(30000);
  }
  const QString output = QString::fromLocal8Bit(child.readAll());
  const QString passed = QStringLiteral("[  PASSED  ] %1 test%2")
                             .arg(count)
                             .arg(count == 1 ? QString() : QStringLiteral("s"));
  if (finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
      output.contains(passed))
    return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << (finished ? "" : "the child did not finish\n") << output.toStdString();
}

} // namespace testsupport
