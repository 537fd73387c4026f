#include "platform/print/pdf_writer.h"

#include <QCryptographicHash>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <libdeflate.h>
#include <utility>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/drawing.h"
#include "platform/whole_file.h"

namespace platform {

namespace {

// The catalogue and the page tree have the first two numbers; they are written last.
constexpr int kCatalogue = 1, kPageTree = 2;
// The objects an object stream holds at most: a reader inflates a whole stream to read one.
constexpr size_t kObjectsAStream = 500;

// The information dictionary's /Title entry: the text in UTF-16 with its byte order mark, as a
// hexadecimal string, which needs no escapes; nothing for an empty title.
QByteArray TitleEntry(const QString &title) {
  if (title.isEmpty())
    return QByteArray();
  QByteArray hex = "FEFF";
  for (const QChar c : title)
    hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
  return " /Title <" + hex + ">";
}
// Deflate level of libdeflate, for the run-length form of the pictures: on net pages its 7 packs
// as small as zlib's 6 in three quarters of its time. Its 9 packs them 2.7 % smaller at 2.6 times
// that time, when deflate at 9 took a fifth of the whole print job. (PNG row predictors in place of
// the run-length form were tried: on net pages, which are mostly runs of one colour, they left
// deflate twice the bytes.)
constexpr int kDeflateLevel = 7;
// The drawings, the object streams and the fonts: a few kilobytes of text each. At 8 they pack
// 2.7 % smaller than at 7 (the 127-prism job: 128,694 bytes against 132,225) for a third more of
// deflate's time, and as small as at 9 in seven eighths of its time; 10 and above gain 0.2 %
// more at twice the time of the whole print job.
constexpr int kTextDeflateLevel = 8;
// Text is drawn into its mask at this many dots an inch.
constexpr double kTextDpi = 600;

// The thinnest line a drawing is printed with: 0.2 mm.
constexpr double kThinnestLinePt = 0.2 * 72 / 25.4;

QByteArray Num(double v) {
  if (std::fabs(v - std::round(v)) < 1e-9)
    return QByteArray::number(static_cast<qint64>(std::llround(v)));
  QByteArray s = QByteArray::number(v, 'f', 4);
  while (s.endsWith('0'))
    s.chop(1);
  if (s.endsWith('.'))
    s.chop(1);
  // "0.5" as ".5", "-0.5" as "-.5"; "-0" as "0".
  if (s.startsWith("0."))
    s.remove(0, 1);
  else if (s.startsWith("-0."))
    s.remove(1, 1);
  else if (s == "-0")
    s = "0";
  return s;
}

// The bytes in a zlib stream, as the Flate filter reads them, at a level of libdeflate. The
// compressors are made once for each thread: they hold large tables.
QByteArray Deflate(const char *bytes, size_t size, int level = kDeflateLevel) {
  struct Compressor {
    libdeflate_compressor *c = nullptr;
    ~Compressor() {
      if (c)
        libdeflate_free_compressor(c);
    }
  };
  thread_local Compressor compressors[13];
  Compressor &compressor = compressors[std::clamp(level, 1, 12)];
  if (!compressor.c)
    compressor.c = libdeflate_alloc_compressor(std::clamp(level, 1, 12));
  QByteArray packed(static_cast<qsizetype>(libdeflate_zlib_compress_bound(compressor.c, size)),
                    Qt::Uninitialized);
  const size_t n = libdeflate_zlib_compress(compressor.c, bytes, size, packed.data(),
                                            static_cast<size_t>(packed.size()));
  packed.truncate(static_cast<qsizetype>(n));
  return packed;
}
QByteArray Deflate(const QByteArray &bytes, int level = kDeflateLevel) {
  return Deflate(bytes.constData(), static_cast<size_t>(bytes.size()), level);
}

// PDF's run-length form: a length byte of 257 - n and a byte repeated n times (2 to 128), or a
// length byte of n - 1 and n bytes as they are (1 to 128); 128 ends the data. A page picture's
// rows are long runs of one colour, so this leaves Flate a small part of the bytes to pack. The
// runs are cut at the end of each row of `rowBytes`, so a row like the one above (most rows of
// a page are blank) takes that row's runs as they are.
//
// RunLengthRow writes the form of the n bytes at d to `out`, which has room for 2 n bytes (no
// byte takes more than two), and returns the end of what it wrote.
char *RunLengthRow(const char *d, qsizetype n, char *out) {
  qsizetype i = 0;
  while (i < n) {
    // The run of d[i], found eight bytes at a time.
    const qsizetype limit = std::min(n, i + 128);
    qsizetype j = i + 1;
    const uint64_t same = 0x0101010101010101ull * static_cast<uint8_t>(d[i]);
    while (j + 8 <= limit) {
      uint64_t v;
      std::memcpy(&v, d + j, 8);
      if (const uint64_t diff = v ^ same) {
        if constexpr (std::endian::native == std::endian::little)
          j += std::countr_zero(diff) / 8;
        else
          j += std::countl_zero(diff) / 8;
        break;
      }
      j += 8;
    }
    while (j < limit && d[j] == d[i])
      ++j;
    if (j - i >= 2) {
      *out++ = static_cast<char>(257 - (j - i));
      *out++ = d[i];
      i = j;
      continue;
    }
    qsizetype k = i + 1;
    while (k < n && k - i < 128 && !(k + 1 < n && d[k] == d[k + 1]))
      ++k;
    *out++ = static_cast<char>(k - i - 1);
    std::memcpy(out, d + i, static_cast<size_t>(k - i));
    out += k - i;
    i = k;
  }
  return out;
}

QByteArray RunLength(const QByteArray &in, qsizetype rowBytes) {
  const char *d = in.constData();
  const qsizetype n = in.size();
  // Written straight into room for the longest form; only the part written is ever touched.
  QByteArray out(2 * n + 1, Qt::Uninitialized);
  char *const begin = out.data();
  char *end = begin;
  qsizetype previous = -1;
  const char *previousStart = begin;
  qsizetype previousSize = 0;
  for (qsizetype row = 0; row < n; row += rowBytes) {
    const qsizetype size = std::min(rowBytes, n - row);
    char *const start = end;
    if (previous >= 0 && size == rowBytes && std::memcmp(d + row, d + previous, size) == 0) {
      std::memcpy(end, previousStart, static_cast<size_t>(previousSize));
      end += previousSize;
    } else {
      end = RunLengthRow(d + row, size, end);
      previousSize = end - start;
    }
    previousStart = start;
    previous = row;
  }
  *end++ = static_cast<char>(128);
  out.truncate(end - begin);
  return out;
}

// A colour table's bytes as the Indexed colour space takes them: red, green and blue, or the
// grey, of each colour in turn.
QByteArray TableBytes(const std::vector<QRgb> &table, bool grey) {
  QByteArray bytes;
  bytes.reserve(static_cast<qsizetype>(table.size() * 3));
  for (QRgb c : table) {
    if (grey) {
      bytes += static_cast<char>(qGray(c));
    } else {
      bytes += static_cast<char>(qRed(c));
      bytes += static_cast<char>(qGreen(c));
      bytes += static_cast<char>(qBlue(c));
    }
  }
  return bytes;
}

// A row of indices at `Bits` (2 or 4) a pixel, the first pixel in the high bits of a byte; the
// last byte filled with zeros.
template <int Bits> void PackRow(const uchar *row, int w, char *dst) {
  constexpr int kPerByte = 8 / Bits;
  int x = 0;
  for (; x + kPerByte <= w; x += kPerByte) {
    unsigned byte = 0;
    for (int k = 0; k < kPerByte; ++k)
      byte = (byte << Bits) | row[x + k];
    *dst++ = static_cast<char>(byte);
  }
  if (x < w) {
    unsigned byte = 0;
    for (int k = 0; k < kPerByte; ++k)
      byte = (byte << Bits) | (x + k < w ? row[x + k] : 0u);
    *dst = static_cast<char>(byte);
  }
}

// The indices of a picture `w` wide at `bits` (2 or 4) a pixel, each row from a byte of its own;
// a row like the one above takes its bytes.
QByteArray PackedIndices(const QByteArray &indices, int w, int bits) {
  const qsizetype rowBytes = (static_cast<qsizetype>(w) * bits + 7) / 8;
  const qsizetype h = w > 0 ? indices.size() / w : 0;
  QByteArray out(rowBytes * h, Qt::Uninitialized);
  for (qsizetype y = 0; y < h; ++y) {
    const auto *row = reinterpret_cast<const uchar *>(indices.constData()) + y * w;
    char *dst = out.data() + y * rowBytes;
    if (y > 0 && std::memcmp(row, row - w, static_cast<size_t>(w)) == 0)
      std::memcpy(dst, dst - rowBytes, static_cast<size_t>(rowBytes));
    else if (bits == 4)
      PackRow<4>(row, w, dst);
    else
      PackRow<2>(row, w, dst);
  }
  return out;
}

// A colour's part of 0 to 255 as the fraction a reader turns back into the same part: three
// decimals are within 0.13 of a step of 255ths; "0", "1" or ".863".
QByteArray ColourPart(int v) {
  const int thousandths = (std::clamp(v, 0, 255) * 1000 + 127) / 255;
  if (thousandths == 0 || thousandths == 1000)
    return thousandths == 0 ? "0" : "1";
  QByteArray s = "." + QByteArray::number(thousandths).rightJustified(3, '0');
  while (s.endsWith('0'))
    s.chop(1);
  return s;
}

// Appends the number in decimal.
void AppendInt(QByteArray &out, int v) {
  char digits[16];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, v);
  out.append(digits, end.ptr - digits);
}

// A drawing's colour (red + 256 green + 65536 blue) as fill (rg) or stroke (RG) operator, or as
// the grey of that colour.
QByteArray ColourOperator(int32_t colour, bool stroke, bool grey) {
  const int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  if (grey)
    return ColourPart(qGray(r, g, b)) + (stroke ? " G\n" : " g\n");
  return ColourPart(r) + " " + ColourPart(g) + " " + ColourPart(b) + (stroke ? " RG\n" : " rg\n");
}

// A glyph's outline as path operators, in glyph space (y up) from the face's outline (y down).
QByteArray OutlineOperators(const QPainterPath &path) {
  QByteArray ops;
  const auto point = [](const QPointF &p) {
    return Num(std::round(p.x() * 10) / 10) + " " + Num(std::round(-p.y() * 10) / 10);
  };
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (e.isMoveTo()) {
      if (i > 0)
        ops += "h\n";
      ops += point(e) + " m\n";
    } else if (e.isLineTo()) {
      ops += point(e) + " l\n";
    } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
      ops += point(e) + " " + point(path.elementAt(i + 1)) + " " + point(path.elementAt(i + 2)) +
             " c\n";
      i += 2;
    }
  }
  if (!ops.isEmpty())
    ops += "h f\n";
  return ops;
}

// A text's characters in UTF-16, as a hexadecimal string of a character map.
QByteArray Utf16Hex(const QString &text) {
  QByteArray hex;
  for (const QChar c : text)
    hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
  return "<" + hex + ">";
}

QByteArray ByteHex(int code) {
  return "<" + QByteArray::number(code, 16).rightJustified(2, '0').toUpper() + ">";
}

// The polygon moved inwards by d along each side (each corner where its two moved sides meet): the
// inside of the polygon less a line of width 2d along its outline. Repeated corners are left out.
std::vector<QPointF> InsetPolygon(const std::vector<QPoint> &points, double d) {
  std::vector<QPointF> p;
  for (const QPoint &q : points)
    if (p.empty() || QPointF(q) != p.back())
      p.emplace_back(q);
  if (p.size() > 1 && p.front() == p.back())
    p.pop_back();
  const size_t n = p.size();
  if (n < 3)
    return p;
  double area = 0;
  for (size_t i = 0; i < n; ++i)
    area += p[i].x() * p[(i + 1) % n].y() - p[(i + 1) % n].x() * p[i].y();
  const double inward = area < 0 ? -1 : 1;
  const auto normal = [&](size_t i) {
    const QPointF e = p[(i + 1) % n] - p[i];
    const double len = std::hypot(e.x(), e.y());
    return QPointF(-e.y(), e.x()) * (inward / len);
  };
  std::vector<QPointF> out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const QPointF a = normal((i + n - 1) % n), b = normal(i);
    // The sides' normals added and divided by 1 + cos of the turn: a sharp corner is cut short.
    const double turn = std::max(0.25, 1 + a.x() * b.x() + a.y() * b.y());
    out.push_back(p[i] + (a + b) * (d / turn));
  }
  return out;
}

} // namespace

bool IndexedPixels(const QImage &image, std::vector<QRgb> &table, QByteArray &indices) {
  const QImage rgb =
      image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
          ? image
          : image.convertToFormat(QImage::Format_RGB32);
  const int w = rgb.width(), h = rgb.height();
  std::vector<QRgb> colours;
  QByteArray out(static_cast<qsizetype>(w) * h, Qt::Uninitialized);
  // A small open-addressed table of the colours met so far; the colour of the pixel before is
  // tried first, as pictures run in spans of one colour.
  constexpr int kSlots = 1024;
  QRgb keys[kSlots];
  int16_t values[kSlots];
  std::fill(std::begin(values), std::end(values), int16_t{-1});
  QRgb last = 0;
  int lastIndex = -1;
  char *dst = out.data();
  const QRgb *above = nullptr;
  for (int y = 0; y < h; ++y) {
    const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
    // A row like the one above (most rows of a page are blank) takes its indices.
    if (above && std::memcmp(line, above, static_cast<size_t>(w) * sizeof(QRgb)) == 0) {
      std::memcpy(dst, dst - w, static_cast<size_t>(w));
      dst += w;
      continue;
    }
    above = line;
    for (int x = 0; x < w;) {
      const QRgb c = line[x] | 0xFF000000u;
      if (c != last || lastIndex < 0) {
        unsigned slot = (c * 2654435761u) >> 22;
        while (values[slot] >= 0 && keys[slot] != c)
          slot = (slot + 1) & (kSlots - 1);
        if (values[slot] < 0) {
          if (colours.size() == 256)
            return false;
          keys[slot] = c;
          values[slot] = static_cast<int16_t>(colours.size());
          colours.push_back(c);
        }
        last = c;
        lastIndex = values[slot];
      }
      // The pixels of the same colour after it take the same index at once.
      int end = x + 1;
#ifdef __SSE2__
      // Sixteen pixels a step along a long run, then four.
      const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
      const __m128i cc = _mm_set1_epi32(static_cast<int>(c));
      auto like = [&](int at) {
        return _mm_cmpeq_epi32(
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(line + at)), alpha), cc);
      };
      while (end + 16 <= w && _mm_movemask_epi8(_mm_and_si128(
                                  _mm_and_si128(like(end), like(end + 4)),
                                  _mm_and_si128(like(end + 8), like(end + 12)))) == 0xFFFF)
        end += 16;
      while (end + 4 <= w && _mm_movemask_epi8(like(end)) == 0xFFFF)
        end += 4;
#endif
      while (end < w && (line[end] | 0xFF000000u) == c)
        ++end;
      std::memset(dst, lastIndex, static_cast<size_t>(end - x));
      dst += end - x;
      x = end;
    }
  }
  table = std::move(colours);
  indices = std::move(out);
  return true;
}

PdfWriter::PdfWriter() = default;
PdfWriter::~PdfWriter() { Discard(); }

bool PdfWriter::IsOpen() const { return file_ != nullptr || inMemory_; }

bool PdfWriter::Open(const QString &path) {
  Discard();
  file_ = std::make_unique<WholeFile>(path);
  failed_ = !file_->isOpen();
  return Start();
}

bool PdfWriter::OpenInMemory() {
  Discard();
  inMemory_ = true;
  return Start();
}

bool PdfWriter::Start() {
  written_ = 0;
  offsets_.assign(2, 0); // the catalogue and the page tree, placed at the end
  pages_.clear();
  pictures_.clear();
  maskedPictures_.clear();
  spaces_.clear();
  contents_.clear();
  resources_.clear();
  fonts_.clear();
  faces_.clear();
  glyphCodes_.clear();
  lastDrawing_.reset();
  lastDrawingObject_ = 0;
  packed_.clear();
  packedIndex_.clear();
  inStream_.clear();
  // The binary comment line tells tools the file holds binary streams. Object streams and the
  // cross-reference stream are PDF 1.5.
  return Write("%PDF-1.5\n%\xE2\xE3\xCF\xD3\n");
}

bool PdfWriter::Write(const QByteArray &bytes) {
  if (failed_ || !IsOpen())
    return false;
  if (inMemory_)
    bytes_ += bytes;
  else if (!file_->WriteAll(bytes)) {
    failed_ = true;
    return false;
  }
  written_ += bytes.size();
  return true;
}

int PdfWriter::NewObject() {
  offsets_.push_back(0);
  return static_cast<int>(offsets_.size());
}

bool PdfWriter::BeginObject(int number) {
  offsets_[static_cast<size_t>(number - 1)] = written_;
  return Write(QByteArray::number(number) + " 0 obj\n");
}

void PdfWriter::StreamObject(int number, const QByteArray &entries, const QByteArray &bytes) {
  BeginObject(number);
  Write("<< " + entries + (entries.isEmpty() ? "" : " ") + "/Length " +
        QByteArray::number(bytes.size()) + " >>\nstream\n");
  Write(bytes);
  Write("\nendstream\nendobj\n");
}

// An object that is not a stream goes into the object stream written at the end, where the
// dictionaries of all pages are deflated together: they differ in a few numbers.
void PdfWriter::PackedObject(int number, const QByteArray &body) {
  packedIndex_.push_back({number, packed_.size()});
  packed_ += body;
  packed_ += '\n';
  if (packedIndex_.size() == kObjectsAStream)
    WriteObjectStream();
}

std::shared_ptr<const PdfPicture> PdfWriter::Pack(const QImage &picture, bool grey) {
  auto packed = std::make_shared<PdfPicture>();
  packed->width = picture.width();
  packed->height = picture.height();
  packed->key = picture.cacheKey();
  const int w = picture.width(), h = picture.height();
  std::vector<QRgb> table;
  QByteArray pixels;
  packed->colourSpace = grey ? "/DeviceGray" : "/DeviceRGB";
  qsizetype rowBytes = w;
  if (IndexedPixels(picture, table, pixels)) {
    packed->table = TableBytes(table, grey);
    // A small table takes fewer bits a pixel: the pages of nets that are not smoothed have a
    // handful of colours. (Not one bit: poppler's pdfimages takes such a picture for black and
    // white and writes it without its colours.)
    if (table.size() <= 16) {
      packed->bits = table.size() <= 4 ? 2 : 4;
      pixels = PackedIndices(pixels, w, packed->bits);
      rowBytes = (static_cast<qsizetype>(w) * packed->bits + 7) / 8;
    }
  } else {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const int channels = grey ? 1 : 3;
    rowBytes = static_cast<qsizetype>(w) * channels;
    pixels.resize(static_cast<qsizetype>(w) * h * channels);
    char *dst = pixels.data();
    for (int y = 0; y < h; ++y) {
      const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
      for (int x = 0; x < w; ++x) {
        if (grey) {
          *dst++ = static_cast<char>(qGray(line[x]));
        } else {
          *dst++ = static_cast<char>(qRed(line[x]));
          *dst++ = static_cast<char>(qGreen(line[x]));
          *dst++ = static_cast<char>(qBlue(line[x]));
        }
      }
    }
  }
  packed->data = Deflate(RunLength(pixels, std::max<qsizetype>(1, rowBytes)));
  return packed;
}

int PdfWriter::PictureObject(const PdfPicture &picture) {
  const auto known = pictures_.find(picture.key);
  if (known != pictures_.end())
    return known->second;
  const QByteArray space =
      picture.table.isEmpty()
          ? picture.colourSpace
          : QByteArray::number(IndexedSpaceObject(picture.colourSpace, picture.table)) + " 0 R";
  const int number = NewObject();
  StreamObject(number,
               "/Type /XObject /Subtype /Image /Width " + QByteArray::number(picture.width) +
                   " /Height " + QByteArray::number(picture.height) + " /ColorSpace " + space +
                   " /BitsPerComponent " + QByteArray::number(picture.bits) +
                   " /Filter [/FlateDecode /RunLengthDecode]",
               picture.data);
  pictures_[picture.key] = number;
  return number;
}

// A stream object of the bytes, deflated.
int PdfWriter::DeflatedStream(const QByteArray &bytes) {
  const int number = NewObject();
  StreamObject(number, "/Filter /FlateDecode", Deflate(bytes, kTextDeflateLevel));
  return number;
}

// The colour space of a picture with a colour table: the table as a deflated stream and the
// space naming it, written once for all the pictures that have them.
int PdfWriter::IndexedSpaceObject(const QByteArray &base, const QByteArray &table) {
  const QByteArray key = base + ' ' + table;
  const auto known = spaces_.constFind(key);
  if (known != spaces_.constEnd())
    return *known;
  const int stream = DeflatedStream(table);
  const int colours = static_cast<int>(table.size() / (base == "/DeviceGray" ? 1 : 3));
  const int number = NewObject();
  PackedObject(number, "[/Indexed " + base + " " + QByteArray::number(colours - 1) + " " +
                           QByteArray::number(stream) + " 0 R]");
  spaces_.insert(key, number);
  return number;
}

// A line of text as a one-bit stencil: set bits are painted in the fill colour.
int PdfWriter::TextMaskObject(const QString &text, double fontPt, QSizeF &sizePt,
                              double &ascentPt) {
  QFont font(QStringLiteral("IPAGothic"));
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(fontPt * kTextDpi / 72))));
  const QFontMetrics metrics(font);
  const int w = std::max(1, metrics.horizontalAdvance(text)), h = std::max(1, metrics.height());
  QImage glyphs(w, h, QImage::Format_Grayscale8);
  glyphs.fill(255);
  {
    QPainter p(&glyphs);
    p.setFont(font);
    p.setPen(QColor(0, 0, 0));
    p.drawText(0, metrics.ascent(), text);
  }
  // In an image mask a 0 bit is painted; the rows are whole bytes, most significant bit first.
  const int rowBytes = (w + 7) / 8;
  QByteArray bits(static_cast<qsizetype>(rowBytes) * h, '\xFF');
  for (int y = 0; y < h; ++y) {
    const uchar *line = glyphs.constScanLine(y);
    char *row = bits.data() + static_cast<qsizetype>(y) * rowBytes;
    for (int x = 0; x < w; ++x)
      if (line[x] < 128)
        row[x / 8] = static_cast<char>(row[x / 8] & ~(0x80 >> (x % 8)));
  }
  const int number = NewObject();
  StreamObject(number,
               "/Type /XObject /Subtype /Image /Width " + QByteArray::number(w) + " /Height " +
                   QByteArray::number(h) +
                   " /ImageMask true /BitsPerComponent 1 /Filter /FlateDecode",
               Deflate(bits));
  sizePt = QSizeF(w * 72 / kTextDpi, h * 72 / kTextDpi);
  ascentPt = metrics.ascent() * 72 / kTextDpi;
  return number;
}

// The operators of a drawing as its steps are written one after the other, and what each step
// hands to the next: the fill and stroke colours set last, the pen's width and dashes, the space
// moved to a line's or polygon's first point, and the pen and fill around each open clip.
struct DrawingOperators {
  DrawingOperators(double penPx, bool grey, size_t items) : penPx(penPx), grey(grey), width(penPx) {
    // The lines and outlines run through the pixels' centres: the form is moved by half a
    // pixel, so that they are written in whole numbers, and the other steps are moved back.
    ops = "1 0 0 1 .5 .5 cm 2 J 0 j " + Num(penPx) + " w\n";
    ops.reserve(static_cast<qsizetype>(items) * 40 + 256);
  }

  const double penPx; // the thinnest line, in the picture's pixels
  const bool grey;
  QByteArray ops;
  QByteArray fonts, images; // the resources the operators name
  int shownImages = 0;

  int32_t fill = -2, stroke = -2;
  double width;
  bool dotted = false;
  // A page sets a few colours hundreds of times (each glue tab's two): each is made once.
  std::unordered_map<int64_t, QByteArray> colours;
  const QByteArray &Colour(int32_t c, bool isStroke) {
    const int64_t key = (static_cast<int64_t>(c) << 1) | (isStroke ? 1 : 0);
    auto known = colours.find(key);
    if (known == colours.end())
      known = colours.emplace(key, ColourOperator(c, isStroke, grey)).first;
    return known->second;
  }
  void SetFill(int32_t c) {
    if (c != fill)
      ops += Colour(c, false);
    fill = c;
  }
  void SetStroke(int32_t c) {
    if (c != stroke)
      ops += Colour(c, true);
    stroke = c;
  }
  // A pen of several pixels is as wide as that on paper; the one-pixel pen as a pixel, never
  // thinner than the thinnest line.
  void SetPen(int penWidth, bool on) {
    const double w = std::max(penPx, static_cast<double>(penWidth));
    if (w != width)
      ops += Num(w) + " w\n";
    if (on != dotted || (on && w != width))
      ops += on ? "0 J [" + Num(w) + " " + Num(2 * w) + "] 0 d\n" : QByteArray("2 J [] 0 d\n");
    width = w;
    dotted = on;
  }
  // A point of the picture's pixels: lines run through the pixels' centres.
  // (Written straight into the operators: a page has thousands of them.)
  void At(const QPoint &p) {
    AppendInt(ops, p.x());
    ops += ' ';
    AppendInt(ops, p.y());
  }

  // The pen and fill around each clip, which its end gives back.
  struct PenState {
    int32_t fill, stroke;
    double width;
    bool dotted;
  };
  PenState Pen() const { return {fill, stroke, width, dotted}; }
  void RestorePen(const PenState &state) {
    fill = state.fill;
    stroke = state.stroke;
    width = state.width;
    dotted = state.dotted;
  }
  std::vector<PenState> clips;

  // Lines and polygons one after the other are written in a space whose origin is moved to
  // each one's first point ("1 0 0 1 dx dy cm", by whole pixels, exactly): their numbers are
  // the small steps from one to the next and along their edges, which repeat (a glue tab's
  // strokes are one line moved by a pixel, like shapes have like edges) and so deflate to a
  // few bits. The space ends (Q, which gives back the pen and fill it began with) before any
  // other step, and after kMovesASpace moves, so that a reader that keeps its matrix in single
  // precision adds up no error.
  static constexpr int kMovesASpace = 64;
  bool moved = false;
  int moves = 0;
  QPoint origin;
  PenState outside{};
  void EndSpace() {
    if (!moved)
      return;
    ops += "Q\n";
    RestorePen(outside);
    moved = false;
  }
  void MoveTo(const QPoint &p) {
    if (moved && moves == kMovesASpace)
      EndSpace();
    if (!moved) {
      outside = Pen();
      ops += "q 1 0 0 1 ";
      At(p);
      ops += " cm\n";
      moved = true;
      moves = 0;
    } else if (p != origin) {
      ops += "1 0 0 1 ";
      At(p - origin);
      ops += " cm\n";
      ++moves;
    }
    origin = p;
  }

  // The line written last, when the step before was one.
  const DrawnItem *lastLine = nullptr;
};

namespace {

// A line, in the moved space; one without its two ends draws nothing, and ends the space.
void LineOperators(DrawingOperators &d, const DrawnItem &item, const DrawnItem *previous) {
  if (item.points.size() < 2) {
    d.EndSpace();
    return;
  }
  d.lastLine = &item;
  // The same line again in the same pen (a glue tab's middle stroke, moved down and right by 0)
  // adds nothing.
  if (previous && previous->points[0] == item.points[0] && previous->points[1] == item.points[1] &&
      previous->pen == item.pen && previous->penWidth == item.penWidth &&
      previous->dotted == item.dotted)
    return;
  d.MoveTo(item.points[0]);
  d.SetStroke(item.pen);
  d.SetPen(item.penWidth, item.dotted);
  d.ops += "0 0 m ";
  d.At(item.points[1] - item.points[0]);
  d.ops += " l S\n";
}

// A polygon, in the moved space: filled, outlined, or both.
void PolygonOperators(DrawingOperators &d, const DrawnItem &item) {
  if (item.points.empty() || (item.fill < 0 && item.pen < 0))
    return;
  const QPoint first = item.points[0];
  d.MoveTo(first);
  d.ops += "0 0 m";
  for (size_t i = 1; i < item.points.size(); ++i) {
    d.ops += ' ';
    d.At(item.points[i] - first);
    d.ops += " l";
  }
  d.ops += " h ";
  if (item.fill >= 0)
    d.SetFill(item.fill);
  if (item.pen >= 0) {
    d.SetStroke(item.pen);
    d.SetPen(item.penWidth, item.dotted);
  }
  d.ops += item.fill >= 0 && item.pen >= 0 ? "B*\n" : item.fill >= 0 ? "f*\n" : "S\n";
}

// A run of pixels: its rectangle filled.
void PixelsOperators(DrawingOperators &d, const DrawnItem &item) {
  d.EndSpace();
  d.SetFill(item.fill);
  d.ops += Num(item.rect.x() - 0.5) + " " + Num(item.rect.y() - 0.5) + " " +
           QByteArray::number(item.rect.width()) + " " + QByteArray::number(item.rect.height()) +
           " re f\n";
}

// The start of a clip: the pen and fill kept for its end, and its rectangle or polygon (to the
// inside of its outline's pen) as the clip path.
void ClipOperators(DrawingOperators &d, const DrawnItem &item) {
  d.EndSpace();
  d.clips.push_back(d.Pen());
  d.ops += "q ";
  if (item.points.empty()) {
    const QRect &r = item.rect;
    d.ops += Num(r.x() - 0.5) + " " + Num(r.y() - 0.5) + " " +
             QByteArray::number(std::max(0, r.width())) + " " +
             QByteArray::number(std::max(0, r.height())) + " re W n\n";
    return;
  }
  const std::vector<QPointF> edge =
      item.pen >= 0
          ? InsetPolygon(item.points, std::max(d.penPx, static_cast<double>(item.penWidth)) / 2)
          : InsetPolygon(item.points, 0);
  if (edge.size() < 3) {
    d.ops += "0 0 0 0 re W n\n";
    return;
  }
  for (size_t i = 0; i < edge.size(); ++i)
    d.ops += Num(edge[i].x()) + " " + Num(edge[i].y()) + (i == 0 ? " m " : " l ");
  d.ops += "h W* n\n";
}

// The end of the innermost clip, which gives back the pen and fill of its start.
void EndClipOperators(DrawingOperators &d) {
  d.EndSpace();
  if (d.clips.empty())
    return;
  d.ops += "Q\n";
  d.RestorePen(d.clips.back());
  d.clips.pop_back();
}

} // namespace

// A face of the drawings' text by its family and weight: the outlines of the face at 1000
// units an em, and its glyphs as the page picture's text has them.
void PdfWriter::TextOperators(DrawingOperators &d, const DrawnItem &item) {
  d.EndSpace();
  if (item.points.empty() || item.text.isEmpty())
    return;
  d.SetFill(item.fill);
  QByteArray &ops = d.ops;
  QByteArray &fontNames = d.fonts;
  const QString face = item.font.family() + (item.font.bold() ? QStringLiteral("/b") : QString());
  auto known = faces_.find(face);
  if (known == faces_.end()) {
    QRawFont raw = QRawFont::fromFont(item.font);
    raw.setPixelSize(1000);
    known = faces_.insert(face, raw);
  }
  const QRawFont &raw = *known;
  // The advances of the picture's text: its hinted font at the size it was drawn in.
  const QFontMetrics metrics(item.font);
  const double size = std::max(1, item.font.pixelSize());
  ops += "BT\n";
  int currentFont = -1;
  QByteArray run;
  const auto flush = [&] {
    if (!run.isEmpty())
      ops += "[" + run + "] TJ\n";
    run.clear();
  };
  const QList<uint> ucs4 = item.text.toUcs4();
  double x = item.points.at(0).x(), y = item.points.at(0).y();
  bool placed = false;
  for (const uint cp : ucs4) {
    const QString ch = QString::fromUcs4(reinterpret_cast<const char32_t *>(&cp), 1);
    const QList<quint32> glyphs = raw.glyphIndexesForString(ch);
    const double advancePx = metrics.horizontalAdvance(ch);
    if (glyphs.isEmpty()) {
      x += advancePx;
      placed = false;
      continue;
    }
    const quint32 glyph = glyphs.front();
    const QString key = face + QLatin1Char('#') + QString::number(glyph);
    auto code = glyphCodes_.find(key);
    if (code == glyphCodes_.end()) {
      if (fonts_.empty() || fonts_.back().face != face || fonts_.back().glyphs.size() == 255) {
        GlyphFont font;
        font.object = NewObject();
        font.face = face;
        fonts_.push_back(std::move(font));
      }
      GlyphFont &font = fonts_.back();
      font.glyphs.push_back(glyph);
      font.characters.push_back(ch);
      code = glyphCodes_.insert(
          key, {static_cast<int>(fonts_.size()) - 1, static_cast<int>(font.glyphs.size())});
    }
    if (code->font != currentFont) {
      flush();
      currentFont = code->font;
      const QByteArray name = "/T" + QByteArray::number(currentFont);
      if (!fontNames.contains(name + " "))
        fontNames += name + " " +
                     QByteArray::number(fonts_[static_cast<size_t>(currentFont)].object) + " 0 R ";
      ops += name + " " + Num(size) + " Tf\n";
      placed = false;
    }
    if (!placed) {
      flush();
      ops += "1 0 0 -1 " + Num(x - 0.5) + " " + Num(y - 0.5) + " Tm\n";
      placed = true;
    }
    // The glyph's own advance, less what the picture's text advances: the next glyph stands
    // where the picture has it.
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    const double fontUnits = advances.isEmpty() ? 0 : std::round(advances.front().x());
    run += ByteHex(code->code) + " " +
           Num(std::round((fontUnits - advancePx * 1000 / size) * 10) / 10) + " ";
    x += advancePx;
  }
  flush();
  ops += "ET\n";
}

int PdfWriter::MaskedPictureObject(const QImage &picture, int32_t under, bool grey) {
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  const int w = rgb.width(), h = rgb.height();
  const int channels = grey ? 1 : 3;
  // The black pixels take the colour under them, so that a reader that blends the picture's
  // pixels as it scales it blends in no black; its soft mask leaves them out.
  const QRgb fill =
      under >= 0 ? qRgb(under & 0xFF, (under >> 8) & 0xFF, (under >> 16) & 0xFF) : qRgb(0, 0, 0);
  QByteArray pixels(static_cast<qsizetype>(w) * h * channels, '\0');
  QByteArray mask(static_cast<qsizetype>(w) * h, '\xFF');
  bool masked = false;
  char *dst = pixels.data();
  for (int y = 0; y < h; ++y) {
    const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      QRgb c = line[x];
      if ((c & 0xFFFFFFu) == 0) {
        c = fill;
        mask[static_cast<qsizetype>(y) * w + x] = 0;
        masked = true;
      }
      if (grey) {
        *dst++ = static_cast<char>(qGray(c));
      } else {
        *dst++ = static_cast<char>(qRed(c));
        *dst++ = static_cast<char>(qGreen(c));
        *dst++ = static_cast<char>(qBlue(c));
      }
    }
  }
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(pixels);
  hash.addData(mask);
  const QByteArray key =
      QByteArray::number(w) + 'x' + QByteArray::number(h) + (grey ? 'g' : 'c') + hash.result();
  const auto known = maskedPictures_.constFind(key);
  if (known != maskedPictures_.constEnd())
    return *known;
  QByteArray softMask;
  const QByteArray image = "/Type /XObject /Subtype /Image /Width " + QByteArray::number(w) +
                           " /Height " + QByteArray::number(h);
  if (masked) {
    const int number = NewObject();
    StreamObject(number,
                 image + " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode",
                 Deflate(mask));
    softMask = " /SMask " + QByteArray::number(number) + " 0 R";
  }
  const int number = NewObject();
  StreamObject(number,
               image + (grey ? " /ColorSpace /DeviceGray" : " /ColorSpace /DeviceRGB") + softMask +
                   " /BitsPerComponent 8 /Filter /FlateDecode",
               Deflate(pixels));
  maskedPictures_.insert(key, number);
  return number;
}

void PdfWriter::MappedPictureOperators(DrawingOperators &d, const DrawnItem &item) {
  d.EndSpace();
  if (item.picture.isNull() || !item.placed.isInvertible())
    return;
  const QByteArray name = "/P" + QByteArray::number(d.shownImages++);
  d.images += name + " " +
              QByteArray::number(MaskedPictureObject(item.picture, item.fill, d.grey)) + " 0 R ";
  // The image's unit square onto its pixels (first row on top), those onto the page's pixels,
  // and the page's pixels onto the drawing's points, which stand at the pixels' centres.
  const QTransform m =
      QTransform(item.picture.width(), 0, 0, -item.picture.height(), 0, item.picture.height()) *
      item.placed * QTransform::fromTranslate(-0.5, -0.5);
  d.ops += "q " + Num(m.m11()) + " " + Num(m.m12()) + " " + Num(m.m21()) + " " + Num(m.m22()) +
           " " + Num(m.dx()) + " " + Num(m.dy()) + " cm " + name + " Do Q\n";
}

void PdfWriter::ItemOperators(DrawingOperators &d, const DrawnItem &item) {
  const DrawnItem *const previous = std::exchange(d.lastLine, nullptr);
  switch (item.kind) {
  case DrawnItem::Line:
    LineOperators(d, item, previous);
    break;
  case DrawnItem::Polygon:
    PolygonOperators(d, item);
    break;
  case DrawnItem::Pixels:
    PixelsOperators(d, item);
    break;
  case DrawnItem::Text:
    TextOperators(d, item);
    break;
  case DrawnItem::Clip:
    ClipOperators(d, item);
    break;
  case DrawnItem::EndClip:
    EndClipOperators(d);
    break;
  case DrawnItem::Picture:
    PictureOperators(d, item);
    break;
  case DrawnItem::MappedPicture:
    MappedPictureOperators(d, item);
    break;
  }
}

void PdfWriter::PictureOperators(DrawingOperators &d, const DrawnItem &item) {
  d.EndSpace();
  if (item.picture.isNull() || item.rect.isEmpty())
    return;
  const QByteArray name = "/P" + QByteArray::number(d.shownImages++);
  // The stamp of every sheet is one picture: packed once.
  const auto known = pictures_.find(item.picture.cacheKey());
  const int object =
      known != pictures_.end() ? known->second : PictureObject(*Pack(item.picture, d.grey));
  d.images += name + " " + QByteArray::number(object) + " 0 R ";
  const QRect &r = item.rect;
  d.ops += "q " + QByteArray::number(r.width()) + " 0 0 " + QByteArray::number(-r.height()) + " " +
           Num(r.x() - 0.5) + " " + Num(r.y() + r.height() - 0.5) + " cm " + name + " Do Q\n";
}

int PdfWriter::DrawingObject(const std::shared_ptr<const Drawing> &drawing, QSize size,
                             double penPx, bool grey) {
  const QByteArray key = QByteArray::number(size.width()) + " " +
                         QByteArray::number(size.height()) + " " + Num(penPx) +
                         (grey ? " g" : " c");
  if (drawing == lastDrawing_ && key == lastDrawingKey_ && lastDrawingObject_ != 0)
    return lastDrawingObject_;
  DrawingOperators d(penPx, grey, drawing->items.size());
  for (const DrawnItem &item : drawing->items)
    ItemOperators(d, item);
  d.EndSpace();
  for (; !d.clips.empty(); d.clips.pop_back())
    d.ops += "Q\n";
  const QByteArray packed = Deflate(d.ops, kTextDeflateLevel);
  // Drawings with the same fonts and pictures (every sheet of a job mostly) share one
  // resource dictionary.
  const QByteArray resources = "<< /Font << " + d.fonts + ">> /XObject << " + d.images + ">> >>";
  int shared = resources_.value(resources);
  if (shared == 0) {
    shared = NewObject();
    PackedObject(shared, resources);
    resources_.insert(resources, shared);
  }
  const int number = NewObject();
  StreamObject(number,
               "/Subtype /Form /BBox [0 0 " + QByteArray::number(size.width()) + " " +
                   QByteArray::number(size.height()) + "] /Resources " +
                   QByteArray::number(shared) + " 0 R /Filter /FlateDecode",
               packed);
  lastDrawing_ = drawing;
  lastDrawingKey_ = key;
  lastDrawingObject_ = number;
  return number;
}

// The objects put by in PackedObject as one object stream: their numbers and places, then the
// objects. Each object's entry in the cross-reference stream names the stream and its index.
void PdfWriter::WriteObjectStream() {
  if (packedIndex_.empty())
    return;
  const int number = NewObject();
  QByteArray head;
  for (const PackedPlace &place : packedIndex_)
    head += QByteArray::number(place.number) + " " + QByteArray::number(place.offset) + " ";
  head += '\n';
  StreamObject(number,
               "/Type /ObjStm /N " + QByteArray::number(packedIndex_.size()) + " /First " +
                   QByteArray::number(head.size()) + " /Filter /FlateDecode",
               Deflate(head + packed_, kTextDeflateLevel));
  for (size_t i = 0; i < packedIndex_.size(); ++i)
    inStream_[packedIndex_[i].number] = {number, static_cast<int>(i)};
  packedIndex_.clear();
  packed_.clear();
}

// The cross-reference stream, in place of the table and the trailer: a row for each object (its
// kind, the offset or the object stream holding it, the index in that stream),
// each row written as its difference from the row above (the PNG "up" predictor), deflated.
void PdfWriter::WriteCrossReferenceStream(int info) {
  const int number = NewObject();
  offsets_[static_cast<size_t>(number - 1)] = written_;
  const size_t size = offsets_.size() + 1;
  // The second field as wide as the largest offset needs (4 bytes up to 4 GiB).
  uint64_t largest = 0;
  for (const qint64 offset : offsets_)
    largest = std::max(largest, static_cast<uint64_t>(std::max<qint64>(offset, 0)));
  int field = 4;
  while (field < 8 && (largest >> (8 * field)) != 0)
    ++field;
  const int rowBytes = 1 + field + 2;
  QByteArray rows(static_cast<qsizetype>(size) * (rowBytes + 1), '\0');
  uint8_t previous[11] = {};
  for (size_t n = 0; n < size; ++n) {
    uint8_t row[11] = {};
    const auto put = [&row](int at, int bytes, uint64_t value) {
      for (int k = bytes - 1; k >= 0; --k, value >>= 8)
        row[at + k] = static_cast<uint8_t>(value & 0xFF);
    };
    const auto packed = inStream_.find(static_cast<int>(n));
    if (n == 0) {
      put(1 + field, 2, 0xFFFF); // the head of the free list
    } else if (packed != inStream_.end()) {
      put(0, 1, 2);
      put(1, field, static_cast<uint64_t>(packed->second.first));
      put(1 + field, 2, static_cast<uint64_t>(packed->second.second));
    } else if (const qint64 offset = offsets_[n - 1]; offset > 0) {
      put(0, 1, 1);
      put(1, field, static_cast<uint64_t>(offset));
    }
    char *out = rows.data() + n * (rowBytes + 1);
    out[0] = 2; // "up"
    for (int k = 0; k < rowBytes; ++k)
      out[k + 1] = static_cast<char>(static_cast<uint8_t>(row[k] - previous[k]));
    std::memcpy(previous, row, static_cast<size_t>(rowBytes));
  }
  // Its own offset was taken before its rows: nothing is written in between.
  StreamObject(number,
               "/Type /XRef /Size " + QByteArray::number(size) + " /W [1 " +
                   QByteArray::number(field) + " 2] /Root " + QByteArray::number(kCatalogue) +
                   " 0 R /Info " + QByteArray::number(info) +
                   " 0 R /Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns " +
                   QByteArray::number(rowBytes) + " >>",
               Deflate(rows, kTextDeflateLevel));
  Write("startxref\n" + QByteArray::number(offsets_[static_cast<size_t>(number - 1)]) +
        "\n%%EOF\n");
}

bool PdfWriter::WriteFonts() {
  for (GlyphFont &font : fonts_) {
    const QRawFont &raw = faces_.value(font.face);
    QByteArray procs, widths, differences = "1";
    QRectF box;
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
      const quint32 glyph = font.glyphs[i];
      const QPainterPath path = raw.pathForGlyph(glyph);
      const QList<QPointF> advance = raw.advancesForGlyphIndexes(QList<quint32>{glyph});
      const double width = advance.isEmpty() ? 0 : std::round(advance.front().x());
      const QRectF r = path.boundingRect();
      const QRectF glyphBox(QPointF(std::floor(r.left()), std::floor(-r.bottom())),
                            QPointF(std::ceil(r.right()), std::ceil(-r.top())));
      box = box.united(glyphBox);
      const QByteArray proc = Num(width) + " 0 " + Num(glyphBox.left()) + " " +
                              Num(glyphBox.top()) + " " + Num(glyphBox.right()) + " " +
                              Num(glyphBox.bottom()) + " d1\n" + OutlineOperators(path);
      const int number = DeflatedStream(proc);
      const QByteArray name = "/g" + QByteArray::number(i + 1);
      procs += name + " " + QByteArray::number(number) + " 0 R ";
      differences += " " + name;
      widths += Num(width) + " ";
    }
    QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n";
    for (size_t i = 0; i < font.characters.size(); i += 100) {
      const size_t n = std::min<size_t>(100, font.characters.size() - i);
      cmap += QByteArray::number(n) + " beginbfchar\n";
      for (size_t k = i; k < i + n; ++k)
        cmap += ByteHex(static_cast<int>(k + 1)) + " " + Utf16Hex(font.characters[k]) + "\n";
      cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    const int toUnicode = DeflatedStream(cmap);
    PackedObject(font.object,
                 "<< /Type /Font /Subtype /Type3 /FontBBox [" + Num(box.left()) + " " +
                     Num(box.top()) + " " + Num(box.right()) + " " + Num(box.bottom()) +
                     "] /FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << " + procs +
                     ">> /Encoding << /Type /Encoding /Differences [" + differences +
                     "] >> /FirstChar 1 /LastChar " + QByteArray::number(font.glyphs.size()) +
                     " /Widths [" + widths + "] /Resources << >> /ToUnicode " +
                     QByteArray::number(toUnicode) + " 0 R >>");
  }
  fonts_.clear();
  return !failed_;
}

bool PdfWriter::AddPage(double widthPt, double heightPt, const std::vector<Item> &items) {
  if (failed_ || !IsOpen())
    return false;
  // The page's pictures are named by their order on the page, so that pages that place their
  // pictures alike have the same content, which is stored once.
  QByteArray content, resources;
  std::vector<int> shown;
  const auto nameOf = [&](int object) {
    auto at = std::find(shown.begin(), shown.end(), object);
    if (at == shown.end()) {
      at = shown.insert(at, object);
      resources += "/Im" + QByteArray::number(at - shown.begin()) + " " +
                   QByteArray::number(object) + " 0 R ";
    }
    return "/Im" + QByteArray::number(at - shown.begin());
  };
  for (const Item &item : items) {
    if (item.drawing) {
      const QRectF &s = item.source, &d = item.dest;
      const QSize size = item.pictureSize;
      if (s.width() <= 0 || s.height() <= 0 || d.width() <= 0 || d.height() <= 0 || size.isEmpty())
        continue;
      // The drawing is placed as the picture would be, each pixel kx by ky points, and its
      // lines as wide as a pixel but never below kThinnestLinePt.
      const double kx = d.width() / s.width(), ky = d.height() / s.height();
      const double penPx = std::max(1.0, kThinnestLinePt / std::min(kx, ky));
      const QByteArray name = nameOf(DrawingObject(item.drawing, size, penPx, item.grey));
      const double left = d.x() - s.x() * kx, top = d.y() - s.y() * ky;
      content += "q " + Num(d.x()) + " " + Num(heightPt - d.bottom()) + " " + Num(d.width()) + " " +
                 Num(d.height()) + " re W n " + Num(kx) + " 0 0 " + Num(-ky) + " " + Num(left) +
                 " " + Num(heightPt - top) + " cm " + name + " Do Q\n";
    } else if (item.picture) {
      const QRectF &s = item.source, &d = item.dest;
      if (s.width() <= 0 || s.height() <= 0 || d.width() <= 0 || d.height() <= 0)
        continue;
      const QByteArray name = nameOf(PictureObject(*item.picture));
      // The whole picture is placed so that its part `s` falls on `d`, and clipped to `d`.
      const double kx = d.width() / s.width(), ky = d.height() / s.height();
      const double left = d.x() - s.x() * kx, top = d.y() - s.y() * ky;
      const double w = item.picture->width * kx, h = item.picture->height * ky;
      content += "q " + Num(d.x()) + " " + Num(heightPt - d.bottom()) + " " + Num(d.width()) + " " +
                 Num(d.height()) + " re W n " + Num(w) + " 0 0 " + Num(h) + " " + Num(left) + " " +
                 Num(heightPt - top - h) + " cm " + name + " Do Q\n";
    } else if (!item.text.isEmpty()) {
      QSizeF size;
      double ascent = 0;
      const QByteArray name = nameOf(TextMaskObject(item.text, item.fontPt, size, ascent));
      content += "q 0 g " + Num(size.width()) + " 0 0 " + Num(size.height()) + " " +
                 Num(item.dest.x()) + " " +
                 Num(heightPt - (item.dest.y() - ascent) - size.height()) + " cm " + name +
                 " Do Q\n";
    }
  }
  int contents = contents_.value(content);
  if (contents == 0) {
    contents = NewObject();
    StreamObject(contents, {}, content);
    contents_.insert(content, contents);
  }
  const int page = NewObject();
  PackedObject(page, "<< /Type /Page /Parent " + QByteArray::number(kPageTree) +
                         " 0 R /MediaBox [0 0 " + Num(widthPt) + " " + Num(heightPt) +
                         "] /Resources << /XObject << " + resources + ">> >> /Contents " +
                         QByteArray::number(contents) + " 0 R >>");
  if (failed_)
    return false;
  pages_.push_back(page);
  return true;
}

bool PdfWriter::Finish() {
  if (!IsOpen())
    return false;
  if (pages_.empty())
    failed_ = true;
  WriteFonts();
  QByteArray kids;
  for (int p : pages_)
    kids += QByteArray::number(p) + " 0 R ";
  PackedObject(kPageTree, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                              QByteArray::number(PageCount()) + " >>");
  PackedObject(kCatalogue, "<< /Type /Catalog /Pages " + QByteArray::number(kPageTree) + " 0 R >>");
  // The trailer may name the information dictionary only by reference.
  const int info = NewObject();
  PackedObject(info, "<< /Creator (KIREVO) /Producer (KIREVO)" + TitleEntry(title_) + " >>");
  WriteObjectStream();
  WriteCrossReferenceStream(info);
  if (inMemory_) {
    inMemory_ = false;
    if (failed_)
      bytes_.clear();
    return !failed_;
  }
  const bool ok = !failed_ && file_->Commit();
  file_.reset();
  return ok;
}

void PdfWriter::Discard() {
  if (file_)
    file_->Discard();
  file_.reset();
  inMemory_ = false;
  bytes_.clear();
  failed_ = false;
}

} // namespace platform
