#include "app/solid_file.h"

#include "app/choose_and_read.h"
#include "core/message_catalogue.h"
#include "core/model_file_image.h"
#include "core/model_file_io.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "editor/canvas.h"
#include "editor/name_dialog.h"
#include "editor/tool_windows.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "ui/file_names.h"
#include "ui/messages.h"
#include "ui/window_calls.h"
#include "view/model_view.h"
#include "view/model_window.h"

namespace {

const QString kSolidFilter =
    QStringLiteral("立体のファイル (*.tob)|*.tob|すべてのファイル (*.*)|*.*");
constexpr int kNewPartX = 160;

// Puts the solid of `slot` into the model: selects the part that already uses the slot, or
// places a new part at (160, 160 - 12 x part number, 0), the y kept inside the part table's
// range and the model frame.
FileStatus PlaceReadSolid() {
  platform::ListEntries &list = SolidList();
  const int index = list.ListIndex();
  if (index < 0 || list.ItemData(index) <= 0)
    return MakeFileStatus(FileCode::kNothingSelected, kMsgSelectASolid);
  const int slot = list.ItemData(index);
  FileStatus status;
  int user = -1;
  for (int p = 0; p < kModelParts; ++p)
    if (PartsTable(p, kPartSolid) == slot) {
      user = p;
      break;
    }
  if (user >= 0) {
    SelectedPart = static_cast<int16_t>(user + 1);
  } else {
    const int p = FirstFreePart();
    if (p < 0)
      return MakeFileStatus(FileCode::kNoFreePart, kMsgSystemError);
    PartsTable(p, kPartSolid) = static_cast<int16_t>(slot);
    for (int r = 1; r < kPartStoredRows; ++r)
      PartsTable(p, r) = 0;
    PartsTable(p, kPartX) = kNewPartX;
    PartsTable(p, kPartY) = SteppedPartY(slot, p); // 160 - 12 p, kept inside the frame
    SelectedPart = static_cast<int16_t>(p + 1);
    ShowGuide(kGuideClear);
    FocusMainWindow();
  }
  ShowModelWindow();
  DrawModelView();
  ShowGuide(kGuideClear);
  return status;
}

} // namespace

FileStatus BuildSolidFile(int slot, QByteArray &out) {
  out.clear();
  const SolidColumnRows rows = SolidColumn(slot);
  const SolidCheck check = CheckSolidRows(rows);
  if (check.code != FileCode::kOk)
    return MakeFileStatus(check.code, kMsgSystemError);
  for (int r = 0; r <= check.lastRow; ++r)
    PutValue(out, rows[r]);
  out.append('\0');
  return {};
}

FileStatus WriteSolidFile(int slot, const QString &path) {
  QByteArray bytes;
  const FileStatus status = BuildSolidFile(slot, bytes);
  if (!status.ok())
    return status;
  return WriteWholeFile(path, bytes);
}

FileStatus ReadSolidFile(const QString &path) {
  const int slot = FirstFreeSolidSlot();
  if (slot == 0)
    return MakeFileStatus(FileCode::kNoFreeSlot, kMsgNoFreeSlot);
  QByteArray bytes;
  // A file longer than the writer's longest would reach past the slot's last row.
  FileStatus status = ReadWholeFile(path, kMaxSolidFileBytes, bytes);
  if (!status.ok())
    return status;

  // Every even byte position up to and including the length starts a value; bytes past the
  // end count as 0. The values land on the slot's rows, the rows after them keep theirs.
  SolidColumnRows column = SolidColumn(slot);
  const int size = static_cast<int>(bytes.size());
  const auto *d = reinterpret_cast<const uint8_t *>(bytes.constData());
  const int values = std::min(size / 2 + 1, kSlotValueRows);
  for (int i = 0; i < values; ++i) {
    const int hi = 2 * i < size ? d[2 * i] : 0;
    const int lo = 2 * i + 1 < size ? d[2 * i + 1] : 0;
    column[i] = static_cast<int16_t>(static_cast<uint16_t>((hi << 8) | lo));
  }
  const SolidCheck check = CheckSolidRows(column, values);
  if (check.code != FileCode::kOk)
    return RefusedFile(check.code);
  if (SolidHoldsMarkerBytes(column, check.lastRow))
    return RefusedFile(FileCode::kMarkerBytesInSolid);
  for (int r = 0; r < values; ++r)
    SolidTable(slot, r) = column[r];
  QString name = GetBaseName(path);
  if (name.isEmpty()) {
    // A file without an extension has no base name; its whole name names the solid then.
    const qsizetype sep = platform::LastSeparator(path);
    name = path.mid(sep + 1);
  }
  platform::ListEntries &list = SolidList();
  list.AddItem(name);
  const int index = list.NewIndex();
  list.SetItemData(index, slot);
  SlotListIndex[slot] = static_cast<int16_t>(index + 1);
  list.SetListIndex(index);
  ModelChanged = 1;
  return PlaceReadSolid();
}

FileStatus SaveSolidCommand() {
  if (JobRunning == 1)
    return MakeFileStatus(FileCode::kBusy);
  EndFineDeformIfOn();
  ResetDrawState();
  ShowGuide(kGuideSaveSolid);
  platform::ListEntries &list = SolidList();
  const int index = list.ListIndex();
  if (index < 0) {
    const FileStatus status = MakeFileStatus(FileCode::kNothingSelected, kMsgNoSolid);
    ReportFileStatus(status);
    return status;
  }
  const auto chosen =
      ChooseFile({true, QStringLiteral("立体の保存"), kSolidFilter, list.List(index)});
  if (!chosen || chosen->isEmpty()) {
    ShowGuide(kGuideCancelled);
    RefreshEditCanvas(-1);
    return MakeFileStatus(FileCode::kCancelled);
  }
  if (CheckFileExists(*chosen) != -1) {
    const int answer = ConfirmOverwrite();
    ShowGuide(kGuideClear);
    if (answer == -1) {
      ShowGuide(kGuideCancelled);
      return MakeFileStatus(FileCode::kKeptOldFile);
    }
  }
  // The old file is replaced only once the new one is written whole.
  const FileStatus status = WriteSolidFile(list.ItemData(index), *chosen);
  if (!status.ok()) {
    ReportFileStatus(status);
    RefreshEditCanvas(-1);
    return status;
  }
  ShowGuide(kGuideSolidSaved);
  RefreshEditCanvas(-1);
  return status;
}

FileStatus LoadSolidFile(int16_t &mode, QString &path) {
  if (JobRunning == 1)
    return MakeFileStatus(FileCode::kBusy);
  EndFineDeformIfOn();
  HideToolWindows();
  ResetDrawState();
  if (FirstFreeSolidSlot() == 0) {
    const FileStatus status = MakeFileStatus(FileCode::kNoFreeSlot, kMsgNoFreeSlot);
    ReportFileStatus(status);
    return status;
  }
  if (mode == 0) {
    ShowGuide(kGuideLoadSolid);
    const auto chosen = ChooseFile({false, QStringLiteral("立体の読み込み"), kSolidFilter, {}});
    if (!chosen) {
      RefreshEditCanvas(0);
      FocusMainWindow();
      ShowGuide(kGuideCancelled);
      return MakeFileStatus(FileCode::kCancelled);
    }
    path = *chosen;
  }
  if (const FileStatus found = CheckChosenFile(path); !found.ok())
    return found;
  const FileStatus status = ReadSolidFile(path);
  if (status.code == FileCode::kReadFailed) {
    RefreshEditCanvas(0);
    FocusMainWindow();
    ShowGuide(kGuideCancelled);
  } else {
    ReportFileStatus(status);
  }
  return status;
}
