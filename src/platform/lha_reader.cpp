// Reading LHA archives through liblhasa: listing, testing and guarded
// extraction.
#include <fcntl.h>
#include <lhasa.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/files.h"
#include "platform/lha.h"
#include "platform/sjis.h"

namespace platform {

namespace {

uint32_t Le16(const uint8_t *p) { return p[0] | (uint32_t(p[1]) << 8); }

// Reads `n` bytes at `at` of `file` onto the end of `out`; false when the file ends first.
bool AppendAt(FILE *file, long at, size_t n, QByteArray &out) {
  if (std::fseek(file, at, SEEK_SET) != 0)
    return false;
  const qsizetype had = out.size();
  out.resize(had + static_cast<qsizetype>(n));
  return std::fread(out.data() + had, 1, n, file) == n;
}

// Whether the header at `at` is whole (all of it in the file, its checksum and header CRC right)
// and names nothing: a file whose name has no bytes, in the name field and in every file name
// header, or a folder with neither name nor folder. liblhasa reads no entry from such a header,
// and lhasa ends the archive there without an error. Amiga LHA 1.22 writes an empty folder so: a
// stored file of no name and no size inside that folder; lhasa lists, tests and extracts the
// files before it and none after it.
bool NamesNothing(FILE *file, long at) {
  QByteArray h;
  if (!AppendAt(file, at, 22, h) || h[2] != '-' || h[6] != '-')
    return false;
  const auto b = [&h](size_t i) { return static_cast<uint8_t>(h[static_cast<qsizetype>(i)]); };
  const auto le16 = [&b](size_t i) { return size_t(b(i)) | (size_t(b(i + 1)) << 8); };
  const uint8_t level = b(20);
  size_t nameBytes = 0, folderBytes = 0;
  size_t next = 0; // where the first extended header's size is; 0: none
  if (level == 0 || level == 1) {
    // The base header: its size, a checksum of its bytes, ..., the name with its length before
    // it, the data CRC; at level 1 the OS and the first extended header's size after them.
    const size_t base = size_t(b(0)) + 2;
    nameBytes = b(21);
    if (base < 22 + nameBytes + 2 + (level == 1 ? 3 : 0) || !AppendAt(file, at + 22, base - 22, h))
      return false;
    unsigned sum = 0;
    for (size_t i = 2; i < base; ++i)
      sum += b(i);
    if ((sum & 0xFF) != b(1))
      return false;
    if (level == 1)
      next = base - 2;
  } else if (level == 2) {
    const size_t total = le16(0);
    if (total < 26 || !AppendAt(file, at + 22, total - 22, h))
      return false;
    next = 24;
  } else {
    return false;
  }
  qsizetype crcAt = -1;
  for (size_t size = next ? le16(next) : 0; size != 0;) {
    // Each extended header: its type, its data, the next one's size. At level 1 they follow the
    // base header; at level 2 they lie inside its length.
    const size_t start = next + 2;
    if (size < 3 || (level == 1 && !AppendAt(file, at + long(start), size, h)) ||
        start + size > size_t(h.size()))
      return false;
    const uint8_t type = b(start);
    if (type == 0x00 && size >= 5)
      crcAt = qsizetype(start + 1);
    if (type == 0x01)
      nameBytes += size - 3;
    if (type == 0x02)
      folderBytes += size - 3;
    next = start + size - 2;
    size = le16(next);
  }
  if (crcAt >= 0) {
    const size_t stored = le16(size_t(crcAt));
    h[crcAt] = h[crcAt + 1] = '\0';
    if (LhaCrc16(h.constData(), size_t(h.size())) != stored)
      return false;
  }
  const bool folder = std::memcmp(h.constData() + 2, LHA_COMPRESS_TYPE_DIR, 5) == 0;
  return nameBytes == 0 && (!folder || folderBytes == 0);
}

// One open archive: the file, liblhasa's stream and reader, freed together. liblhasa reads
// through a stream of our own that counts the bytes it takes, so that where each entry's data
// ends is known by liblhasa's own reading of the header (it knows the quirks of other tools'
// headers, such as the short length of OS-9/68k's level-2 headers).
class Archive {
public:
  explicit Archive(const QString &path) {
    file_ = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file_)
      return;
    std::fseek(file_, 0, SEEK_END);
    size_ = std::ftell(file_);
    Open();
  }
  ~Archive() {
    Close();
    if (file_)
      std::fclose(file_);
  }
  Archive(const Archive &) = delete;
  Archive &operator=(const Archive &) = delete;

  bool open() const { return reader_ != nullptr; }
  LHAReader *reader() const { return reader_; }
  long size() const { return size_; }

  // Reads the archive again from its first byte.
  bool Rewind() {
    Close();
    return file_ && Open();
  }

  // The next entry, or null where liblhasa's reading ends.
  LHAFileHeader *Next() {
    LHAFileHeader *h = lha_reader_next_file(reader_);
    if (h && !lha_reader_current_is_fake(reader_))
      dataEnd_ = taken_ + static_cast<long>(h->compressed_length);
    ranShort_ = false;
    return h;
  }

  // Whether the stream ran out of bytes since the current entry was read.
  bool ranShort() const { return ranShort_; }

  // Whether liblhasa's reading ended where the archive ends: at the end of the file, or at its
  // end mark after the last entry's data. liblhasa stops quietly at a header it cannot read,
  // and the entries after it would be lost without a word.
  bool EndedWhole() {
    if (dataEnd_ >= size_)
      return dataEnd_ == size_;
    std::fseek(file_, dataEnd_, SEEK_SET);
    return std::fgetc(file_) == 0;
  }
  // Whether liblhasa's reading ended at a whole header that names nothing (NamesNothing), where
  // lhasa ends the archive too.
  bool EndedAtNamelessHeader() { return dataEnd_ < size_ && NamesNothing(file_, dataEnd_); }

private:
  bool Open() {
    std::fseek(file_, 0, SEEK_SET);
    taken_ = 0;
    dataEnd_ = 0;
    ranShort_ = false;
    static const LHAInputStreamType type = {&Archive::Read, &Archive::Skip, &Archive::Ignore};
    stream_ = lha_input_stream_new(&type, this);
    if (stream_)
      reader_ = lha_reader_new(stream_);
    if (reader_)
      lha_reader_set_dir_policy(reader_, LHA_READER_DIR_PLAIN);
    return reader_ != nullptr;
  }
  void Close() {
    if (reader_)
      lha_reader_free(reader_);
    if (stream_)
      lha_input_stream_free(stream_);
    reader_ = nullptr;
    stream_ = nullptr;
  }
  static int Read(void *handle, void *buf, size_t len) {
    auto *a = static_cast<Archive *>(handle);
    const size_t got = std::fread(buf, 1, len, a->file_);
    a->taken_ += static_cast<long>(got);
    if (got < len)
      a->ranShort_ = true;
    return static_cast<int>(got);
  }
  static int Skip(void *handle, size_t bytes) {
    auto *a = static_cast<Archive *>(handle);
    if (std::fseek(a->file_, static_cast<long>(bytes), SEEK_CUR) != 0)
      return 0;
    a->taken_ += static_cast<long>(bytes);
    return 1;
  }
  static void Ignore(void *) {} // the file is closed with the archive

  FILE *file_ = nullptr;
  LHAInputStream *stream_ = nullptr;
  LHAReader *reader_ = nullptr;
  long size_ = 0;
  long taken_ = 0;   // bytes liblhasa has read or skipped
  long dataEnd_ = 0; // where the last entry's data ends
  bool ranShort_ = false;
};

// A name field up to its first NUL: Amiga LHAs keep the file's note after it.
QByteArray UpToNul(const uint8_t *p, size_t n) {
  const auto *c = reinterpret_cast<const char *>(p);
  return QByteArray(c, int(std::find(c, c + n, '\0') - c));
}

// The entry's name as the header holds it, before liblhasa tidies it up (it
// rewrites separators and ".." parts, which would hide what the archive really
// asks for). Folder parts are joined with '/'. Each name field ends at its first
// NUL, as liblhasa reads it. False when the header is of a level this does not
// read.
bool RawName(const LHAFileHeader *h, QByteArray &name) {
  const uint8_t *raw = h->raw_data;
  const size_t n = h->raw_data_len;
  if (!raw)
    return false;
  if (h->header_level == 0 || h->header_level == 1) {
    if (n < 22 || 22 + size_t(raw[21]) > n)
      return false;
    name = UpToNul(raw + 22, raw[21]);
    // A level-1 folder part sits in an extended header; liblhasa's reading of it is used.
    if (h->header_level == 1 && h->path)
      name.prepend(h->path);
    return true;
  }
  if (h->header_level != 2 || n < 26)
    return false;
  QByteArray file, folder;
  size_t pos = 24;
  for (uint32_t size = Le16(raw + pos); size != 0;) {
    const size_t start = pos + 2;
    if (size < 3 || start + size > n)
      return false;
    const uint8_t type = raw[start];
    const QByteArray data = UpToNul(raw + start + 1, size - 3);
    if (type == 0x01)
      file = data;
    if (type == 0x02)
      folder = data;
    pos = start + size - 2;
    size = Le16(raw + pos);
  }
  folder.replace('\xff', '/');
  if (!folder.isEmpty() && !folder.endsWith('/'))
    folder += '/';
  name = folder + file;
  return true;
}

QString StoredName(const LHAFileHeader *h) {
  QByteArray raw;
  if (!RawName(h, raw)) {
    if (h->path)
      raw += h->path;
    if (h->filename)
      raw += h->filename;
  }
  return FromSjis(raw);
}

bool IsDirectory(const LHAFileHeader *h) {
  return qstrncmp(h->compress_method, LHA_COMPRESS_TYPE_DIR, 5) == 0;
}

LhaEntry ToEntry(const LHAFileHeader *h) {
  LhaEntry e;
  e.name = StoredName(h);
  e.method = QString::fromLatin1(h->compress_method, 5);
  e.size = static_cast<qint64>(h->length);
  e.packed = static_cast<qint64>(h->compressed_length);
  e.crc = h->crc;
  e.level = h->header_level;
  e.time = QDateTime::fromSecsSinceEpoch(h->timestamp);
  return e;
}

// Checks an entry's name and type. On success `leaf` is the name without folder
// parts (empty for a folder entry, which extracts nothing).
bool CheckEntry(const LHAFileHeader *h, QString &leaf, QString &why) {
  const QString name = StoredName(h);
  for (const QChar c : name) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QChar::ReplacementCharacter ||
        c == QLatin1Char('|')) {
      why = QStringLiteral("名前に使えない文字があります");
      return false;
    }
  }
  if (h->symlink_target) {
    why = QStringLiteral("リンクは展開しません");
    return false;
  }
  if (LHA_FILE_HAVE_EXTRA(h, LHA_FILE_UNIX_PERMS)) {
    const unsigned type = h->unix_perms & 0170000;
    if (type != 0 && type != 0100000 && type != 0040000) {
      why = QStringLiteral("特殊なファイルは展開しません");
      return false;
    }
  }
  // Folder parts are dropped, a leading separator (other tools store names from the root) and
  // a drive letter with the rest.
  static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
  const bool drive = name.size() >= 2 && name[1] == QLatin1Char(':') && name[0].isLetter() &&
                     name[0].unicode() < 0x80;
  const QStringList parts = name.mid(drive ? 2 : 0).split(separators, Qt::SkipEmptyParts);
  for (const QString &part : parts) {
    if (part == QLatin1String("..")) {
      why = QStringLiteral("上のフォルダを指す名前は展開しません");
      return false;
    }
  }
  leaf = parts.isEmpty() ? QString() : parts.last();
  if (leaf == QLatin1String("."))
    leaf.clear();
  if (!IsDirectory(h) && leaf.isEmpty()) {
    why = QStringLiteral("名前のないファイルがあります");
    return false;
  }
  if (IsDirectory(h))
    leaf.clear();
  return true;
}

LhaStatus Fail(int code, const QString &name, const QString &why) {
  return {code, name.isEmpty() ? why : why + QStringLiteral(": ") + name};
}

// liblhasa's own verdict on the current entry: its data decodes to the length and CRC the
// header gives. liblhasa knows what other tools put into an entry: the MacBinary header that
// MacLHA puts before a file's data is stripped, so the bytes read no longer match the header.
LhaStatus CheckData(const Archive &a, const LHAFileHeader *h) {
  if (IsDirectory(h) || lha_reader_check(a.reader(), nullptr, nullptr))
    return {};
  char method[sizeof h->compress_method];
  std::memcpy(method, h->compress_method, sizeof method);
  if (a.ranShort() || !lha_decoder_for_name(method))
    return Fail(kLhaNotArchive, StoredName(h), QStringLiteral("書庫が壊れています"));
  return Fail(kLhaCrcError, StoredName(h), QStringLiteral("CRC が合いません"));
}

// Decodes the current entry into `out`, checking size and CRC where the bytes read are the
// data the header counts (for MacLHA's entries, CheckData has judged them).
LhaStatus ReadEntry(LHAReader *reader, const LHAFileHeader *h, QIODevice *out, qint64 &total) {
  const QString name = StoredName(h);
  uint16_t crc = 0;
  qint64 got = 0;
  char buf[65536];
  for (;;) {
    const size_t n = lha_reader_read(reader, buf, sizeof buf);
    if (n == 0)
      break;
    crc = LhaCrc16(buf, n, crc);
    got += static_cast<qint64>(n);
    total += static_cast<qint64>(n);
    if (got > static_cast<qint64>(h->length) || total > kLhaMaxTotalBytes)
      return Fail(kLhaTooLarge, name, QStringLiteral("書庫の中身が大きすぎます"));
    if (out->write(buf, static_cast<qint64>(n)) != static_cast<qint64>(n))
      return Fail(kLhaCannotWrite, name, QStringLiteral("ファイルを書けません"));
  }
  if (h->os_type == LHA_OS_TYPE_MACOS)
    return {};
  if (got != static_cast<qint64>(h->length))
    return Fail(kLhaNotArchive, name, QStringLiteral("書庫が壊れています"));
  if (crc != h->crc)
    return Fail(kLhaCrcError, name, QStringLiteral("CRC が合いません"));
  return {};
}

// Opens the archive; null, with the failure in `s`, when it is missing or cannot be read.
std::unique_ptr<Archive> OpenArchive(const QString &archive, LhaStatus &s) {
  const QString real = RealPath(archive);
  if (!QFileInfo(real).isFile()) {
    s = Fail(kLhaBadPath, archive, QStringLiteral("書庫がありません"));
    return nullptr;
  }
  auto a = std::make_unique<Archive>(real);
  if (!a->open()) {
    s = Fail(kLhaCannotRead, archive, QStringLiteral("書庫を読めません"));
    return nullptr;
  }
  return a;
}

// Walks every entry from the archive's start; `each` gets the header and returns a status
// (non-ok stops the walk).
template <typename F> LhaStatus Walk(Archive &a, const QString &archive, F each) {
  if (!a.Rewind())
    return Fail(kLhaCannotRead, archive, QStringLiteral("書庫を読めません"));
  int count = 0;
  qint64 declared = 0;
  while (LHAFileHeader *h = a.Next()) {
    if (lha_reader_current_is_fake(a.reader()))
      continue;
    if (++count > kLhaMaxEntries)
      return Fail(kLhaTooLarge, archive, QStringLiteral("書庫のファイルが多すぎます"));
    declared += static_cast<qint64>(h->length);
    if (declared > kLhaMaxTotalBytes)
      return Fail(kLhaTooLarge, archive, QStringLiteral("書庫の中身が大きすぎます"));
    LhaStatus s = each(h);
    if (!s.ok())
      return s;
  }
  // The reading ends at the end mark, at the file's end, or at a header that names nothing;
  // anywhere else the chain of headers broke off.
  const bool whole = a.EndedWhole();
  const bool nameless = !whole && a.EndedAtNamelessHeader();
  if (count == 0 && a.size() > 1 && !nameless)
    return Fail(kLhaNotArchive, archive, QStringLiteral("LHA の書庫ではありません"));
  if (!whole && !nameless)
    return Fail(kLhaNotArchive, archive, QStringLiteral("書庫が壊れています"));
  return {};
}

template <typename F> LhaStatus Walk(const QString &archive, F each) {
  LhaStatus s;
  const std::unique_ptr<Archive> a = OpenArchive(archive, s);
  return a ? Walk(*a, archive, each) : s;
}

} // namespace

LhaStatus LhaList(const QString &archive, std::vector<LhaEntry> &entries) {
  entries.clear();
  return Walk(archive, [&](const LHAFileHeader *h) {
    entries.push_back(ToEntry(h));
    return LhaStatus{};
  });
}

LhaStatus LhaTest(const QString &archive) {
  LhaStatus s;
  const std::unique_ptr<Archive> a = OpenArchive(archive, s);
  if (!a)
    return s;
  return Walk(*a, archive, [&](const LHAFileHeader *h) { return CheckData(*a, h); });
}

LhaStatus LhaExtract(const QString &archive, const QString &destFolder,
                     const QStringList &refusedNames) {
  const QString dest = RealPath(destFolder);
  if (!QFileInfo(dest).isDir())
    return Fail(kLhaBadPath, destFolder, QStringLiteral("展開先のフォルダがありません"));
  // The staging folder is a hidden folder inside the target, so that committing
  // is a rename on one file system and listings of the target never show it.
  // Staging folders left by an extraction that never finished go first.
  for (const QString &stale : QDir(dest).entryList(
           {QStringLiteral(".unpack-*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
    QDir(dest + QLatin1Char('/') + stale).removeRecursively();
  QTemporaryDir staging(dest + QStringLiteral("/.unpack-XXXXXX"));
  if (!staging.isValid())
    return Fail(kLhaCannotWrite, destFolder, QStringLiteral("展開用のフォルダを作れません"));
  // Opened before anything is written, so that the sync after the writes reports every write
  // the disk refused.
  const struct Folder {
    int fd;
    ~Folder() {
      if (fd >= 0)
        ::close(fd);
    }
  } folder{
      ::open(QFile::encodeName(staging.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (folder.fd < 0)
    return Fail(kLhaCannotWrite, destFolder, QStringLiteral("展開用のフォルダを作れません"));
  LhaStatus s;
  const std::unique_ptr<Archive> a = OpenArchive(archive, s);
  if (!a)
    return s;
  // An entry's name and type as the extraction takes them; `leaf` is empty for a folder.
  const auto take = [&](const LHAFileHeader *h, QString &leaf) {
    QString why;
    if (!CheckEntry(h, leaf, why))
      return Fail(kLhaUnsafeEntry, StoredName(h), why);
    for (const QString &refused : refusedNames)
      if (!leaf.isEmpty() && leaf.compare(refused, Qt::CaseInsensitive) == 0)
        return Fail(kLhaUnsafeEntry, leaf, QStringLiteral("この名前のファイルは展開しません"));
    return LhaStatus{};
  };
  // liblhasa's verdict on every entry comes first: nothing is written from an archive whose
  // entries do not all decode whole.
  s = Walk(*a, archive, [&](const LHAFileHeader *h) {
    QString leaf;
    const LhaStatus taken = take(h, leaf);
    return taken.ok() && !leaf.isEmpty() ? CheckData(*a, h) : taken;
  });
  if (!s.ok())
    return s;
  QHash<QString, QString> staged; // case-folded name -> name as stored last
  qint64 total = 0;
  s = Walk(*a, archive, [&](const LHAFileHeader *h) {
    QString leaf;
    const LhaStatus taken = take(h, leaf);
    if (!taken.ok() || leaf.isEmpty())
      return taken;
    const QString key = leaf.toCaseFolded();
    if (staged.contains(key))
      QFile::remove(staging.path() + QLatin1Char('/') + staged[key]);
    staged[key] = leaf;
    // The staging folder is the extraction's temporary, fresh and the program's own: its files
    // are written in place, never through a link (O_EXCL), and reach the disk together, by one
    // sync below, before any of them is moved into the target.
    const QByteArray path = QFile::encodeName(staging.path() + QLatin1Char('/') + leaf);
    const int fd =
        ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    QFile out;
    if (fd < 0 ||
        !out.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
      if (fd >= 0)
        ::close(fd);
      return Fail(kLhaCannotWrite, leaf, QStringLiteral("ファイルを書けません"));
    }
    LhaStatus rs = ReadEntry(a->reader(), h, &out, total);
    if (!rs.ok())
      return rs;
    if (h->timestamp) {
      const struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(h->timestamp), 0}};
      ::futimens(fd, times);
    }
    return LhaStatus{};
  });
  if (!s.ok())
    return s;
  // One sync for all the staged files, where each file's own would cost a wait for the disk per
  // entry. A write the disk refused since the folder was opened shows here.
  if (::syncfs(folder.fd) != 0)
    return Fail(kLhaCannotWrite, destFolder, QStringLiteral("ファイルを書けません"));
  // Everything extracted with good CRCs: move the files into the target, replacing files of
  // the same name in any case. Conflicts with folders are found before anything is moved.
  QHash<QString, QString> existing; // case-folded name -> name in the target
  for (const QString &name :
       QDir(dest).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
    existing.insert(name.toCaseFolded(), name);
  for (const QString &leaf : staged) {
    const QString old = existing.value(leaf.toCaseFolded());
    if (!old.isEmpty() && QFileInfo(dest + QLatin1Char('/') + old).isDir())
      return Fail(kLhaCannotWrite, leaf, QStringLiteral("同じ名前のフォルダがあります"));
  }
  for (const QString &leaf : staged) {
    const QString old = existing.value(leaf.toCaseFolded());
    if (!old.isEmpty() && old != leaf)
      QFile::remove(dest + QLatin1Char('/') + old);
    const QString from = staging.path() + QLatin1Char('/') + leaf;
    if (std::rename(QFile::encodeName(from).constData(),
                    QFile::encodeName(dest + QLatin1Char('/') + leaf).constData()) != 0)
      return Fail(kLhaCannotWrite, leaf, QStringLiteral("ファイルを書けません"));
  }
  return {kLhaOk, QString::number(staged.size()) + QStringLiteral(" 個のファイルを展開しました")};
}

} // namespace platform
