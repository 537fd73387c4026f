// The byte layout shared by the model file, the undo image and the solid file: 16-bit values
// high byte first, the name field, the solid checks, and the model image's writer and parser.
// Parsing goes into a staging copy (ParsedModel); nothing here touches the tables except the
// writer, which only reads them.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "core/model_file_status.h"
#include "core/model_store.h"

inline constexpr int kNameFieldBytes = 32; // record bytes 2..33; the last stays 0
inline constexpr int kSlotValueRows = 801; // rows 0..800 of a slot
inline constexpr int kLastSlotRow = 800;

// The pieces of the image and their largest sizes.
inline constexpr int kSignatureBytes = 4;                        // "TMOD"
inline constexpr int kMarkBytes = 4;                             // each run of 0x99, 0x77, 0x88
inline constexpr int kPartRecordBytes = 2 + 2 * kPartStoredRows; // 42
inline constexpr int kSolidHeadBytes = 2 + kNameFieldBytes;      // 34
inline constexpr int kTitleMaxChars = 129;                       // ModelText1 as read
inline constexpr int kDescriptionMaxChars = 1025;                // ModelText2 as read
inline constexpr int kLargestSolidEntryBytes = kMarkBytes + kSolidHeadBytes + 2 * kSlotValueRows;

// The longest image the store can make: every part number in use, the 0xFF after the parts, and
// every solid slot of the model holding a solid whose face records end in row 799, so that all
// 801 rows are stored (216,647 bytes). The undo image is this long at most.
inline constexpr int kMaxModelImageBytes = kSignatureBytes + kModelParts * kPartRecordBytes + 1 +
                                           kModelSolids * kLargestSolidEntryBytes + kMarkBytes;
// The longest text trailer: the longest texts a reader keeps, two bytes a character, and the
// two bytes of the genre (2,326 bytes).
inline constexpr int kMaxTextTrailerBytes = kMarkBytes + 2 * kTitleMaxChars + kMarkBytes +
                                            2 * kDescriptionMaxChars + kMarkBytes + 2 + kMarkBytes;
// The longest model file that is read: the longest the writer makes (218,973 bytes).
inline constexpr int kMaxModelFileBytes = kMaxModelImageBytes + kMaxTextTrailerBytes;

// A solid slot's rows as one array (row r at index r).
using SolidColumnRows = std::array<int16_t, kSlotValueRows>;

void PutValue(QByteArray &out, int16_t v); // high byte first
inline int16_t GetValue(const uint8_t *p) {
  return static_cast<int16_t>(static_cast<uint16_t>((p[0] << 8) | p[1]));
}

// The 32-byte name field of a solid record and its reading.
std::array<uint8_t, kNameFieldBytes> EncodeNameField(const QString &name);
QString DecodeNameField(const uint8_t *field);

// The check every solid passes before it is read into a slot or written to a file.
struct SolidCheck {
  FileCode code = FileCode::kOk;
  int endRow = -1;  // the row holding the 255 that ends the face records
  int lastRow = -1; // the last row stored: endRow + 2, never past row 800
  int faces = 0;    // face records before the end, numbered 0 .. faces - 1
};
// `rowsRead` rows of `rows` came from the file; the face records must end among them.
SolidCheck CheckSolidRows(const SolidColumnRows &rows, int rowsRead = kSlotValueRows);
SolidColumnRows SolidColumn(int slot);
// True when the bytes of rows 0..lastRow, high byte first, hold four bytes in a row that are
// each 0x77 or 0x99 (within a row or across two or three of them), or when the last row is two
// such bytes, which the marker written after it completes to four. The model image's reader
// takes such bytes for the marker that ends a solid record, so such a solid cannot be stored.
bool SolidHoldsMarkerBytes(const SolidColumnRows &rows, int lastRow);

struct ParsedPart {
  int number = 0;
  std::array<int16_t, kPartStoredRows> rows{};
};
struct ParsedSolid {
  int slot = 0;
  QString name;
  std::vector<int16_t> rows; // rows 0, 1, 2, ... of the slot
  int faces = 0;             // its face records, numbered 0 .. faces - 1
};
struct ParsedModel {
  std::vector<ParsedPart> parts;   // ascending part numbers, each with a solid in `solids`
  std::vector<ParsedSolid> solids; // in file order
  int imageEnd = 0;                // the byte after the image's end mark
};

// Parses and checks a model image. On success `out` holds it with broken joins already
// mended (status.repairs of them) and parts whose solid is missing dropped
// (status.partsFreed); on failure the status says why and `out` is to be ignored.
FileStatus ParseModelImage(const uint8_t *data, int size, ParsedModel &out);
// Reads the model file at `path` (at most `maxBytes`) and parses its image into `out`, the texts
// of its trailer into `text1` and `text2`. The opener and the import both read through it; on
// failure the status says why and nothing else is to be used.
FileStatus ReadModelImageFile(const QString &path, int maxBytes, ParsedModel &out, QString &text1,
                              QString &text2);

// The model's texts that travel with the file, in its trailer.
extern QString ModelText1; // the model's title, only ever set from a file that is read
extern QString ModelText2; // the model's description, likewise
extern int16_t ModelGenre; // chosen in the genre dialog at every save

// The two texts of the trailer behind the image (empty when it has none).
void ReadTextTrailer(const uint8_t *data, int size, int from, QString &text1, QString &text2);

// Writes the image of the current model (with the text trailer when asked). Returns how many
// solids could not be written because their rows do not make a valid solid.
int BuildModelImage(bool withTrailer, QByteArray &out);
// True when `image`, just built by BuildModelImage, parses back to the parts and solids of the
// tables it was built from. The writers check it before they touch any file.
bool ModelImageReadsBack(const QByteArray &image);
