// The record of the package saves the program has begun, so that the next start puts right one
// that was stopped half-way wherever it was made: a folder of the user's outside the installation
// too, which the start does not look through otherwise (every save of a read-only installation
// goes to such a folder). The record is a file of its own beside the installation record
// (registry.ini, which the updater reads, stays as it is), found by the same rule, one line an
// archive: its absolute path, with its folder's links resolved. A save adds its line before it
// writes the first file beside the package and removes it once it has finished, well or not.
// The record is as optional as the installation record: where it cannot be written the save goes
// on, and the marker beside the package serves the next open or save of it.
#pragma once

#include <QString>
#include <climits>

// The most a record may hold, far beyond what the program itself writes there, so that neither
// a start nor a save reads more: a record past it is none the program wrote, and is removed
// unread, with nothing it names touched. A line is a canonical folder (at most PATH_MAX - 1
// bytes), "/", a name (at most NAME_MAX) and a line feed. At most one save runs at a time (one
// copy of the program runs for a user, and saves do not nest), so a record holds one line while
// a save runs, and one more for each save stopped by a kill whose package no start since could
// put right; every start drops the other lines. The bound holds 64 of the longest lines.
inline constexpr qint64 kReplacementRecordBound = 64 * qint64(PATH_MAX + NAME_MAX + 1);

// <config>/kirevo/replacements, beside the installation record.
QString ReplacementRecordFile();

// Adds the save of the package whose archive is `archive` (an absolute path). False when the
// record could not be written.
bool RecordReplacement(const QString &archive);
// Removes the line of `archive`, once its save has finished or its package has been put right.
void ForgetReplacement(const QString &archive);

// At start: the package of each line is put right as a save stopped half-way left it
// (PutPairRight), and the line goes. A line whose folder is gone, is reached through a link or is
// not the user's is dropped without touching anything; one whose package could not be put right
// stays for the next start. A record past the bound is removed, none of its lines acted on.
void FinishRecordedReplacements();
