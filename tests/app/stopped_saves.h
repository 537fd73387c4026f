// Package saves stopped at each of their steps, as a killed program stops them: what the disk
// holds at each step is copied aside while the save goes on, and put back before the start or the
// open that follows. Shared by the package tests and the read-only installation's.
#pragma once

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <string>
#include <utility>

#include "app/package_open.h"
#include "app/package_pair.h"
#include "app/replacement_record.h"
#include "core/model_store.h"
#include "platform/dialogs.h"
#include "platform/steps.h"
#include "support/file_bytes.h"

namespace stopped {

// A copy at `to` of the folder `from` as it is at this moment, with its modes, owners and hard
// links: what a program killed now leaves on the disk.
inline void CopyAsItIs(const QString &from, const QString &to) {
  QDir().mkpath(QFileInfo(to).absolutePath());
  ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), from, to}), 0);
}

// Watches the steps of the file work while it lives.
class StepWatch {
public:
  explicit StepWatch(platform::StepWatcher watcher) { platform::StepSeam() = std::move(watcher); }
  ~StepWatch() { platform::StepSeam() = nullptr; }
  StepWatch(const StepWatch &) = delete;
  StepWatch &operator=(const StepWatch &) = delete;
};

// The package files of "robo+3" in a folder: each name with its bytes (their digest when they
// are many).
inline std::string PackageIn(const QString &folder) {
  std::string files;
  for (const QString &name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
    if (!name.startsWith(QStringLiteral("robo+3.")) || name.endsWith(QStringLiteral(".part")))
      continue;
    const QByteArray bytes = testsupport::ReadBytes(folder + QLatin1Char('/') + name);
    files += name.toStdString() + ": " +
             (bytes.size() < 20 ? bytes
                                : QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex())
                 .toStdString() +
             "\n";
  }
  return files;
}

// Every hidden name of a folder.
inline std::string HiddenIn(const QString &folder) {
  QStringList names;
  for (const QString &name : QDir(folder).entryList(
           QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
    if (name.startsWith(QLatin1Char('.')))
      names << name;
  return names.join(QLatin1Char(' ')).toStdString();
}

// The lines of the record of begun saves.
inline std::string RecordLines() {
  return testsupport::ReadBytes(ReplacementRecordFile()).toStdString();
}

// The saves a stopped save is tried with.
struct SaveCase {
  const char *what;
  bool parts; // a thumbnail is made
  bool over;  // an old package of the same name and genre is there
};
inline constexpr SaveCase kSaveCases[] = {
    {"over an old package", true, true},
    {"over an old package, a model without parts", false, true},
    {"a new package", true, false},
    {"a new package, a model without parts", false, false},
};

// A save of the package "robo+3" into `folder` (a folder of the user's outside the installation),
// genre 3, stopped at each of its steps, with and without a thumbnail, over an old package and as a
// new one. The next start, and an open of the package where its archive is there to be opened,
// leave one whole package, the old one or, once the save had begun to replace the old files, the
// new one, no hidden file beside it, and no line in the record. `makeModel(parts)` makes a model of
// one solid anew, with parts or without; `save(chosen, overwrite)` saves it as the user does,
// answering the overwrite question when `overwrite`; `start()` does what the next start does to put
// saves right.
template <class MakeModel, class Save, class Start>
void ExpectStoppedSavesPutRight(const QString &folder, const QString &scratch, MakeModel makeModel,
                                Save save, Start start) {
  const QString record = ReplacementRecordFile();
  const QString archive = folder + QStringLiteral("/robo+3.lzh");
  for (const SaveCase &c : kSaveCases) {
    SCOPED_TRACE(c.what);
    const QString aside = scratch + QStringLiteral("/stopped");
    QDir(aside).removeRecursively();
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile::remove(record);
    if (c.over) {
      // The old package is a whole one of another model, so that an open of it opens.
      makeModel(true);
      SolidList().SetList(0, QStringLiteral("古い"));
      ASSERT_TRUE(save(folder + QStringLiteral("/robo.jpg"), false));
    }
    const std::string oldPackage = PackageIn(folder);
    makeModel(c.parts);

    QStringList steps;
    {
      const StepWatch watch([&](std::string_view step, const QString &) {
        steps << QString::fromUtf8(step.data(), static_cast<int>(step.size()));
        const QString at = aside + QStringLiteral("/%1").arg(steps.size());
        CopyAsItIs(folder, at + QStringLiteral("/folder"));
        if (QFileInfo::exists(record))
          CopyAsItIs(record, at + QStringLiteral("/record"));
      });
      ASSERT_TRUE(save(folder + QStringLiteral("/robo.jpg"), c.over));
    }
    const std::string newPackage = PackageIn(folder);
    ASSERT_NE(newPackage, oldPackage);
    EXPECT_EQ(RecordLines(), "") << "a save that finished leaves no line";
    const QString replacing = QString::fromUtf8(kStepReplacing.data());
    ASSERT_TRUE(steps.contains(replacing)) << steps.join(QStringLiteral(", ")).toStdString();

    for (int i = 0; i < steps.size(); ++i) {
      SCOPED_TRACE("stopped at step " + std::to_string(i + 1) + ", " + steps[i].toStdString());
      const std::string &whole = i >= steps.indexOf(replacing) ? newPackage : oldPackage;
      const QString at = aside + QStringLiteral("/%1").arg(i + 1);
      const auto putBack = [&] {
        QDir(folder).removeRecursively();
        CopyAsItIs(at + QStringLiteral("/folder"), folder);
        QFile::remove(record);
        if (QFileInfo::exists(at + QStringLiteral("/record")))
          CopyAsItIs(at + QStringLiteral("/record"), record);
      };
      putBack();
      start();
      EXPECT_EQ(PackageIn(folder), whole) << "after the next start";
      EXPECT_EQ(HiddenIn(folder), "") << "after the next start";
      EXPECT_EQ(RecordLines(), "") << "after the next start";

      putBack();
      if (!QFileInfo::exists(archive))
        continue; // a new package with no archive in place yet: nothing to open
      platform::DialogSeam::Reset();
      OpenModelPackage(archive);
      std::string shown;
      for (const platform::ShownBox &box : platform::DialogSeam::Shown())
        shown += box.kind.toStdString() + ": " + box.prompt.toStdString() + "\n";
      EXPECT_EQ(shown, "") << "after an open";
      EXPECT_EQ(PackageIn(folder), whole) << "after an open";
      EXPECT_EQ(HiddenIn(folder), "") << "after an open";
      EXPECT_EQ(RecordLines(), "") << "after an open";
    }
  }
  QFile::remove(record);
}

} // namespace stopped
