/*
 * Gives the fuzz targets one scratch installation for the whole process and a known model for each
 * input. LLVMFuzzerInitialize runs Init once; a target then stages its bytes as a file, calls
 * StartModel, runs a reader and checks the outcome with Require. The model store and the
 * application paths are global, so whatever one input leaves behind stays until StartModel resets
 * it. The round-trip check compares only what TakeTables collects, not the whole store.
 */
#include "fuzz_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "app/model_file.h"
#include "app/undo.h"
#include "core/app_state.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"

namespace fuzz {

namespace {

// Created on first use and deleted at a normal exit. A failed check ends in abort(), which runs no
// destructors, so the folder and the staged files stay on disk for inspection.
QTemporaryDir &ScratchDir() {
  static QTemporaryDir dir;
  return dir;
}

// Aborts rather than returning an error: a target that went on could read the file an earlier
// input left under the same name.
void WriteBytes(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    std::abort();
  }
}

// The part of the model that must survive a write and a read. The defaulted comparison goes member
// by member, so a solid that moves to another list position counts as a difference.
struct Tables {
  std::vector<int16_t> parts;
  std::vector<std::pair<int, std::vector<int16_t>>> solids; // list order: slot, stored rows
  QString text1, text2;                                     // the model's title and description
  bool operator==(const Tables &) const = default;
};

Tables TakeTables() {
  Tables t;
  // Parts whose solid is 0 are unused and skipped, so stale values in their rows cannot fail a
  // comparison. The part number precedes the rows: the same rows under part 3 instead of part 2
  // compare unequal.
  for (int p = 0; p < kModelParts; ++p) {
    if (PartsTable(p, kPartSolid) == 0)
      continue;
    t.parts.push_back(static_cast<int16_t>(p));
    for (int r = 0; r < kPartStoredRows; ++r)
      t.parts.push_back(PartsTable(p, r));
  }
  platform::ListEntries &list = SolidList();
  for (int i = 0; i < list.ListCount(); ++i)
    t.solids.push_back({list.ItemData(i), StoredRows(list.ItemData(i))});
  t.text1 = ModelText1;
  t.text2 = ModelText2;
  return t;
}

} // namespace

// CheckSolidRows gives the last row in use and the loop includes it: a lastRow of 99 yields 100
// values, rows 0 to 99. Rows beyond it are not compared.
std::vector<int16_t> StoredRows(int slot) {
  const SolidCheck check = CheckSolidRows(SolidColumn(slot));
  std::vector<int16_t> rows;
  for (int r = 0; r <= check.lastRow; ++r)
    rows.push_back(SolidTable(slot, r));
  return rows;
}

void Init() {
  static bool done = false;
  if (done)
    return;
  done = true;
  // Must be set before the QApplication is constructed, which is when Qt picks its platform
  // plugin.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // QApplication keeps references to argc and argv for its whole life, so both must be static.
  static int argc = 1;
  static char name[] = "fuzz";
  static char *argv[] = {name, nullptr};
  // Never destroyed: libFuzzer ends with exit(), after which the windows' end routines that the
  // application runs on its destruction would find the program's statics gone.
  static QApplication *app = new QApplication(argc, argv);
  (void)app;
  platform::DialogSeam::SetHeadless(true);
  if (!ScratchDir().isValid())
    std::abort();
  AppPath = Scratch() + QStringLiteral("/inst");
  TempFolder = AppPath + QStringLiteral("/temp/");
  for (const char *folder : {"temp", "original", "model", "newmodel", "moyou"})
    QDir().mkpath(AppPath + QLatin1Char('/') + QLatin1String(folder));
  WriteBytes(AppPath + QStringLiteral("/moyou/system.ttx"), "0,moyou1.bmp,0\r\n");
  // The placeholder that the model package target leaves in place when it empties the temporary
  // folder.
  WriteBytes(AppPath + QStringLiteral("/temp/dontdel.bmp"), "0,moyou1.bmp,0\r\n");
  platform::SetWorkingFolder(AppPath);
}

QString Scratch() { return ScratchDir().path(); }

QString Stage(const uint8_t *data, size_t size, const QString &name) {
  const QString path = Scratch() + QLatin1Char('/') + name;
  // Opening for writing truncates, so a short input never keeps the tail of a longer one staged
  // earlier under the same name.
  WriteBytes(path, QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
  return path;
}

void StartModel() {
  platform::DialogSeam::Reset();
  ResetModelStore();
  UndoBuffer.fill(0);
  UseUndoBuffer = 0;
  JobRunning = 0;
  ModelChanged = 0;
  ModelName = QStringLiteral("mine");
  ModelText1 = QStringLiteral("title");
  ModelText2.clear();
  ModelGenre = 0;
  // The targets check the readers, not the model view they show: every drawing is skipped
  // (the parts are still placed, as for a hidden window).
  SuppressRedraw = 3;
  const std::vector<int> rows = mftest::SquarePrismRows();
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    SolidTable(1, r) = static_cast<int16_t>(rows[r]);
  platform::ListEntries &list = SolidList();
  list.AddItem(QStringLiteral("Mine"));
  list.SetItemData(list.NewIndex(), 1);
  // Holds the list position plus one: an entry at position 0 is stored as 1.
  SlotListIndex[1] = static_cast<int16_t>(list.NewIndex() + 1);
  list.SetListIndex(list.NewIndex());
  // Slot 1, the one filled above. A value other than 0 here is what makes part 0 count as used in
  // TakeTables.
  PartsTable(0, kPartSolid) = 1;
  PartsTable(0, kPartX) = 160;
  PartsTable(0, kPartY) = 40;
}

void Require(bool ok, const char *what) {
  if (ok)
    return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

void RequireWrittenAndReadBack() {
  // Taken before the file is opened again, because OpenModelFile reads into the same global store.
  const Tables before = TakeTables();
  const QString path = Scratch() + QStringLiteral("/back.tmo");
  // Without this, a writer that reported success but wrote nothing would be checked against the
  // file of an earlier input.
  QFile::remove(path);
  Require(WriteModelFile(path).ok(), "an accepted model is written as a model file");
  Require(OpenModelFile(path).ok(), "the written model file reads back");
  Require(TakeTables() == before, "the model file reads back to the same tables and texts");
}

} // namespace fuzz

// libFuzzer calls this once before the first input of every target.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  fuzz::Init();
  return 0;
}
