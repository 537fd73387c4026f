// Shared set-up of the model and solid file tests: a clean store, the catalogue messages read
// back from the boxes the dialog seam recorded, the guide line, small hand-built solids and a
// copy of the whole store to compare against.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sstream>
#include <string>
#include <vector>

#include "app/choose_and_read.h"
#include "app/model_file.h"
#include "app/undo.h"
#include "core/model_file_image.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "editor/editor_state.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "support/store_fixtures.h"
#include "ui/guide_line.h"
#include "ui/messages.h"
#include "view/model_window.h"

namespace mftest {

// Big-endian bytes from a list of 16-bit values.
inline QByteArray Be(const std::vector<int> &values) {
  QByteArray out;
  for (int v : values) {
    const auto u = static_cast<uint16_t>(static_cast<int16_t>(v));
    out.append(static_cast<char>(u >> 8));
    out.append(static_cast<char>(u & 0xFF));
  }
  return out;
}
inline QByteArray Hex(const char *hex) { return QByteArray::fromHex(hex); }
inline QByteArray Zeros(int n) { return QByteArray(n, '\0'); }

// Rows 0..800 of the largest solid a slot holds: 8 quads and 51 triangles after the square
// prism's vertices, so the 255 stands at row 799.
inline std::vector<int> FullSlotRows() {
  std::vector<int> r = SquarePrismRows();
  r.resize(801, 0);
  int p = 83;
  for (int f = 0; f < 59; ++f) {
    const int c = f < 8 ? 4 : 3;
    for (int i = 0; i < 9 + c; ++i)
      r[p + i] = 0;
    r[p] = c;
    for (int i = 1; i <= c; ++i)
      r[p + i] = i;
    p += c + 9;
  }
  r[p] = 255; // p == 799
  return r;
}

inline void PutSolid(int slot, const std::vector<int> &rows) {
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    SolidTable(slot, r) = static_cast<int16_t>(rows[r]);
}
// Registers a solid in `slot` under `name` at the end of the solid list.
inline void AddSolid(int slot, const QString &name, const std::vector<int> &rows) {
  PutSolid(slot, rows);
  platform::ListEntries &list = SolidList();
  list.AddItem(name);
  list.SetItemData(list.NewIndex(), slot);
  SlotListIndex[slot] = static_cast<int16_t>(list.NewIndex() + 1);
}
inline void AddPart(int part, int slot, int x, int y, int parent = 0) {
  PartsTable(part, kPartSolid) = static_cast<int16_t>(slot);
  PartsTable(part, kPartX) = static_cast<int16_t>(x);
  PartsTable(part, kPartY) = static_cast<int16_t>(y);
  PartsTable(part, kPartParent) = static_cast<int16_t>(parent);
}

// The largest model the store holds: every solid slot of the model a whole slot under a name of
// two-byte characters, `parts` part numbers in use (past the solids' count they place the solids
// a second time), and the longest texts a reader keeps, of two-byte characters. The last solid
// is selected, as after reading.
inline void MakeLargestModel(int parts = kModelParts) {
  for (int s = 1; s <= kModelSolids; ++s)
    AddSolid(s, QStringLiteral("大きな箱%1").arg(s), FullSlotRows());
  SolidList().SetListIndex(SolidList().NewIndex());
  for (int p = 0; p < parts; ++p) {
    AddPart(p, p % kModelSolids + 1, 4 * p - 396, 396 - 4 * p);
    PartsTable(p, kPartZ) = static_cast<int16_t>(p - 99);
    PartsTable(p, kPartAngle1) = static_cast<int16_t>(p % 360);
  }
  ModelText1 = QString(kTitleMaxChars, QChar(u'題'));
  ModelText2 = QString(kDescriptionMaxChars, QChar(u'説'));
}

// Where two copies of the store differ in what a model file holds ("" when they do not). Slot 0
// is left out: the model view builds each solid's shape there.
inline std::string Difference(const StoreCopy &now, const StoreCopy &saved) {
  std::ostringstream out;
  for (size_t i = 0; i < saved.solids.size(); ++i)
    if (i % kSolidSlots != 0 && now.solids[i] != saved.solids[i]) {
      out << "slot " << i % kSolidSlots << " row " << i / kSolidSlots << ": " << now.solids[i]
          << " for " << saved.solids[i] << "; ";
      break;
    }
  for (size_t i = 0; i < saved.parts.size(); ++i)
    if (now.parts[i] != saved.parts[i]) {
      out << "part " << i % kPartSlots << " row " << i / kPartSlots << ": " << now.parts[i]
          << " for " << saved.parts[i] << "; ";
      break;
    }
  if (now.names != saved.names || now.data != saved.data || now.slotIndex != saved.slotIndex)
    out << "solid list; ";
  if (now.text1 != saved.text1 || now.text2 != saved.text2)
    out << "texts; ";
  return out.str();
}

class FileTest : public testing::Test {
protected:
  void SetUp() override {
    ResetModelStore();
    platform::DialogSeam::Reset();
    if (Model *m = LoadedModelWindow())
      m->Hide();
    PreviewAngleX = PreviewAngleY = PreviewAngleZ = 0;
    GuideEnabled = 1;
    StatusCode = 0;
    ModalShown = 0;
    UndoBuffer.fill(0);
    UseUndoBuffer = 0;
    JobRunning = 0;
    ModelChanged = 0;
    ModelName.clear();
    ModelText1.clear();
    ModelText2.clear();
    ModelGenre = 0;
    ViewAzimuth = ViewElevation = DisplayMode = 0;
    ASSERT_TRUE(dir.isValid());
  }
  void TearDown() override {
    GuideEnabled = 0;
    ModalShown = 0;
  }

  // How many boxes of catalogue message `code` (several codes share some box texts), and how
  // many message boxes in all, were shown since the last ForgetMessages.
  int MessageCount(int code) const {
    const QString text = LookUpMessage(code).boxText;
    int n = 0;
    for (const platform::ShownBox *b : BoxesSinceMark())
      n += b->prompt == text;
    return n;
  }
  int BoxCount() const { return static_cast<int>(BoxesSinceMark().size()); }
  void ForgetMessages() { messagesFrom_ = platform::DialogSeam::Shown().size(); }
  // Whether the guide line shows guide `code` now.
  static bool GuideShows(int code) {
    return GuideLabel() == ComposeGuide(code, QDateTime::currentDateTime());
  }
  static std::array<int16_t, 3> PreviewAngles() {
    return {PreviewAngleX, PreviewAngleY, PreviewAngleZ};
  }

  QString Path(const QString &name) const { return dir.filePath(name); }
  void WriteFile(const QString &name, const QByteArray &bytes) const {
    QFile f(Path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QByteArray ReadFile(const QString &name) const {
    QFile f(Path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  int Count(const std::vector<int> &v, int code) const {
    return static_cast<int>(std::count(v.begin(), v.end(), code));
  }

  QTemporaryDir dir;

private:
  std::vector<const platform::ShownBox *> BoxesSinceMark() const {
    std::vector<const platform::ShownBox *> boxes;
    const auto &shown = platform::DialogSeam::Shown();
    for (size_t i = std::min(messagesFrom_, shown.size()); i < shown.size(); ++i)
      if (shown[i].kind == QLatin1String("msgbox"))
        boxes.push_back(&shown[i]);
    return boxes;
  }
  size_t messagesFrom_ = 0;
};

} // namespace mftest
