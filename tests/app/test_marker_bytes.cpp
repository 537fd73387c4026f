// Solids whose bytes hold what the model image reader takes for a marker (four bytes in a row,
// each 0x77 or 0x99): the readers refuse them, and no writer stores an image that would not
// read back.
#include "app/model_import.h"
#include "app/solid_file.h"
#include "test_model_file_support.h"

using namespace mftest;

namespace {

struct MarkerCase {
  const char *what;
  std::vector<std::pair<int, int>> rows; // rows of the square prism set to other values
  // The model import of the same solid in a model file: the reader's own marker scan cuts the
  // record where two whole rows are marker bytes, and refuses what is left or takes the solid
  // without its last row.
  FileCode importCode;
  // Whether a model image holding it reads back: the scan looks at whole rows only.
  bool readsBack;
};

// The square prism's vertex list ends with 30583 (0x7777) in row 74; its last row is 163.
const MarkerCase kMarkerCases[] = {
    {"end mark followed by 30583", {{75, 30583}}, FileCode::kBadVertexList, false},
    {"-26215 before the end mark", {{73, -26215}}, FileCode::kBadVertexList, false},
    {"straddling three rows", {{73, 0x0099}, {75, -26368}}, FileCode::kMarkerBytesInSolid, true},
    {"in a face's attributes",
     {{88, 0x0077}, {89, 30583}, {90, -26368}},
     FileCode::kMarkerBytesInSolid,
     true},
    {"last row before the next marker", {{163, -26215}}, FileCode::kOk, false},
};

std::vector<int> PrismWith(const MarkerCase &c) {
  std::vector<int> rows = SquarePrismRows();
  for (const auto &[row, value] : c.rows)
    rows[row] = value;
  return rows;
}

// A model file of one solid in slot 1, placed as part 0, written as the program writes it.
QByteArray ModelFileOf(const std::vector<int> &rows) {
  return Hex("544D4F44") +
         Hex("0000"
             "0001"
             "00A0"
             "0028") +
         Zeros(34) + Hex("FF") + Hex("99999999") + Hex("0100") + Hex("4F626A31") + Zeros(28) +
         Be(rows) + Hex("77777777") + Hex("88888888") + Hex("77777777") + Hex("77777777") +
         Hex("0000") + Hex("77777777");
}

class MarkerBytesTest : public FileTest {
protected:
  void MakeOwnModel() {
    AddSolid(1, QStringLiteral("Mine"), SquarePrismRows());
    AddPart(0, 1, 160, 40);
  }
};

TEST_F(MarkerBytesTest, SolidReaderAndImportRefuseThemAsDamaged) {
  for (const MarkerCase &c : kMarkerCases) {
    SCOPED_TRACE(c.what);
    ResetModelStore();
    MakeOwnModel();
    const StoreCopy before = StoreCopy::Take();
    WriteFile("marked.tob", Be(PrismWith(c)) + Hex("00"));
    const FileStatus solid = ReadSolidFile(Path("marked.tob"));
    EXPECT_EQ(static_cast<int>(solid.code), static_cast<int>(FileCode::kMarkerBytesInSolid));
    EXPECT_EQ(solid.message, 21);
    EXPECT_TRUE(StoreCopy::Take() == before);

    WriteFile("marked.tmo", ModelFileOf(PrismWith(c)));
    const FileStatus imported = ImportModelFrom(Path("marked.tmo"));
    EXPECT_EQ(static_cast<int>(imported.code), static_cast<int>(c.importCode));
    if (c.importCode != FileCode::kOk) {
      EXPECT_EQ(imported.message, 21);
      EXPECT_TRUE(StoreCopy::Take() == before);
    } else {
      EXPECT_EQ(SolidTable(2, 163), 0);
    }
  }
}

// The input the solid file's fuzz target found before the reader refused such solids: a square
// prism whose last stored row is 0x9999.
TEST_F(MarkerBytesTest, FuzzFoundSolidFileIsRefused) {
  MakeOwnModel();
  const StoreCopy before = StoreCopy::Take();
  const FileStatus status = ReadSolidFile(
      QStringLiteral(KIREVO_SOURCE_DIR "/fuzz/corpus/solid_file/last-row-marker.tob"));
  EXPECT_EQ(static_cast<int>(status.code), static_cast<int>(FileCode::kMarkerBytesInSolid));
  EXPECT_EQ(status.message, 21);
  EXPECT_TRUE(StoreCopy::Take() == before);
}

// The input the model file's fuzz target found: a solid record holding rows past its last
// stored one, the last of them 0x7777, which a model file written again would cut short.
TEST_F(MarkerBytesTest, FuzzFoundModelFileIsRefused) {
  const QString path =
      QStringLiteral(KIREVO_SOURCE_DIR "/fuzz/corpus/model_file/last-row-marker.tmo");
  for (FileStatus (*read)(const QString &) : {&OpenModelFile, &ImportModelFrom}) {
    ResetModelStore();
    MakeOwnModel();
    const StoreCopy before = StoreCopy::Take();
    const FileStatus status = read(path);
    EXPECT_EQ(static_cast<int>(status.code), static_cast<int>(FileCode::kMarkerBytesInSolid));
    EXPECT_EQ(status.message, 21);
    EXPECT_TRUE(StoreCopy::Take() == before);
  }
}

TEST_F(MarkerBytesTest, WritersRefuseAnImageThatWouldNotReadBack) {
  for (const MarkerCase &c : kMarkerCases) {
    SCOPED_TRACE(c.what);
    ResetModelStore();
    MakeOwnModel();
    AddSolid(2, QStringLiteral("Marked"), PrismWith(c));
    AddPart(1, 2, 160, 28);
    UndoBuffer.fill(0);
    WriteFile("old.tmo", "the old file");

    const FileStatus written = WriteModelFile(Path("old.tmo"));
    TakeUndoImage();
    if (c.readsBack) {
      EXPECT_TRUE(written.ok());
      EXPECT_TRUE(CheckModelFileFits().ok());
      EXPECT_TRUE(HasUndoSnapshot());
      EXPECT_TRUE(LoadUndoSnapshot().ok());
      EXPECT_EQ(SolidColumn(2), [&] {
        SolidColumnRows rows{};
        const std::vector<int> prism = PrismWith(c);
        std::copy(prism.begin(), prism.end(), rows.begin());
        return rows;
      }());
      continue;
    }
    EXPECT_EQ(static_cast<int>(written.code), static_cast<int>(FileCode::kImageTooLarge));
    EXPECT_EQ(written.message, 106);
    EXPECT_EQ(ReadFile("old.tmo"), "the old file");
    EXPECT_EQ(static_cast<int>(CheckModelFileFits().code),
              static_cast<int>(FileCode::kImageTooLarge));
    EXPECT_FALSE(HasUndoSnapshot());
  }
}

TEST_F(MarkerBytesTest, ImagesThatReadBackAreStillWritten) {
  MakeOwnModel();
  // A join to a solid no part uses is mended by the reader: no reason to refuse.
  AddSolid(3, QStringLiteral("Loose"), SquarePrismRows());
  AddPart(1, 3, 160, 28, 7);
  // Three marker bytes in a row are no marker.
  AddSolid(4, QStringLiteral("Near"), PrismWith({"", {{75, 0x7700}}, {}, true}));
  ASSERT_TRUE(WriteModelFile(Path("ok.tmo")).ok());
  TakeUndoImage();
  EXPECT_TRUE(HasUndoSnapshot());
  EXPECT_TRUE(CheckModelFileFits().ok());
}

} // namespace
