// The solid file (.tob): one solid's rows, high byte first, then one 0 byte; no name, no part.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "core/model_file_status.h"

// The longest solid file read: rows 0..800 and the closing 0 byte.
inline constexpr int kMaxSolidFileBytes = 2 * 801 + 1;

// The bytes of the solid in `slot`; kBadFace etc. (message 9) when its rows are no solid.
FileStatus BuildSolidFile(int slot, QByteArray &out);
// Writes the solid in `slot` to `path` (whole, then renamed over it). Does not report.
FileStatus WriteSolidFile(int slot, const QString &path);
// Reads the solid file at `path` into the first free slot, names it after the file and places
// it in the model. A refused file leaves the slot free. Does not report failures.
FileStatus ReadSolidFile(const QString &path);

// The main window's "save solid" command: the selected solid, through the save dialog.
FileStatus SaveSolidCommand();
// Reads a solid file: mode 0 asks with the open dialog, any other mode reads `path`.
// Reports its own failures.
FileStatus LoadSolidFile(int16_t &mode, QString &path);
