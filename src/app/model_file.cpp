/*
 * Moves whole models between files and the shared tables. Loading runs from LoadModelFile through
 * PrepareModelLoad to OpenModelFile, which parses into a local ParsedModel and hands it to
 * CommitParsedModel only on success, so a refused file never reaches the tables. Writing builds
 * the image in memory and tests it before WriteWholeFile is called. UseUndoBuffer switches both
 * load and save from files to the undo image.
 */
#include "app/model_file.h"

#include <algorithm>

#include "app/choose_and_read.h"
#include "app/package_open.h"
#include "app/package_save.h"
#include "app/undo.h"
#include "core/app_state.h"
#include "core/message_catalogue.h"
#include "core/model_file_io.h"
#include "core/shared_state.h"
#include "editor/canvas.h"
#include "editor/editor_state.h"
#include "editor/tool_windows.h"
#include "platform/forms.h"
#include "ui/file_names.h"
#include "ui/messages.h"
#include "view/animation.h"
#include "view/model_view.h"
#include "view/model_window.h"
#include "view/model_window_controls.h"
#include "view/part_vertex_table.h"
#include "view/view_state.h"

int16_t UseUndoBuffer = 0;

namespace {

const QString kOpenModelTitle = QStringLiteral("モデルを開く");
const QString kOpenModelFilter =
    QStringLiteral("モデルの圧縮ファイル (*.lzh)|*.lzh|モデルのファイル (*.tmo)|*.tmo|"
                   "すべてのファイル (*.*)|*.*");

void ReportSkippedSolids(int skipped) {
  for (int i = 0; i < skipped; ++i)
    ShowMessage(kMsgSystemError);
}

} // namespace

// Runs before the source is chosen or read, so a cancelled dialog or a refused file still leaves
// the animation stopped and the drawing state reset.
void PrepareModelLoad() {
  StopAnimation();
  ClearZoomHalvingBox();
  ZoomHalf = 0;
  EndFineDeformIfOn();
  HideToolWindows();
  ResetDrawState();
  PreviewSelectedFace = -1;
}

// Everything is cleared before the refill because the parsed model brings only the parts and
// solids it has; leftovers of the old model would otherwise mix with it. The canvas stays marked
// busy until tables and list agree again.
void CommitParsedModel(const ParsedModel &model, const FileStatus &parseStatus) {
  SetCanvasBusy(true);
  ModelChanged = 0;
  for (int p = 0; p < kModelParts; ++p) {
    PartsTable(p, kPartSolid) = 0;
    for (int r = kPartParent; r <= kPartJointAngle; ++r)
      PartsTable(p, r) = 0;
  }
  SlotListIndex.Fill(0);
  PartGroundMarks.Fill(0);
  ClearPartVertexTable();
  // Rows 0..799 of every slot are one run at the start of the slot-major table.
  std::fill_n(SolidTable.Data(), kSolidSlots * (kLastSolidRow + 1), int16_t{0});
  platform::ListEntries &list = SolidList();
  list.Clear();

  for (const ParsedPart &part : model.parts)
    for (int r = 0; r < kPartStoredRows; ++r)
      PartsTable(part.number, r) = part.rows[r];
  for (const ParsedSolid &solid : model.solids) {
    for (int r = 0; r < static_cast<int>(solid.rows.size()); ++r)
      SolidTable(solid.slot, r) = solid.rows[r];
    list.AddItem(solid.name);
    const int index = list.NewIndex();
    list.SetItemData(index, solid.slot);
    // Stored one higher than the list index, so 0 can mean that the slot has no entry: a solid in
    // slot 5 added at index 0 gives SlotListIndex[5] = 1.
    SlotListIndex[solid.slot] = static_cast<int16_t>(index + 1);
    list.SetListIndex(index);
  }
  for (int i = 0; i < parseStatus.repairs; ++i)
    ShowMessage(kMsgDataRepaired);
  SetCanvasBusy(false);
}

FileStatus OpenModelFile(const QString &path) {
  if (path.endsWith(QStringLiteral("lzh"))) {
    // A package: the opener extracts it and reads the model file inside, which names the
    // model once it has been read.
    OpenModelPackage(path);
    // The archive comes back here by way of OpenPathByType and LoadModelFile with mode 99, this
    // time with the extracted .tmo. The opener returns no result, so this default status does not
    // tell whether extraction worked.
    return {};
  }
  ParsedModel model;
  QString text1, text2;
  const FileStatus status = ReadModelImageFile(path, kMaxModelFileBytes, model, text1, text2);
  if (!status.ok())
    return status;

  ModelName = GetBaseName(path);
  ModelText1 = text1;
  ModelText2 = text2;
  CommitParsedModel(model, status);

  SelectedPart = 0;
  PreviewAngleX = 0;
  PreviewAngleY = 0;
  ViewAzimuth = 0;
  ViewElevation = 0;
  if (ModalShown != 1) { // while the library browser is up the view stays hidden
    ShowModelWindow();
    DrawModelView();
  }
  RefreshModelPicture();
  RefreshEditCanvas(-1);
  ShowGuide(kGuideClear);
  return status;
}

FileStatus LoadModelFile(int16_t &mode, QString &path) {
  if (JobRunning == 1)
    return MakeFileStatus(FileCode::kBusy);
  PrepareModelLoad();
  if (UseUndoBuffer == 1)
    return ApplyUndoImage();

  return ChooseAndReadModelFile(mode != 99, kOpenModelTitle, kOpenModelFilter, path, OpenModelFile);
}

namespace {
// A model file that would not load again, too long or not reading back to the tables, is refused.
FileStatus CheckModelImage(const QByteArray &image) {
  if (image.size() > kMaxModelFileBytes || !ModelImageReadsBack(image))
    return MakeFileStatus(FileCode::kImageTooLarge, kMsgCannotRecordMore, kGuideCancelled);
  return {};
}
} // namespace

FileStatus CheckModelFileFits() {
  QByteArray image;
  BuildModelImage(true, image);
  return CheckModelImage(image);
}

FileStatus WriteModelFile(const QString &path) {
  QByteArray image;
  // The skipped solids are reported one message each before the image is checked, so they show
  // even when the write is then refused.
  ReportSkippedSolids(BuildModelImage(true, image));
  const FileStatus fits = CheckModelImage(image);
  if (!fits.ok())
    return fits;
  return WriteWholeFile(path, image);
}

void SaveModelFile() {
  if (JobRunning == 1)
    return;
  if (UseUndoBuffer == 1) {
    TakeUndoImage();
    return;
  }
  SaveModelPackage();
}
