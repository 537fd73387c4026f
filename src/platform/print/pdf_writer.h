// A PDF file (1.5) written page by page as the pages come: each page's pictures, drawings and
// content go to the file at once; the dictionaries of pages, fonts and colour spaces are
// gathered into deflated object streams, and the page tree and a cross-reference stream (the
// trailer's dictionary with it) come at the end.
//
// A page is what the printer's drawing steps make of it: pictures placed into rectangles (a part
// of a picture, clipped to its rectangle), each drawn as its drawing when it came with one, and
// lines of text.
//  - A drawing (platform/drawing.h: what was drawn on the picture, step by step) is written as a
//    form in vector operators in the picture's pixels, one item kind at a time: lines and
//    polygons with the pen and fill they were drawn with, in a space moved from one to the next
//    so that their numbers stay small; runs of pixels; clips; text in Type 3 fonts made of its
//    glyphs' outlines, so that it can be found and copied; pictures; and the mapped pictures of
//    the faces' patterns, their black pixels masked out. The tiles of an enlargement show the
//    same drawing, which is written once.
//  - A picture without a drawing is stored losslessly: with a colour table when it has at most
//    256 colours (the net pages have a few dozen), else as RGB, both in run-length form and
//    deflated; a picture shown on several pages is stored once. A colour table is a deflated
//    stream of its own, which the pictures with the same table share (the pages of one job
//    mostly have the same colours), and so is the content of pages that place their pictures
//    alike.
//  - A line of text the printer prints is stored as a one-bit mask of its glyphs.
#pragma once

#include <QHash>
#include <QImage>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {

class WholeFile;
struct Drawing;
struct DrawnItem;
struct DrawingOperators;

// A picture in the form the PDF stores it: its size, colour space and packed pixels.
struct PdfPicture {
  int width = 0, height = 0;
  QByteArray colourSpace; // the device space of the colours, /DeviceRGB or /DeviceGray
  QByteArray table;       // with a colour table: its colours, three bytes each (one when grey)
  int bits = 8;           // bits a colour (with a table: a pixel), fewer for a small table
  QByteArray data;
  qint64 key = 0; // the picture's cache key, so a picture shown on several pages is stored once
};

// A picture's pixels with at most 256 colours: its colour table and one byte a pixel, rows
// without padding. False (and nothing set) when the picture has more colours.
bool IndexedPixels(const QImage &image, std::vector<QRgb> &table, QByteArray &indices);

class PdfWriter {
public:
  PdfWriter();
  ~PdfWriter();
  PdfWriter(const PdfWriter &) = delete;
  PdfWriter &operator=(const PdfWriter &) = delete;

  // Opens the temporary file beside `path` and writes the header. False when it cannot.
  bool Open(const QString &path);
  // Starts the document in memory, for bytes handed on whole (a print job): nothing goes to a
  // file, so a full disk does not stop it.
  bool OpenInMemory();
  // The whole document after a successful Finish of a writer opened in memory.
  const QByteArray &Bytes() const { return bytes_; }
  // The document's title in its information dictionary (none when empty).
  void SetTitle(const QString &title) { title_ = title; }
  bool IsOpen() const;
  // Whether a write has failed (or the file could not be opened).
  bool Failed() const { return failed_; }
  int PageCount() const { return static_cast<int>(pages_.size()); }

  // Packs a picture as the file stores it (grey: in shades of grey).
  static std::shared_ptr<const PdfPicture> Pack(const QImage &picture, bool grey);

  // One drawing step of a page, in points from the page's top-left corner.
  struct Item {
    std::shared_ptr<const PdfPicture> picture; // a picture step: the whole picture ...
    QRectF source;                             // ... the part of it shown, in its pixels
    QRectF dest;       // where that part goes; for text its left end on the base line
    QString text;      // a text step (a picture step when there is a picture)
    double fontPt = 0; // the text's size in points
    // A picture step with the picture's drawing is drawn as that drawing in place of the
    // pixels (then `picture` may be none): a picture of pictureSize pixels, placed as above.
    std::shared_ptr<const Drawing> drawing;
    QSize pictureSize;
    bool grey = false; // the drawing in shades of grey
  };
  // Writes one page of the given size in points. False when the file could not take it; the
  // writer is then failed and Finish fails.
  bool AddPage(double widthPt, double heightPt, const std::vector<Item> &items);

  // Writes the page tree and the trailer and puts the file in place of the target (in memory:
  // keeps the bytes). False (the target untouched, no temporary left) when anything failed or no
  // page was written.
  bool Finish();
  // Drops the file; the target stays as it was.
  void Discard();

private:
  bool Start();
  int NewObject();
  bool BeginObject(int number);
  // Object `number` as a stream of `bytes`: its dictionary's `entries` (the filter among them),
  // then its length.
  void StreamObject(int number, const QByteArray &entries, const QByteArray &bytes);
  bool Write(const QByteArray &bytes);
  int PictureObject(const PdfPicture &picture);
  int DeflatedStream(const QByteArray &bytes);
  int IndexedSpaceObject(const QByteArray &base, const QByteArray &table);
  int TextMaskObject(const QString &text, double fontPt, QSizeF &sizePt, double &ascentPt);
  // A drawing as a form in the picture's pixels (y down), its lines penPx pixels wide at the
  // least; the tiles of an enlargement show the same drawing, which is stored once.
  int DrawingObject(const std::shared_ptr<const Drawing> &drawing, QSize size, double penPx,
                    bool grey);
  // The operators of one step of a drawing, by its kind (the lines, polygons, runs of pixels
  // and clips need nothing of the writer, and are written in pdf_writer.cpp alone): each takes
  // the pen, the fill and the moved space the step before left, and leaves them to the next.
  void ItemOperators(DrawingOperators &d, const DrawnItem &item);
  // A text in the Type 3 fonts of its face, each glyph where the page picture's text has it.
  void TextOperators(DrawingOperators &d, const DrawnItem &item);
  // A picture stretched onto its rectangle, stored once however many drawings show it.
  void PictureOperators(DrawingOperators &d, const DrawnItem &item);
  // A DrawnItem::MappedPicture: its masked picture placed by the item's map.
  void MappedPictureOperators(DrawingOperators &d, const DrawnItem &item);
  // A picture drawn with its pure black pixels left out over the colour `under` (a face's
  // pattern): an image whose black pixels are that colour, with a soft mask that leaves them
  // out; one object for all the pictures of the same pixels.
  int MaskedPictureObject(const QImage &picture, int32_t under, bool grey);
  bool WriteFonts();
  void PackedObject(int number, const QByteArray &body);
  void WriteObjectStream();
  void WriteCrossReferenceStream(int info);

  // The glyphs of the drawings' text, as Type 3 fonts of their outlines: each font holds up to
  // 255 glyphs of one face (codes 1 to 255), written at the end of the file with its map from
  // codes to characters, so that text can be found and copied.
  struct GlyphFont {
    int object = 0;
    QString face;
    std::vector<quint32> glyphs;
    std::vector<QString> characters;
  };
  struct GlyphCode {
    int font = 0; // index into fonts_
    int code = 0;
  };
  std::vector<GlyphFont> fonts_;
  QHash<QString, QRawFont> faces_;       // a face's outlines, 1000 units an em
  QHash<QString, GlyphCode> glyphCodes_; // face and glyph -> font and code
  std::shared_ptr<const Drawing> lastDrawing_;
  QByteArray lastDrawingKey_;
  int lastDrawingObject_ = 0;
  std::unique_ptr<WholeFile> file_;
  bool inMemory_ = false;
  QByteArray bytes_; // the document written in memory
  qint64 written_ = 0;
  bool failed_ = false;
  std::vector<qint64> offsets_; // of objects 1, 2, ... written in the file's body
  // The objects waiting for the next object stream: their number and place in packed_.
  struct PackedPlace {
    int number;
    qsizetype offset;
  };
  std::vector<PackedPlace> packedIndex_;
  QByteArray packed_;
  std::unordered_map<int, std::pair<int, int>> inStream_; // object -> object stream, index
  std::vector<int> pages_;                                // the page objects in order
  std::unordered_map<qint64, int> pictures_;              // picture cache key -> image object
  QHash<QByteArray, int> maskedPictures_; // a masked picture's size and bytes' hash -> image
  QHash<QByteArray, int> spaces_;         // device space and colour table -> colour space
  QHash<QByteArray, int> contents_;       // a page's content -> its stream object
  QHash<QByteArray, int> resources_;      // a drawing's resources -> their dictionary
  QString title_;
};

} // namespace platform
