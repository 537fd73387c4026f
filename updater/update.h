// The update: finds the installation of the main program, merges the package's supplied models
// into it and replaces its program files; with no installation it keeps the package in the
// program folder for a later installation. The main program is never started.
#pragma once

#include <QString>
#include <QStringList>

#include "updater/message_box.h"

namespace updater {

// The default installation folder below the program folder, and the folder a package is kept
// in for a later installation.
inline constexpr char kDefaultInstallFolder[] = "Verdalis PRO";
inline constexpr char kKeepFolder[] = "vrdl_pro_temp3";

enum class UpdateOutcome {
  Updated,            // models merged, program files replaced
  NotInstalled,       // found, but the record has no version: models merged only
  NotFound,           // no installation: the package was kept, when there is a program folder
  ProgramFilesFailed, // models merged, a program file could not be replaced (none was)
  ManifestUnreadable, // the package's list of program files is missing or broken: nothing done
};

struct UpdateResult {
  UpdateOutcome outcome = UpdateOutcome::NotFound;
  QString installDir; // the installation found (Updated, NotInstalled, ProgramFilesFailed)
  QString file;       // the file that failed (ProgramFilesFailed, ManifestUnreadable)
};

// Runs the update for the package in packageFolder.
UpdateResult RunUpdate(const QString &packageFolder);

// The box that ends a run: its icon and its lines.
BoxIcon OutcomeIcon(const UpdateResult &result);
QStringList OutcomeLines(const UpdateResult &result);

} // namespace updater
