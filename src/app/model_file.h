// The model file (.tmo): reading a model into the tables, writing the tables as a model file,
// and the model's texts that travel with the file.
#pragma once

#include <QString>
#include <cstdint>

#include "core/model_file_image.h"
#include "core/model_file_status.h"

// The model's texts (ModelText1, ModelText2, ModelGenre) are in core/model_file_image.h.
extern int16_t UseUndoBuffer; // 1 = SaveModelFile/LoadModelFile work on the undo image

// Writes the model: into the undo image when UseUndoBuffer is 1, otherwise as a model
// package. Does nothing while a job runs.
void SaveModelFile();
// Reads a model: the undo image when UseUndoBuffer is 1; otherwise mode 99 reads `path` and
// any other mode asks with the open dialog and puts the choice into `path`. Reports its own
// failures and returns what happened.
FileStatus LoadModelFile(int16_t &mode, QString &path);

// Reads the model file at `path` (an archive goes to the package opener) and replaces the
// current model with it. A refused file leaves the model, ModelName and the texts as they
// were. Does not report the status.
FileStatus OpenModelFile(const QString &path);
// Writes the current model, text trailer included, as the model file `path` (written whole
// beside it, then renamed over it). A model that would not load again is refused with
// message 106 before any file is touched. Does not report the status.
FileStatus WriteModelFile(const QString &path);
// Whether the model file of the current model would load again (message 106 when not); the
// package flow asks this before it touches its first file.
FileStatus CheckModelFileFits();

// The start of every model load, the undo included: the animation stopped, the editor reset.
void PrepareModelLoad();
// Replaces the current model with a parsed one: the tables, the solid list and the per-part
// view tables are cleared and refilled; each mended join shows message 23.
void CommitParsedModel(const ParsedModel &model, const FileStatus &parseStatus);
