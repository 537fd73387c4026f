#include "app/undo.h"

#include <QStringList>
#include <algorithm>
#include <cstring>

#include "app/choose_and_read.h"
#include "app/model_file.h"
#include "core/message_catalogue.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "editor/canvas.h"
#include "editor/editor_state.h"
#include "platform/list_entries.h"
#include "ui/guide_line.h"
#include "ui/messages.h"
#include "view/join_parts.h"
#include "view/model_view.h"
#include "view/model_window.h"
#include "view/model_window_controls.h"
#include "view/view_state.h"

std::array<uint8_t, kUndoBufferBytes> UndoBuffer{};
std::array<int16_t, 6> UndoView{};
int16_t UndoModelShown = 0;

void SaveUndoSnapshot() {
  if (JobRunning == 1)
    return;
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
  if (JobRunning == 1)
    return;
  QByteArray image;
  const int skipped = BuildModelImage(false, image);
  for (int i = 0; i < skipped; ++i)
    ShowMessage(kMsgSystemError);
  // An image that does not fit, or would not read back, leaves no snapshot at all.
  if (image.size() > kUndoImageMaxBytes || !ModelImageReadsBack(image)) {
    UndoBuffer[0] = 0;
    return;
  }
  std::fill(UndoBuffer.begin(), UndoBuffer.end(), 0);
  std::memcpy(UndoBuffer.data(), image.constData(), static_cast<size_t>(image.size()));
  UndoView = {PreviewAngleX, PreviewAngleY, PreviewAngleZ, ViewElevation, ViewAzimuth, DisplayMode};
  UndoModelShown = ModelWindowShown() ? 1 : 0;
}

namespace {
// What an undo brought back, as a listener hears it: the solids by name and the model's parts.
QString UndoneText() {
  const platform::ListEntries &list = SolidList();
  QStringList names;
  for (int i = 0; i < list.ListCount(); ++i)
    names.push_back(list.List(i));
  int parts = 0;
  for (int p = 0; p < kModelParts; ++p)
    if (PartsTable(p, kPartSolid) > 0)
      ++parts;
  QString text = QStringLiteral("元に戻しました。立体 %1 個").arg(names.size());
  if (!names.isEmpty())
    text += QStringLiteral("（") + names.join(QStringLiteral("、")) + QStringLiteral("）");
  return text + QStringLiteral("、部品 %1 個").arg(parts);
}
} // namespace

FileStatus ApplyUndoImage() {
  if (UndoBuffer[0] == 0)
    return MakeFileStatus(FileCode::kNoSnapshot);
  ParsedModel model;
  const FileStatus status = ParseModelImage(UndoBuffer.data(), kUndoImageMaxBytes, model);
  if (!status.ok()) {
    // Only the program writes the snapshot; one that does not read back is a broken state.
    UndoBuffer[0] = 0;
    ShowMessage(kMsgSystemError);
    return status;
  }
  CommitParsedModel(model, status);
  // The model now differs from the saved one again.
  ModelChanged = 1;

  ViewElevation = UndoView[3];
  ViewAzimuth = UndoView[4];
  PreviewAngleX = UndoView[0];
  PreviewAngleY = UndoView[1];
  PreviewAngleZ = UndoView[2];
  DisplayMode = UndoView[5];
  ApplyEditModePen();

  SelectedPart = -1;
  JoinFace = -1;
  if (JoinState == kJoinWaiting) {
    // The model window was waiting for the partner of a join: that join ends.
    ShowGuide(kGuideCancelled);
    JoinState = 0;
    ResetJoinButton();
  }
  UndoBuffer[0] = 0;
  if (UndoModelShown == 1) {
    ShowModelWindow();
    DrawModelView();
  }
  RefreshModelPicture();
  RefreshEditCanvas(-1);
  ShowGuide(kGuideClear);
  // The guide line stays clear; a listener is told what came back.
  GuideTextShown(UndoneText());
  return status;
}
