#include "app/undo.h"

#include <algorithm>
#include <cstring>

#include "app/model_file.h"
#include "app/choose_and_read.h"
#include "app/shared_state.h"

std::array<uint8_t, kUndoBufferBytes> UndoBuffer{};
std::array<int16_t, 6> UndoView{};
int16_t UndoModelShown = 0;

void SaveUndoSnapshot() {
  if (JobRunning == 1) return;
  UseUndoBuffer = 1;
  SaveModelFile();
  UseUndoBuffer = 0;
}

FileStatus LoadUndoSnapshot() {
  UseUndoBuffer = 1;
  int16_t mode = 0;
  QString path;
  const FileStatus status = LoadModelFile(mode, path);
  UseUndoBuffer = 0;
  return status;
}

bool HasUndoSnapshot() { return UndoBuffer[0] != 0; }

void TakeUndoImage() {
  if (JobRunning == 1) return;
  QByteArray image;
  const int skipped = BuildModelImage(false, image);
  for (int i = 0; i < skipped; ++i) FileHooks().showMessage(9);
  // An image that does not fit leaves no snapshot at all.
  if (image.size() > kUndoImageMaxBytes) {
    UndoBuffer[0] = 0;
    return;
  }
  std::fill(UndoBuffer.begin(), UndoBuffer.end(), 0);
  std::memcpy(UndoBuffer.data(), image.constData(), static_cast<size_t>(image.size()));
  FileHooksType& h = FileHooks();
  const std::array<int16_t, 3> angles = h.previewAngles();
  UndoView = {angles[0], angles[1], angles[2], ViewElevation, ViewAzimuth, DisplayMode};
  UndoModelShown = h.modelWindowVisible() ? 1 : 0;
}

FileStatus ApplyUndoImage() {
  if (UndoBuffer[0] == 0) return MakeFileStatus(FileCode::kNoSnapshot);
  FileHooksType& h = FileHooks();
  ParsedModel model;
  const FileStatus status = ParseModelImage(UndoBuffer.data(), kUndoImageMaxBytes, model);
  if (!status.ok()) {
    // Only the program writes the snapshot; one that does not read back is a broken state.
    UndoBuffer[0] = 0;
    h.showMessage(9);
    return status;
  }
  CommitParsedModel(model, status);
  // The model now differs from the saved one again.
  ModelChanged = 1;

  ViewElevation = UndoView[3];
  ViewAzimuth = UndoView[4];
  h.setPreviewAngles({UndoView[0], UndoView[1], UndoView[2]});
  DisplayMode = UndoView[5];
  h.applyEditModePen();

  SelectedPart = -1;
  h.clearJoinAfterUndo();
  UndoBuffer[0] = 0;
  if (UndoModelShown == 1) {
    h.showModelWindow();
    h.drawModelView();
  }
  h.refreshModelPicture();
  h.refreshEditCanvas(-1);
  h.showGuide(-1);
  return status;
}
