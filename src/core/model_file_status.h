// The result of the model and solid file readers and writers: what happened, and which
// catalogue message and guide text tell the user about it. The readers and writers never
// throw; they return one of these and leave the tables untouched unless the code is kOk.
#pragma once

#include "core/message_catalogue.h"

enum class FileCode {
  kOk,
  kBusy,                // a print run or the name dialog holds JobRunning
  kCancelled,           // the file dialog was cancelled
  kEmptyName,           // the dialog returned no name: ends quietly
  kNotFound,            // message 10
  kReadFailed,          // the file could not be opened or read
  kTooLarge,            // longer than the reader accepts
  kNotModel,            // no "TMOD" signature
  kTruncated,           // the image ends inside a part record or a solid record's head
  kMissingEndMark,      // no marker where the next solid entry or the end must begin
  kBadPart,             // a part number outside 0..198
  kDuplicatePart,       // the same part number twice
  kBadSlot,             // a solid slot outside 1..127
  kDuplicateSlot,       // the same solid slot twice
  kOverlongRecord,      // a solid record with more values than a slot has rows
  kBadVertexList,       // vertex capacity or vertex end mark outside the slot
  kBadFace,             // a face's corner count or corner numbers do not fit the vertex list
  kFaceListUnended,     // the face records do not end within the slot
  kMarkerBytesInSolid,  // a solid's bytes hold what the model image reader takes for a marker
  kNoFreeSlot,          // message 2
  kNoFreePart,          // message 9: the solid stays in the list without a part
  kNothingSelected,     // message 11 (saving) or 7 (placing)
  kKeptOldFile,         // the user refused to overwrite
  kImageTooLarge,       // the writer's image would not load again: message 106
  kWriteFailed,         // the file could not be written
  kPackageNotSupported, // import of an archive
  kImportOutOfRange,    // shifted slots or parts would leave the tables
  kNoSnapshot,          // undo without a snapshot
};

struct FileStatus {
  FileCode code = FileCode::kOk;
  int message = 0;    // catalogue message to show, 0 = none
  int guide = 0;      // guide text to show after it, 0 = none
  int repairs = 0;    // broken joins that the reader mended (one message 23 each)
  int partsFreed = 0; // parts dropped because their solid is not in the file

  bool ok() const { return code == FileCode::kOk; }
};

inline FileStatus MakeFileStatus(FileCode code, int message = 0, int guide = 0) {
  FileStatus s;
  s.code = code;
  s.message = message;
  s.guide = guide;
  return s;
}

// The status of every malformed image or solid file: message 21, "not a model of this
// program".
inline FileStatus RefusedFile(FileCode code) { return MakeFileStatus(code, kMsgNotAModel); }
