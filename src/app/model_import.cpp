#include "app/model_import.h"

#include "app/choose_and_read.h"
#include "app/model_file.h"
#include "app/undo.h"
#include "core/message_catalogue.h"
#include "core/model_file_image.h"
#include "core/model_file_io.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "editor/canvas.h"
#include "editor/tool_windows.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/long_job.h"
#include "ui/file_names.h"
#include "ui/messages.h"
#include "view/model_view.h"
#include "view/model_window.h"

namespace {

const QString kImportFilter =
    QStringLiteral("モデルのファイル (*.tmo)|*.tmo|圧縮ファイル (*.lzh)|*.lzh|"
                   "すべてのファイル (*.*)|*.*");

} // namespace

ImportOffsets ComputeImportOffsets() {
  int usedParts = 0;
  int highestPart = -1;
  for (int p = 0; p < kModelParts; ++p)
    if (PartsTable(p, kPartSolid) > 0) {
      ++usedParts;
      highestPart = p;
    }
  int slotsWithData = 0;
  const int16_t *rows = SolidTable.Data(); // slot s row r at s + kSolidSlots * r
  for (int s = 0; s < kSolidSlots; ++s)
    for (int r = 0; r <= kLastSolidRow; ++r)
      if (rows[s + kSolidSlots * r] > 0) {
        ++slotsWithData;
        break;
      }
  int d = std::max(std::max(usedParts, slotsWithData) - 1, 0);
  platform::ListEntries &list = SolidList();
  for (int i = 0; i < list.ListCount(); ++i)
    d = std::max(d, list.ItemData(i));
  // Part numbers need not be dense: the imported parts go after the highest one in use, so
  // none of them lands on a used part.
  return {d, std::max(d, highestPart + 1)};
}

FileStatus ImportModelFrom(const QString &path) {
  if (path.endsWith(QStringLiteral("lzh"))) {
    platform::MsgBox(QStringLiteral("圧縮ファイルは未対応です"), platform::kOkOnly);
    return MakeFileStatus(FileCode::kPackageNotSupported);
  }
  ParsedModel model;
  QString text1, text2;
  const FileStatus status = ReadModelImageFile(path, kMaxModelFileBytes, model, text1, text2);
  if (!status.ok())
    return status;
  for (const ParsedSolid &s : model.solids) {
    SolidColumnRows column{};
    std::copy(s.rows.begin(), s.rows.end(), column.begin());
    const SolidCheck check = CheckSolidRows(column, static_cast<int>(s.rows.size()));
    if (SolidHoldsMarkerBytes(column, check.lastRow))
      return RefusedFile(FileCode::kMarkerBytesInSolid);
  }

  // A readable file names the model and brings its texts, also when the merge is refused.
  ModelName = GetBaseName(path);
  ModelText1 = text1;
  ModelText2 = text2;

  const ImportOffsets off = ComputeImportOffsets();
  const int maxSlot = std::min<int>(MaxSolids, kSolidSlots - 1);
  bool fits = true;
  for (const ParsedSolid &s : model.solids)
    fits = fits && s.slot + off.slotOffset <= maxSlot;
  for (const ParsedPart &p : model.parts) {
    fits = fits && p.number + off.partOffset < kModelParts;
    fits = fits && p.rows[kPartSolid] + off.slotOffset <= maxSlot;
    fits = fits && (p.rows[kPartParent] == 0 || p.rows[kPartParent] + off.slotOffset <= maxSlot);
  }
  if (!fits) {
    // Nothing has been written, so the model is as it was; the snapshot taken for the
    // import is used up as if it had been read back.
    ShowGuide(kGuideWorkStopped);
    UndoBuffer[0] = 0;
    ShowGuide(kGuideCancelled);
    RefreshEditCanvas(-1);
    return MakeFileStatus(FileCode::kImportOutOfRange);
  }

  SetCanvasBusy(true);
  for (const ParsedPart &p : model.parts) {
    const int target = p.number + off.partOffset;
    for (int r = 0; r < kPartStoredRows; ++r)
      PartsTable(target, r) = p.rows[r];
    PartsTable(target, kPartSolid) = static_cast<int16_t>(p.rows[kPartSolid] + off.slotOffset);
    if (p.rows[kPartParent] != 0)
      PartsTable(target, kPartParent) = static_cast<int16_t>(p.rows[kPartParent] + off.slotOffset);
  }
  platform::ListEntries &list = SolidList();
  for (const ParsedSolid &s : model.solids) {
    const int slot = s.slot + off.slotOffset;
    // The imported solid is exactly its record: rows past it are cleared in the slot.
    for (int r = 0; r <= kLastSolidRow; ++r)
      SolidTable(slot, r) = 0;
    for (int r = 0; r < static_cast<int>(s.rows.size()); ++r)
      SolidTable(slot, r) = s.rows[r];
    list.AddItem(s.name);
    const int index = list.NewIndex();
    list.SetItemData(index, slot);
    SlotListIndex[slot] = static_cast<int16_t>(index + 1);
    list.SetListIndex(index);
  }
  for (int i = 0; i < status.repairs; ++i)
    ShowMessage(kMsgDataRepaired);
  SetCanvasBusy(false);
  // The merged model is a new one that has not been saved.
  ModelChanged = 1;
  SelectedPart = 0;
  ShowModelWindow();
  RefreshModelPicture();
  DrawModelView();
  RefreshEditCanvas(-1);
  ShowGuide(kGuideClear);
  return status;
}

FileStatus ImportModelFile(QString &path) {
  if (JobRunning == 1)
    return MakeFileStatus(FileCode::kBusy);
  const platform::LongJob job;
  EndFineDeformIfOn();
  HideToolWindows();
  ResetDrawState();
  SaveUndoSnapshot();
  return ChooseAndReadModelFile(true, QStringLiteral("モデルを開く"), kImportFilter, path,
                                ImportModelFrom);
}
