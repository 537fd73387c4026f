#include "app/model_file.h"

#include "app/choose_and_read.h"
#include "app/model_file_io.h"
#include "app/shared_state.h"
#include "app/undo.h"
#include "platform/forms.h"

QString ModelText1;
QString ModelText2;
int16_t ModelGenre = 0;
int16_t UseUndoBuffer = 0;

namespace {

const QString kOpenModelTitle = QStringLiteral("モデルを開く");
const QString kOpenModelFilter = QStringLiteral(
    "モデルの圧縮ファイル (*.lzh)|*.lzh|モデルのファイル (*.tmo)|*.tmo|"
    "すべてのファイル (*.*)|*.*");
constexpr int kMessageRepaired = 23;
constexpr int kMessageSystemError = 9;

void ReportSkippedSolids(int skipped) {
  for (int i = 0; i < skipped; ++i) FileHooks().showMessage(kMessageSystemError);
}

}  // namespace

void PrepareModelLoad() {
  FileHooksType& h = FileHooks();
  h.stopAnimation();
  h.clearZoomHalf();
  h.endFineDeformIfOn();
  h.hideToolWindows();
  h.resetDrawState();
  h.clearPreviewSelection();
}

void CommitParsedModel(const ParsedModel& model, const FileStatus& parseStatus) {
  FileHooksType& h = FileHooks();
  h.setCanvasBusy(true);
  ModelChanged = 0;
  for (int p = 0; p < kModelParts; ++p) {
    PartsTable(p, kPartSolid) = 0;
    for (int r = kPartParent; r <= kPartJointAngle; ++r) PartsTable(p, r) = 0;
  }
  SlotListIndex.Fill(0);
  h.clearPartViewTables();
  for (int s = 0; s < kSolidSlots; ++s)
    for (int r = 0; r <= kLastSolidRow; ++r) SolidTable(s, r) = 0;
  platform::ListBox& list = SolidList();
  list.Clear();

  for (const ParsedPart& part : model.parts)
    for (int r = 0; r < kPartStoredRows; ++r) PartsTable(part.number, r) = part.rows[r];
  for (const ParsedSolid& solid : model.solids) {
    for (int r = 0; r < static_cast<int>(solid.rows.size()); ++r)
      SolidTable(solid.slot, r) = solid.rows[r];
    list.AddItem(solid.name);
    const int index = list.NewIndex();
    list.SetItemData(index, solid.slot);
    SlotListIndex[solid.slot] = static_cast<int16_t>(index + 1);
    list.SetListIndex(index);
  }
  for (int i = 0; i < parseStatus.repairs; ++i) h.showMessage(kMessageRepaired);
  h.setCanvasBusy(false);
}

FileStatus OpenModelFile(const QString& path) {
  FileHooksType& h = FileHooks();
  if (path.endsWith(QStringLiteral("lzh"))) {
    // A package: the opener extracts it and reads the model file inside, which names the
    // model once it has been read.
    h.openModelPackage(path);
    return {};
  }
  QByteArray bytes;
  FileStatus status = ReadWholeFile(path, kMaxModelFileBytes, bytes);
  if (!status.ok()) return status;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
  ParsedModel model;
  status = ParseModelImage(data, static_cast<int>(bytes.size()), model);
  if (!status.ok()) return status;

  ModelName = h.getBaseName(path);
  ReadTextTrailer(data, static_cast<int>(bytes.size()), model.imageEnd, ModelText1, ModelText2);
  CommitParsedModel(model, status);

  SelectedPart = 0;
  const std::array<int16_t, 3> angles = h.previewAngles();
  h.setPreviewAngles({0, 0, angles[2]});
  ViewAzimuth = 0;
  ViewElevation = 0;
  if (!h.libraryShownModally()) {
    h.showModelWindow();
    h.drawModelView();
  }
  h.refreshModelPicture();
  h.refreshEditCanvas(-1);
  h.showGuide(-1);
  return status;
}

FileStatus LoadModelFile(int16_t& mode, QString& path) {
  if (JobRunning == 1) return MakeFileStatus(FileCode::kBusy);
  PrepareModelLoad();
  if (UseUndoBuffer == 1) return ApplyUndoImage();

  return ChooseAndReadModelFile(mode != 99, kOpenModelTitle, kOpenModelFilter, path,
                                OpenModelFile);
}

FileStatus CheckModelFileFits() {
  QByteArray image;
  BuildModelImage(true, image);
  if (image.size() > kMaxModelFileBytes) return MakeFileStatus(FileCode::kImageTooLarge, 106, 12);
  return {};
}

FileStatus WriteModelFile(const QString& path) {
  QByteArray image;
  ReportSkippedSolids(BuildModelImage(true, image));
  if (image.size() > kMaxModelFileBytes) return MakeFileStatus(FileCode::kImageTooLarge, 106, 12);
  return WriteWholeFile(path, image);
}

void SaveModelFile() {
  if (JobRunning == 1) return;
  if (UseUndoBuffer == 1) {
    TakeUndoImage();
    return;
  }
  FileHooks().saveModelPackage();
}
