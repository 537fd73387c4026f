// Merging a model file into the model on screen: its parts and solids are added after the
// existing ones, with shifted part numbers and slots.
#pragma once

#include <QString>

#include "core/model_file_status.h"

struct ImportOffsets {
  int slotOffset = 0; // added to every imported solid slot and parent slot
  int partOffset = 0; // added to every imported part number
};
// The offsets an import into the current model uses.
ImportOffsets ComputeImportOffsets();

// Reads the model file at `path` and merges it. Every target slot and part number is worked
// out first; an import that would leave the tables is refused before anything is written.
// Does not report failures.
FileStatus ImportModelFrom(const QString &path);
// The main window's import command: takes the undo snapshot, asks for the file with the open
// dialog (the choice goes into `path`) and imports it. Reports its own failures.
FileStatus ImportModelFile(QString &path);
