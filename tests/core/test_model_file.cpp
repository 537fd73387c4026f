// The model file: its exact bytes, reading it back, and refusing or mending bad files.
#include <random>

#include "app/test_model_file_support.h"
#include "core/model_file_image.h"
#include "platform/sjis.h"

using namespace mftest;

namespace {

// The model file of one square prism "Obj1" in slot 1, placed as part 0 at (160, 40, 0).
QByteArray SquarePrismModelFile(const QByteArray &text1, const QByteArray &text2,
                                const QByteArray &genre) {
  // clang-format off
  return Hex("544D4F44")                                     // TMOD
         + Hex("0000" "0001" "00A0" "0028") + Zeros(34)      // part 0: slot 1, x 160, y 40
         + Hex("FF")                                         // end of the parts
         + Hex("99999999") + Hex("0100")                     // solid entry, slot 1
         + Hex("4F626A31") + Zeros(28)                       // name field "Obj1"
         + Be(SquarePrismRows())                             // rows 0..163
         + Hex("77777777")                                   // end of the solids
         + Hex("88888888") + text1 + Hex("77777777")         // title
         + text2 + Hex("77777777")                           // description
         + genre + Hex("77777777");                          // genre, low byte first
  // clang-format on
}

// The two builders fill the global store that WriteModelFile and BuildModelImage read: the solid
// list and table, the parts table, the texts and the genre. OpenModelFile fills the same store
// again, so a test that writes and then reads calls ResetModelStore in between; otherwise values
// left over from the builder could satisfy its checks.
class ModelFileTest : public FileTest {
protected:
  // The same model that SquarePrismModelFile spells out byte by byte, so a change to slot, name or
  // position here has to be made there too.
  void MakeSquarePrismModel() {
    AddSolid(1, QStringLiteral("Obj1"), SquarePrismRows());
    AddPart(0, 1, 160, 40);
  }
  // A model with two solids, colours and a pattern, a joined part and Japanese texts.
  void MakeRichModel() {
    // A face record is its corner count, the corners and eight more values, so a face with four
    // corners takes 1 + 4 + 8 = 13 rows. Face 0 starts at row 83 and face 1 at row 96; 83 + 4 + 1
    // = 88 is the first row after face 0's corners.
    std::vector<int> rows = SquarePrismRows();
    rows[83 + 4 + 1] = -1; // face 0: blue 255, green 255
    rows[83 + 4 + 2] = 8;  // red 8 (pure black is stored so)
    rows[96 + 4 + 3] = 3;  // face 1: pattern entry 2
    rows[96 + 4 + 4] = -5; // picture offset
    rows[96 + 4 + 6] = 1;  // placed once
    rows[7] = -30;
    rows[10] = 25;
    // Slots 2 and 5 become list items 0 and 1, so a mix-up of slot number and list position shows
    // in the round trip.
    AddSolid(2, QStringLiteral("箱あ"), rows);
    AddSolid(5, QStringLiteral("Lid"), SquarePrismRows());
    // The joined part stands where the model view puts it: at its parent's place.
    AddPart(0, 2, -12, 148);
    // The last argument is the parent's slot, not its part number: part 1 hangs on the solid in
    // slot 2, which part 0 places.
    AddPart(1, 5, -12, 148, 2);
    // The faces of a square prism count from 0 to 5. A number outside that range would make the
    // loader cut the join, and the round trip would no longer give the same parent.
    PartsTable(1, kPartParentFace) = 3; // faces that both square prisms have
    PartsTable(1, kPartOwnFace) = 5;
    // The filler differs from row to row, 13 * 7 - 90 = 1, then 8, 15 and so on, so that a swapped
    // or shifted row is noticed.
    for (int r = 13; r < kPartStoredRows; ++r)
      PartsTable(1, r) = static_cast<int16_t>(r * 7 - 90);
    PartsTable(1, 20) = 77; // not stored
    ModelText1 = QStringLiteral("ロボット");
    ModelText2 = QStringLiteral("説明です。\r\nline two");
    ModelGenre = 3;
  }
};

// The genre 0x0102 has two different bytes, so the expected 02 01 proves that it goes out low byte
// first, while the table values go out high byte first.
TEST_F(ModelFileTest, WritesTheHandWorkedBytesOfASquarePrism) {
  MakeSquarePrismModel();
  ModelText1 = QStringLiteral("Box");
  ModelGenre = 0x0102;
  const FileStatus status = WriteModelFile(Path("box.tmo"));
  ASSERT_TRUE(status.ok());
  EXPECT_EQ(ReadFile("box.tmo").toHex(), SquarePrismModelFile("Box", "", Hex("0201")).toHex());
}

TEST_F(ModelFileTest, ReadsTheHandWorkedBytesBack) {
  WriteFile("box.tmo", SquarePrismModelFile("Box", "", Hex("0201")));
  const FileStatus status = OpenModelFile(Path("box.tmo"));
  ASSERT_TRUE(status.ok());
  // The model's name comes from the file name without its folder and ending. The title in the file
  // is "Box" with a capital, so the two cannot be confused.
  EXPECT_EQ(ModelName, QStringLiteral("box"));
  EXPECT_EQ(ModelText1, QStringLiteral("Box"));
  EXPECT_EQ(ModelText2, QString());
  ASSERT_EQ(SolidList().ListCount(), 1);
  EXPECT_EQ(SolidList().List(0), QStringLiteral("Obj1"));
  EXPECT_EQ(SolidList().ItemData(0), 1);
  EXPECT_EQ(SolidList().ListIndex(), 0);
  // SlotListIndex counts from one: the solid in slot 1 is list item 0 and gives 1.
  EXPECT_EQ(SlotListIndex[1], 1);
  const std::vector<int> rows = SquarePrismRows();
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    ASSERT_EQ(SolidTable(1, r), rows[r]) << r;
  EXPECT_EQ(PartsTable(0, kPartSolid), 1);
  EXPECT_EQ(PartsTable(0, kPartX), 160);
  EXPECT_EQ(PartsTable(0, kPartY), 40);
  EXPECT_EQ(ModelChanged, 0);
  EXPECT_EQ(SelectedPart, 0);
}

// Values are 16-bit two's complement: -12 is 65536 - 12 = 65524, which is FFF4. Reading must bring
// the sign back, so FFF4 has to give -12 again and not 65524.
TEST_F(ModelFileTest, ValuesAreStoredHighByteFirst) {
  const struct {
    int value;
    const char *hex;
  } cases[] = {{-12, "fff4"}, {255, "00ff"}, {30583, "7777"}, {-32768, "8000"}, {32767, "7fff"}};
  for (const auto &c : cases) {
    QByteArray out;
    PutValue(out, static_cast<int16_t>(c.value));
    EXPECT_EQ(out.toHex(), QByteArray(c.hex)) << c.value;
    EXPECT_EQ(GetValue(reinterpret_cast<const uint8_t *>(out.constData())), c.value);
  }
}

// The field has 32 bytes and the last one stays zero, which leaves 31 for the name. A two-byte
// Shift JIS character takes three of them, with a zero between its bytes (82 00 A0); Latin letters
// and half-width katakana take one. A name stops at a space, after 30 characters, or before a
// character that does not fit whole. So 31 Latin letters lose the last one although it would fit
// by bytes, while ten "あ" and an "x" fill all 31.
TEST_F(ModelFileTest, NameFieldStopsBeforeACharacterThatWouldNotFit) {
  const QString a30(30, u'a');
  const QString ka10 = QString(10, QChar(0x3042)); // あ x 10
  const struct {
    QString name;
    QByteArray stored; // field bytes before the zero fill
    QString readBack;
  } cases[] = {
      {QStringLiteral("Obj1"), Hex("4F626A31"), QStringLiteral("Obj1")},
      {QStringLiteral("あい"), Hex("8200A08200A2"), QStringLiteral("あい")},
      {QStringLiteral("ab cd"), "ab", QStringLiteral("ab")},
      {QStringLiteral("ｱｲ"), Hex("B1B2"), QStringLiteral("ｱｲ")},
      {a30, a30.toLatin1(), a30},
      {a30 + u'b', a30.toLatin1(), a30}, // 30 characters at most
      {ka10, QByteArray().append(Hex("8200A0").repeated(10)), ka10},
      {ka10 + u'x', QByteArray().append(Hex("8200A0").repeated(10)) + "x", ka10 + u'x'},
      {ka10 + u'x' + u'y', QByteArray().append(Hex("8200A0").repeated(10)) + "x", ka10 + u'x'},
      {ka10 + QChar(0x3044), QByteArray().append(Hex("8200A0").repeated(10)), ka10},
      // 1 + 30 bytes fill the field up to its last name byte; 2 + 27 leave no room for 3 more.
      {u'a' + ka10, "a" + Hex("8200A0").repeated(10), u'a' + ka10},
      {QStringLiteral("ab") + ka10, "ab" + Hex("8200A0").repeated(9),
       QStringLiteral("ab") + ka10.left(9)},
  };
  for (const auto &c : cases) {
    const auto field = EncodeNameField(c.name);
    const QByteArray bytes(reinterpret_cast<const char *>(field.data()), kNameFieldBytes);
    // The expected bytes are padded to the whole field, so anything left behind the name fails as
    // well.
    EXPECT_EQ(bytes.toHex(), (c.stored + Zeros(kNameFieldBytes - c.stored.size())).toHex())
        << c.name.toStdString();
    EXPECT_EQ(field[kNameFieldBytes - 1], 0);
    EXPECT_EQ(DecodeNameField(field.data()), c.readBack) << c.name.toStdString();
  }
}

TEST_F(ModelFileTest, RoundTripKeepsEveryStoredValue) {
  MakeRichModel();
  ASSERT_TRUE(WriteModelFile(Path("rich.tmo")).ok());
  const QByteArray first = ReadFile("rich.tmo");
  // Taken before the reset, as the rows read back are compared with this copy and not with the
  // live tables.
  const StoreCopy before = StoreCopy::Take();

  // The store and both texts are emptied first, so that what is found afterwards can only come
  // from the file.
  ResetModelStore();
  ModelText1.clear();
  ModelText2.clear();
  ASSERT_TRUE(OpenModelFile(Path("rich.tmo")).ok());
  EXPECT_EQ(ModelText1, QStringLiteral("ロボット"));
  EXPECT_EQ(ModelText2, QStringLiteral("説明です。\r\nline two"));
  EXPECT_EQ(SolidList().List(0), QStringLiteral("箱あ"));
  EXPECT_EQ(SolidList().List(1), QStringLiteral("Lid"));
  EXPECT_EQ(SolidList().ListIndex(), 1); // the last solid read is selected
  EXPECT_EQ(SlotListIndex[2], 1);
  EXPECT_EQ(SlotListIndex[5], 2);
  // The copy is flat with the part number running fastest: row r of part 1 is at 1 + 257 * r. The
  // solids below are laid out alike, with 199 slots to a row.
  for (int r = 0; r < kPartStoredRows; ++r)
    EXPECT_EQ(PartsTable(1, r), before.parts[1 + 257 * r]);
  // The builder put 77 here; the 0 shows that the row did not travel through the file.
  EXPECT_EQ(PartsTable(1, 20), 0);
  for (int r = 0; r < 164; ++r)
    ASSERT_EQ(SolidTable(2, r), before.solids[2 + 199 * r]) << r;

  // Set again by hand, so the byte comparison below does not depend on what resetting or loading
  // does to the genre.
  ModelGenre = 3;
  ASSERT_TRUE(WriteModelFile(Path("again.tmo")).ok());
  EXPECT_EQ(ReadFile("again.tmo").toHex(), first.toHex());
}

// Four bytes of signature, the FF that ends the parts and the four bytes that end the solids make
// 9. The title, the description and the genre are not part of the image; WriteModelFile adds them
// behind it.
TEST_F(ModelFileTest, UndoImageOfAnEmptyModelIsNineBytes) {
  QByteArray image;
  BuildModelImage(false, image);
  EXPECT_EQ(image.toHex(), QByteArray("544d4f44ff77777777"));
  ParsedModel model;
  EXPECT_TRUE(ParseModelImage(reinterpret_cast<const uint8_t *>(image.constData()), 9, model).ok());
  EXPECT_TRUE(model.parts.empty());
  EXPECT_TRUE(model.solids.empty());
}

// The writer skips a solid whose row 6, its vertex capacity, is 0, but still writes the part that
// uses it. On reading, that part names a slot with no solid, so it is freed: its solid becomes 0
// and partsFreed counts it, while the load as a whole succeeds.
TEST_F(ModelFileTest, SolidWithoutVertexCapacityLeavesNoTraceButItsPartIsFreedOnReading) {
  MakeSquarePrismModel();
  AddSolid(3, QStringLiteral("Ghost"), {}); // row 6 = 0
  AddPart(1, 3, 0, 0);
  ASSERT_TRUE(WriteModelFile(Path("m.tmo")).ok());
  const QByteArray bytes = ReadFile("m.tmo");
  EXPECT_FALSE(bytes.contains("Ghost"));
  EXPECT_EQ(bytes.count(Hex("99999999")), 1);

  ResetModelStore();
  const FileStatus status = OpenModelFile(Path("m.tmo"));
  ASSERT_TRUE(status.ok());
  EXPECT_EQ(status.partsFreed, 1);
  EXPECT_EQ(PartsTable(1, kPartSolid), 0);
  EXPECT_EQ(PartsTable(0, kPartSolid), 1);
}

// A file with the square prism model, changed by `edit`.
struct BadCase {
  const char *what;
  // Gets its own copy of the good file and returns the damaged one, so the cases do not affect
  // each other.
  std::function<QByteArray(QByteArray)> edit;
  FileCode code;
};

TEST_F(ModelFileTest, RefusedFilesLeaveTheModelItsNameAndItsTextsAsTheyWere) {
  const QByteArray good = SquarePrismModelFile("T1", "T2", Hex("0000"));
  // 4 bytes of signature, 42 of the one part record, 1 that ends the parts and 4 of the solid's
  // mark put the slot number at byte 51. Slot and name take 34 bytes, so row 0 is at byte 85.
  const int solidRec = 4 + 42 + 1 + 4; // first byte of the solid record
  const int rows = solidRec + 34;      // row 0 of the solid
  auto row = [rows](int r) { return rows + 2 * r; };
  auto setRow = [row](QByteArray b, int r, int v) {
    b.replace(row(r), 2, Be({v}));
    return b;
  };
  // 85 + 2 * 164 + 4 = 417, just behind the mark that ends the solids; the texts start here.
  const int imageEnd = rows + 2 * 164 + 4;
  // Rows the cases touch: 6 is the vertex capacity, 74 the end mark of the vertex list, 83 and 148
  // the corner counts of faces 0 and 5, 84 and 98 corners of faces 0 and 1, 161 the end of the
  // face list. The overlong record gets 802 - 164 = 638 more values, which makes 802, one more
  // than the 801 a slot holds. The 700 corners counted from row 148 would run far past row 799.
  const BadCase cases[] = {
      {"bad signature",
       [](QByteArray b) {
         b[0] = 'X';
         return b;
       },
       FileCode::kNotModel},
      {"empty file", [](QByteArray) { return QByteArray(); }, FileCode::kNotModel},
      {"ends in a part record", [](QByteArray b) { return b.left(20); }, FileCode::kTruncated},
      {"ends before the parts end", [](QByteArray b) { return b.left(46); }, FileCode::kTruncated},
      {"ends in a solid's values", [rows](QByteArray b) { return b.left(rows + 100); },
       FileCode::kMissingEndMark},
      {"no end mark", [imageEnd](QByteArray b) { return b.left(imageEnd - 4); },
       FileCode::kMissingEndMark},
      {"part number 199",
       [](QByteArray b) {
         // The first byte of the part record, directly behind the signature, belongs to the part's
         // number.
         b[4] = char(199);
         return b;
       },
       FileCode::kBadPart},
      {"slot 0",
       [solidRec](QByteArray b) {
         b[solidRec] = 0;
         return b;
       },
       FileCode::kBadSlot},
      {"slot 128",
       [solidRec](QByteArray b) {
         // Slots run from 1 to 127, so 128 is the first number past the end.
         b[solidRec] = char(128);
         return b;
       },
       FileCode::kBadSlot},
      {"slot 200",
       [solidRec](QByteArray b) {
         b[solidRec] = char(200);
         return b;
       },
       FileCode::kBadSlot},
      {"same slot twice",
       [solidRec, imageEnd](QByteArray b) {
         // Copies the whole solid entry, from its mark to its last value (4 + 34 + 328 = 366
         // bytes), and puts the copy before the mark that ends the solids.
         return b.insert(imageEnd - 4, b.mid(solidRec - 4, imageEnd - 4 - (solidRec - 4)));
       },
       FileCode::kDuplicateSlot},
      {"same part twice", [](QByteArray b) { return b.insert(4, b.mid(4, 42)); },
       FileCode::kDuplicatePart},
      {"overlong record",
       [row](QByteArray b) { return b.insert(row(164), Zeros(2 * (802 - 164))); },
       FileCode::kOverlongRecord},
      {"vertex capacity past the slot", [setRow](QByteArray b) { return setRow(b, 6, 249); },
       FileCode::kBadVertexList},
      {"vertex capacity 0", [setRow](QByteArray b) { return setRow(b, 6, 0); },
       FileCode::kBadVertexList},
      {"no vertex end mark", [setRow](QByteArray b) { return setRow(b, 74, 5); },
       FileCode::kBadVertexList},
      {"corner past the last vertex", [setRow](QByteArray b) { return setRow(b, 84, 9); },
       FileCode::kBadFace},
      {"corner 0", [setRow](QByteArray b) { return setRow(b, 98, 0); }, FileCode::kBadFace},
      {"two corners", [setRow](QByteArray b) { return setRow(b, 83, 2); }, FileCode::kBadFace},
      {"face list ends after the values", [setRow](QByteArray b) { return setRow(b, 161, 0); },
       FileCode::kBadFace},
      {"corner count reaching past row 799", [setRow](QByteArray b) { return setRow(b, 148, 700); },
       FileCode::kFaceListUnended},
  };
  for (const BadCase &c : cases) {
    // The store gets a model unlike the one in the file, with slot 7 and part 3 in place of slot 1
    // and part 0. A reader that stored anything before it had checked the whole file would change
    // the copy compared at the end.
    ResetModelStore();
    AddSolid(7, QStringLiteral("Mine"), SquarePrismRows());
    AddPart(3, 7, 1, 2);
    SolidList().SetListIndex(0);
    ModelName = QStringLiteral("current");
    ModelText1 = QStringLiteral("title");
    ModelText2 = QStringLiteral("text");
    ModelChanged = 1;
    const StoreCopy before = StoreCopy::Take();
    WriteFile("bad.tmo", c.edit(good));
    const FileStatus status = OpenModelFile(Path("bad.tmo"));
    EXPECT_EQ(status.code, c.code) << c.what;
    EXPECT_EQ(status.message, 21) << c.what;
    EXPECT_TRUE(StoreCopy::Take() == before) << c.what;
  }
}

TEST_F(ModelFileTest, FaceListMustEndWithinTheSlot) {
  // Quads all the way to row 800 and no 255.
  std::vector<int> rows = SquarePrismRows();
  // 801 values are the most a record may have, so the refusal comes from the face list and not
  // from an overlong record.
  rows.resize(801, 0);
  // The quads start at rows 83, 96 and so on up to 785, and the last one ends at row 797. One of
  // them starts at row 161 and overwrites the 255 that ended the prism's list.
  for (int p = 83; p + 13 <= 801; p += 13) {
    rows[p] = 4;
    for (int i = 1; i <= 4; ++i)
      rows[p + i] = i;
  }
  rows[798] = 4; // one more quad that would reach past row 799
  const QByteArray file =
      Hex("544D4F44FF99999999") + Hex("0100") + Zeros(32) + Be(rows) + Hex("77777777");
  WriteFile("long.tmo", file);
  const FileStatus status = OpenModelFile(Path("long.tmo"));
  EXPECT_EQ(status.code, FileCode::kFaceListUnended);
  EXPECT_EQ(SolidList().ListCount(), 0);
}

// In a full slot the 255 that ends the face list stands in row 799, the last row it may use. Row
// 800 behind it is written too, which makes 801 values.
TEST_F(ModelFileTest, FullSlotIsWrittenUpToRow800AndReadBack) {
  AddSolid(1, QStringLiteral("Full"), FullSlotRows());
  SolidTable(1, 800) = 0;
  ASSERT_TRUE(WriteModelFile(Path("full.tmo")).ok());
  const QByteArray bytes = ReadFile("full.tmo");
  // In order: signature, end of the parts, solid mark, slot and name, 801 values, end of the
  // solids, title mark, end of the empty title, end of the empty description, genre, and the end
  // mark: 1667 bytes.
  EXPECT_EQ(bytes.size(), 4 + 1 + 4 + 34 + 2 * 801 + 4 + 4 + 4 + 4 + 2 + 4);
  ResetModelStore();
  ASSERT_TRUE(OpenModelFile(Path("full.tmo")).ok());
  EXPECT_EQ(SolidTable(1, 799), 255);
}

TEST_F(ModelFileTest, FileSizeLimitIsTheLongestFileTheWriterMakes) {
  // The largest model the store holds makes the longest model file, and it reads back whole.
  MakeLargestModel();
  QByteArray image;
  BuildModelImage(false, image);
  // Checks for equality and not just for an upper bound: a limit set too high would go unnoticed
  // otherwise, and one set too low would refuse files the writer makes.
  EXPECT_EQ(image.size(), kMaxModelImageBytes);
  ASSERT_TRUE(WriteModelFile(Path("largest.tmo")).ok());
  EXPECT_EQ(ReadFile("largest.tmo").size(), kMaxModelFileBytes);
  const StoreCopy written = StoreCopy::Take();
  ResetModelStore();
  ModelText1.clear();
  ModelText2.clear();
  ASSERT_TRUE(OpenModelFile(Path("largest.tmo")).ok());
  EXPECT_EQ(Difference(StoreCopy::Take(), written), "");

  // Files padded after their trailer: up to the bound they read, one byte more is refused.
  const QByteArray good = SquarePrismModelFile("T", "", Hex("0000"));
  const struct {
    const char *what;
    int bytes;
    FileCode code;
  } cases[] = {
      {"65,535 bytes, the longest file read before", 65535, FileCode::kOk},
      {"65,536 bytes", 65536, FileCode::kOk},
      {"the longest file the writer makes", kMaxModelFileBytes, FileCode::kOk},
      {"one byte longer", kMaxModelFileBytes + 1, FileCode::kTooLarge},
  };
  for (const auto &c : cases) {
    ResetModelStore();
    ModelName = QStringLiteral("keep");
    ModelText1.clear();
    // The good file has 436 bytes, so the first case adds 65535 - 436 = 65099 zeros. They stand
    // behind the trailer, where the reader does not mind them; only the total length decides.
    WriteFile("padded.tmo", good + Zeros(c.bytes - static_cast<int>(good.size())));
    const FileStatus status = OpenModelFile(Path("padded.tmo"));
    EXPECT_EQ(status.code, c.code) << c.what;
    if (c.code == FileCode::kOk) {
      EXPECT_EQ(ModelText1, QStringLiteral("T")) << c.what;
      EXPECT_EQ(SolidList().ListCount(), 1) << c.what;
    } else {
      EXPECT_EQ(status.message, 21) << c.what;
      EXPECT_EQ(ModelName, QStringLiteral("keep")) << c.what;
      EXPECT_EQ(SolidList().ListCount(), 0) << c.what;
    }
  }
}

TEST_F(ModelFileTest, BrokenJoinsAreMendedWithMessage23) {
  // Every solid is a square prism: faces 0 to 5.
  const struct {
    const char *what;
    // The parent is given by slot, and 0 means not joined. {1, 2, 1, 5, 5} is part 1 with solid 2,
    // joined by its face 5 to face 5 of the part that places solid 1.
    std::vector<std::array<int, 5>> parts; // part, slot, parent slot, parent's face, own face
    int repairs;
    int freed;
    std::vector<int> parentsAfter; // row 10 of parts 0.. after loading
  } cases[] = {
      {"joined to its own solid", {{0, 1, 1, 0, 0}, {1, 2, 1, 0, 0}}, 1, 0, {0, 1}},
      {"parent ring of two", {{0, 1, 2, 0, 0}, {1, 2, 1, 0, 0}}, 1, 0, {0, 1}},
      {"parent ring of three",
       {{0, 1, 3, 0, 0}, {1, 2, 1, 0, 0}, {2, 3, 2, 0, 0}},
       1,
       0,
       {0, 1, 2}},
      {"parent without a part", {{0, 1, 3, 0, 0}, {1, 2, 1, 0, 0}}, 1, 0, {0, 1}},
      {"part without its solid", {{0, 1, 0, 0, 0}, {1, 9, 1, 0, 0}}, 0, 1, {0, 0}},
      {"own face never picked", {{0, 1, 0, 0, 0}, {1, 2, 1, 2, -1}}, 1, 0, {0, 0}},
      {"parent's face never picked", {{0, 1, 0, 0, 0}, {1, 2, 1, -1, 2}}, 1, 0, {0, 0}},
      {"own face past its solid's", {{0, 1, 0, 0, 0}, {1, 2, 1, 0, 6}}, 1, 0, {0, 0}},
      {"parent's face past its solid's", {{0, 1, 0, 0, 0}, {1, 2, 1, 6, 0}}, 1, 0, {0, 0}},
      {"sound joins by the last faces", {{0, 1, 0, 0, 0}, {1, 2, 1, 5, 5}}, 0, 0, {0, 1}},
      {"sound joins", {{0, 1, 0, 0, 0}, {1, 2, 1, 0, 0}, {2, 3, 2, 1, 4}}, 0, 0, {0, 1, 2}},
  };
  // Joins are written as they stand and mended on loading. A mended part stays but loses its
  // parent, and each mended join brings message 23 once. A ring is opened at one place: in the
  // ring of three, part 0 is let go and parts 1 and 2 keep parents 1 and 2. A part whose solid is
  // missing is freed instead, which counts in partsFreed and brings no message 23.
  for (const auto &c : cases) {
    ResetModelStore();
    // Messages add up, so they are cleared for the count to belong to this case alone.
    ForgetMessages();
    for (int s = 1; s <= 3; ++s)
      AddSolid(s, QStringLiteral("S%1").arg(s), SquarePrismRows());
    for (const auto &p : c.parts) {
      AddPart(p[0], p[1], 10, 10, p[2]);
      PartsTable(p[0], kPartParentFace) = static_cast<int16_t>(p[3]);
      PartsTable(p[0], kPartOwnFace) = static_cast<int16_t>(p[4]);
    }
    ASSERT_TRUE(WriteModelFile(Path("j.tmo")).ok());
    ResetModelStore();
    const FileStatus status = OpenModelFile(Path("j.tmo"));
    ASSERT_TRUE(status.ok()) << c.what;
    EXPECT_EQ(status.repairs, c.repairs) << c.what;
    EXPECT_EQ(status.partsFreed, c.freed) << c.what;
    EXPECT_EQ(MessageCount(23), c.repairs) << c.what;
    for (int p = 0; p < static_cast<int>(c.parentsAfter.size()); ++p)
      EXPECT_EQ(PartsTable(p, kPartParent), c.parentsAfter[p]) << c.what << " part " << p;
  }
}

TEST_F(ModelFileTest, WriterRefusesAModelThatWouldNotLoadAgain) {
  // 40 whole slots make a file of 65,627 bytes, which is written; the solid beside them whose
  // vertex list's end mark stands twice in a row is read as the end of the solids.
  for (int s = 1; s <= 40; ++s)
    AddSolid(s, QStringLiteral("Big"), FullSlotRows());
  std::vector<int> marked = SquarePrismRows();
  // Row 74 already holds the end mark 7777. With row 75 the same, the file would have 77 77 77 77
  // in the middle of the solid, and a reader would stop there.
  marked[75] = kListEnd;
  AddSolid(41, QStringLiteral("Marked"), marked);
  // A refused save must leave the file already there untouched, and the directory listing below
  // shows that no half-written file stays beside it.
  WriteFile("old.tmo", "old");
  const FileStatus status = WriteModelFile(Path("old.tmo"));
  EXPECT_EQ(status.code, FileCode::kImageTooLarge);
  EXPECT_EQ(status.message, 106);
  EXPECT_EQ(status.guide, 12);
  EXPECT_EQ(ReadFile("old.tmo"), QByteArray("old"));
  EXPECT_EQ(CheckModelFileFits().code, FileCode::kImageTooLarge);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.tmo"});

  // List positions count from 0, so 40 is the 41st solid, "Marked". Taking it off the list is
  // enough to make the model fit to be written.
  SolidList().RemoveItem(40);
  EXPECT_TRUE(CheckModelFileFits().ok());
  EXPECT_TRUE(WriteModelFile(Path("old.tmo")).ok());
  // 4 + 1 bytes in front, 40 solids of 4 + 34 + 1602 = 1640 bytes, 4 bytes that end the solids and
  // 18 of trailer with empty texts.
  EXPECT_EQ(ReadFile("old.tmo").size(), 65627);
  EXPECT_TRUE(OpenModelFile(Path("old.tmo")).ok());
  EXPECT_EQ(SolidList().ListCount(), 40);
}

// Here the save goes through without the faulty solid. Row 161 held the 255 that ends the face
// list; as a corner count of 4 it opens a face whose corners are 0, and 0 is no valid corner.
TEST_F(ModelFileTest, WriterLeavesOutASolidItCouldNotReadBackWithMessage9) {
  MakeSquarePrismModel();
  std::vector<int> broken = SquarePrismRows();
  broken[161] = 4; // the face records run on into zeros
  AddSolid(2, QStringLiteral("Broken"), broken);
  ASSERT_TRUE(WriteModelFile(Path("m.tmo")).ok());
  EXPECT_EQ(MessageCount(9), 1);
  ResetModelStore();
  ASSERT_TRUE(OpenModelFile(Path("m.tmo")).ok());
  EXPECT_EQ(SolidList().ListCount(), 1);
}

TEST_F(ModelFileTest, TextTrailerIsReadCharacterByCharacter) {
  const QByteArray he = platform::ToSjis(QStringLiteral("ヘ")); // 83 77: trail byte is 'w'
  ASSERT_EQ(he.toHex(), QByteArray("8377"));
  const QByteArray longTitle = QByteArray(140, 'a');
  // A search byte by byte would take the trail byte of "ヘ" for the first "w" of the end mark and
  // cut the character in half. In "awwwbc" the title is "a", the four bytes "wwwb" are passed over
  // and the description starts at "c". Of 140 letters the title keeps 129, but the rest is still
  // skipped up to the mark, so the description is found.
  const struct {
    const char *what;
    QByteArray trailer; // after the image
    QString text1, text2;
  } cases[] = {
      {"no trailer", "", "", ""},
      {"both texts",
       Hex("88888888") + "ab" + Hex("77777777") + "cd" + Hex("77777777") + Hex("0000") +
           Hex("77777777"),
       "ab", "cd"},
      {"trail byte 0x77", Hex("88888888") + he + Hex("77777777") + he + he + Hex("77777777"), "ヘ",
       "ヘヘ"},
      // The four bytes after the end of a text are passed over whatever they are.
      {"www inside a text", Hex("88888888") + "awwwbc" + Hex("77777777") + "d" + Hex("77777777"),
       "a", "c"},
      {"overlong title", Hex("88888888") + longTitle + Hex("77777777") + "desc" + Hex("77777777"),
       QString(129, u'a'), "desc"},
      {"marker too near the end", Hex("88888888"), "", ""},
  };
  QByteArray image;
  AddSolid(1, QStringLiteral("A"), SquarePrismRows());
  BuildModelImage(false, image);
  for (const auto &c : cases) {
    WriteFile("t.tmo", image + c.trailer);
    // Old texts are in place before each load, so the cases without a usable trailer show that
    // both are emptied and not kept.
    ModelText1 = QStringLiteral("old");
    ModelText2 = QStringLiteral("old");
    ASSERT_TRUE(OpenModelFile(Path("t.tmo")).ok()) << c.what;
    EXPECT_EQ(ModelText1, c.text1) << c.what;
    EXPECT_EQ(ModelText2, c.text2) << c.what;
  }
}

// What the reader takes from a trailer reads back the same once the model is saved: a text
// must not end in a "w" (the "wwww" after it would end it earlier) and must count the same
// after the converter has turned bytes that are no Shift JIS into other characters.
TEST_F(ModelFileTest, TextsReadBackTheSameAfterASave) {
  // A title keeps 129 characters, so after these 128 the next character is the last one taken.
  // That puts the "w" or the invalid pair exactly at the cut.
  const QByteArray a128(128, 'a');
  const struct {
    const char *what;
    QByteArray trailer; // after the image
    const char *text1;  // as read; nullptr: whatever the converter makes of it
  } cases[] = {
      {"title ending in w at the file's end", Hex("88888888") + "aw", "a"},
      {"title ending in ww at the file's end", Hex("88888888") + "aww", "a"},
      {"title cut after a w", Hex("88888888") + a128 + "wxyz" + Hex("77777777"), a128.constData()},
      {"invalid pair as the 129th character",
       Hex("88888888") + a128 + Hex("8561") + "w" + Hex("7777777777777777") + Hex("0000") +
           Hex("77777777"),
       nullptr},
      {"invalid pair at the end of the description",
       Hex("88888888") + "t" + Hex("77777777") + Hex("85") + "w" + Hex("77777777"), "t"},
  };
  QByteArray image;
  AddSolid(1, QStringLiteral("A"), SquarePrismRows());
  BuildModelImage(false, image);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("t.tmo", image + c.trailer);
    ASSERT_TRUE(OpenModelFile(Path("t.tmo")).ok());
    // Copies, because the second load below writes into the same globals.
    const QString text1 = ModelText1, text2 = ModelText2;
    if (c.text1) {
      EXPECT_EQ(text1, QString::fromLatin1(c.text1));
    }
    // Saves what was just read and reads it again; the second reading must give the same texts,
    // whatever the first one made of the bytes.
    ASSERT_TRUE(WriteModelFile(Path("back.tmo")).ok());
    ASSERT_TRUE(OpenModelFile(Path("back.tmo")).ok());
    EXPECT_EQ(ModelText1, text1);
    EXPECT_EQ(ModelText2, text2);
  }
}

TEST_F(ModelFileTest, LoadCommandChecksThePathFirst) {
  // A file ending in "lzh" goes to the package opener, which tells when the archive is broken.
  const auto packages = [] {
    // Counts the dialogs shown since the last reset whose prompt starts with the opener's error
    // text, which tells whether a path went to the package opener.
    int n = 0;
    for (const auto &b : platform::DialogSeam::Shown())
      n += b.prompt.startsWith(QStringLiteral("エラーが起きました。"));
    return n;
  };
  TempFolder = Path("temp/");
  QDir().mkpath(TempFolder);
  // The ending is compared with its case: "LZH" in capitals is read as a model file. Cut to three
  // bytes it has no whole signature, hence kNotModel with message 21.
  WriteFile("box.LZH", SquarePrismModelFile("", "", Hex("0000")).left(3));
  const struct {
    // Mode 99 loads the path it is given; with mode 0 the user is asked for one in a dialog.
    int16_t mode;
    std::optional<QString> dialog;
    QString path;
    FileCode code;
    int message;
    int guide;
  } cases[] = {
      {99, {}, Path("missing.tmo"), FileCode::kNotFound, 10, 0},
      {99, {}, QString(), FileCode::kEmptyName, 0, 0},
      {0, std::nullopt, QString(), FileCode::kCancelled, 0, 12},
      {0, Path("missing.tmo"), QString(), FileCode::kNotFound, 10, 0},
      {99, {}, Path("box.LZH"), FileCode::kNotModel, 21, 0},
  };
  for (const auto &c : cases) {
    platform::DialogSeam::Reset();
    SetGuideLabel(QString());
    // A cancelled dialog is scripted as an empty answer. An empty name thus gives kCancelled from
    // the dialog, but kEmptyName when it is passed in with mode 99.
    if (c.mode != 99)
      platform::DialogSeam::ScriptText(c.dialog.value_or(QString()));
    int16_t mode = c.mode;
    QString path = c.path;
    const FileStatus status = LoadModelFile(mode, path);
    EXPECT_EQ(status.code, c.code) << path.toStdString();
    EXPECT_EQ(MessageCount(c.message), c.message ? 1 : 0);
    if (c.mode != 99) {
      ASSERT_FALSE(platform::DialogSeam::Shown().empty());
      EXPECT_EQ(platform::DialogSeam::Shown()[0].kind, QStringLiteral("open"));
      EXPECT_EQ(platform::DialogSeam::Shown()[0].prompt, QStringLiteral("モデルを開く"));
    }
    if (c.guide) {
      EXPECT_TRUE(GuideShows(c.guide));
    }
  }
  // The last case was box.LZH, and the dialogs were reset just before it, so this shows that it
  // did not reach the package opener.
  EXPECT_EQ(packages(), 0);

  WriteFile("pack.lzh", "x");
  int16_t mode = 99;
  QString path = Path("pack.lzh");
  // A broken archive is reported by the opener's own dialog; the status returned here is ok all
  // the same, so the dialog has to be counted.
  EXPECT_TRUE(LoadModelFile(mode, path).ok());
  EXPECT_EQ(packages(), 1);

  // While a job runs the command gives up before it opens anything, so the count of opener dialogs
  // stays at 1.
  JobRunning = 1;
  EXPECT_EQ(LoadModelFile(mode, path).code, FileCode::kBusy);
  EXPECT_EQ(packages(), 1);
}

TEST_F(ModelFileTest, LoadingResetsTheViewAndShowsTheModelWindow) {
  MakeSquarePrismModel();
  ASSERT_TRUE(WriteModelFile(Path("v.tmo")).ok());
  ViewAzimuth = 40;
  ViewElevation = 20;
  PreviewAngleX = 5;
  PreviewAngleY = 6;
  PreviewAngleZ = 7;
  SelectedPart = 3;
  int16_t mode = 99;
  QString path = Path("v.tmo");
  ASSERT_TRUE(LoadModelFile(mode, path).ok());
  EXPECT_EQ(ViewAzimuth, 0);
  EXPECT_EQ(ViewElevation, 0);
  // Loading turns the preview back about X and Y only; the angle about Z keeps its 7.
  EXPECT_EQ(PreviewAngles(), (std::array<int16_t, 3>{0, 0, 7}));
  EXPECT_EQ(SelectedPart, 0);
  EXPECT_TRUE(ModelWindowShown());

  // While the library browser is up the view stays hidden.
  HideModelWindow();
  ModalShown = 1;
  ASSERT_TRUE(LoadModelFile(mode, path).ok());
  EXPECT_FALSE(ModelWindowShown());
}

TEST_F(ModelFileTest, DamagedImagesNeverReachOutsideTheBufferOrTheSlots) {
  MakeRichModel();
  QByteArray image;
  BuildModelImage(false, image);
  // The fixed seed gives the same damage on each run, so a failing round can be repeated.
  std::mt19937 random(8);
  for (int round = 0; round < 3000; ++round) {
    QByteArray damaged = image;
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
      const int at = static_cast<int>(random() % damaged.size());
      switch (random() % 3) {
      case 0:
        damaged[at] = static_cast<char>(random());
        break;
      case 1:
        damaged.truncate(at);
        break;
      default:
        // 77 and 99 are the bytes the marks are made of, so an insertion can complete a mark too
        // early, and it also shifts all later values by one byte.
        damaged.insert(at, static_cast<char>(random() % 2 ? 0x77 : 0x99));
        break;
      }
      // Truncating at 0 empties the image, and the next edit would then divide by a size of zero.
      if (damaged.isEmpty())
        break;
    }
    // An exact-size copy lets the address checker see any read past the end.
    std::vector<uint8_t> bytes(damaged.begin(), damaged.end());
    ParsedModel model;
    const FileStatus status = ParseModelImage(bytes.data(), static_cast<int>(bytes.size()), model);
    // Damage may be refused or may go unnoticed, as when just a coordinate changes. A refusal has
    // to carry message 21; an accepted model has to keep the limits below.
    if (!status.ok()) {
      EXPECT_EQ(status.message, 21);
      continue;
    }
    for (const ParsedSolid &s : model.solids) {
      ASSERT_GE(s.slot, 1);
      ASSERT_LE(s.slot, 127);
      // Rows 0 to 800 make 801 values; one more would not fit the slot when the model is put into
      // the store.
      ASSERT_LE(s.rows.size(), 801u);
    }
    for (const ParsedPart &p : model.parts)
      ASSERT_LT(p.number, kModelParts);
  }
}

} // namespace
