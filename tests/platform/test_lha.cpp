// The archiver: our archives against the lhasa tool, round trips, and hostile
// archives.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cmath>
#include <filesystem>
#include <map>
#include <numeric>
#include <set>
#include <vector>

#include "platform/files.h"
#include "platform/lha.h"
#include "platform/lha_format.h"
#include "platform/sjis.h"
#include "support/file_bytes.h"
#include "support/grab.h"
#include "support/lha_tool.h"

using namespace platform;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

using testsupport::RunLha;

namespace {

// Names in a folder as raw bytes (the lhasa tool writes Shift JIS names
// unconverted).
std::set<std::string> RawNames(const QString &folder) {
  std::set<std::string> names;
  for (const auto &e : std::filesystem::directory_iterator(QFile::encodeName(folder).toStdString()))
    names.insert(e.path().filename().string());
  return names;
}

QByteArray RandomBytes(int n, quint32 seed) {
  QRandomGenerator g(seed);
  QByteArray b(n, '\0');
  for (int i = 0; i < n; ++i)
    b[i] = static_cast<char>(g.bounded(256));
  return b;
}

QByteArray Words(int n, quint32 seed) {
  static const char *const words[] = {"moyou ", "kami ",  "tenkai ", "norishiro ", "model ",
                                      "\r\n",   "12345 ", "side ",   "face ",      "part "};
  QRandomGenerator g(seed);
  QByteArray b;
  while (b.size() < n)
    b += words[g.bounded(10)];
  b.truncate(n);
  return b;
}

// Bytes 0..24 with counts 1, 1, 2, 3, 5, ... in a shuffled order: very uneven code lengths.
QByteArray Skewed() {
  QByteArray b;
  int f0 = 1, f1 = 1;
  for (int sym = 0; sym < 25; ++sym) {
    b += QByteArray(f0, char(sym));
    const int next = f0 + f1;
    f0 = f1;
    f1 = next;
  }
  QRandomGenerator g(4);
  for (int i = b.size() - 1; i > 0; --i)
    std::swap(b[i], b[int(g.bounded(i + 1))]);
  return b;
}

// Runs of one byte (zero or 'z') of every length from 1 to 300, each ended by another byte, in
// rising and then in shuffled order: a run being matched meets shorter, equally long and longer
// runs before it on its chain, runs longer than a chain is walked and runs out of the window.
QByteArray RunsOfEveryLength() {
  std::vector<int> lengths(300);
  std::iota(lengths.begin(), lengths.end(), 1);
  QByteArray b;
  auto add = [&] {
    for (int len : lengths)
      b += QByteArray(len, len % 3 ? 'z' : '\0') + char(1 + len % 97);
  };
  add();
  QRandomGenerator g(11);
  for (int i = int(lengths.size()) - 1; i > 0; --i)
    std::swap(lengths[i], lengths[int(g.bounded(i + 1))]);
  add();
  return b;
}

QByteArray Archive(const std::vector<lha::RawEntry> &entries) {
  QByteArray a;
  for (const auto &e : entries)
    a += lha::EncodeEntry(e);
  a.append(lha::kEndOfArchive);
  return a;
}

lha::RawEntry Entry(const QByteArray &name, const QByteArray &data) {
  lha::RawEntry e;
  e.name = name;
  e.data = data;
  e.mtime = 1700000000;
  return e;
}

// A string literal's bytes, NULs inside included.
template <size_t N> QByteArray Bytes(const char (&s)[N]) { return QByteArray(s, N - 1); }

uint32_t Le16(const QByteArray &b, int at) {
  return uint8_t(b[at]) | (uint32_t(uint8_t(b[at + 1])) << 8);
}

void Put16(QByteArray &b, int at, uint32_t v) {
  b[at] = char(v & 0xFF);
  b[at + 1] = char((v >> 8) & 0xFF);
}

// The entry as a level-0 header, as old DOS, Amiga and LHMelt archives have it: the writer's
// method, sizes, CRC and data under a name field of any bytes (folders and all).
QByteArray Level0(const QByteArray &nameField, const QByteArray &data) {
  const QByteArray entry = lha::EncodeEntry(Entry("x", data));
  const int headerSize = int(Le16(entry, 0));
  QByteArray h = entry.mid(2, 17);                     // method, packed and original size, time
  h.replace(13, 4, QByteArray("\x00\x60\x6e\x57", 4)); // 2023-11-14 12:00 as DOS time
  h += QByteArray("\x20\x00", 2);                      // attribute, level 0
  h += char(nameField.size());
  h += nameField;
  h += entry.mid(21, 2); // the data CRC
  int sum = 0;
  for (const char c : h)
    sum += uint8_t(c);
  return char(h.size()) + QByteArray(1, char(sum & 0xFF)) + h + entry.mid(headerSize);
}

// The entry as a level-1 header, as Amiga LHA 1.22 writes it: the data as it is under the
// method's name, OS type 'A', the folder (0xFF between and after its parts) in an extended
// header when there is one, and the header CRC in the last.
QByteArray Level1(const QByteArray &name, const QByteArray &folder, const QByteArray &data,
                  const char *method = "-lh0-") {
  std::vector<std::pair<char, QByteArray>> extended;
  if (!folder.isEmpty())
    extended.emplace_back('\x02', folder);
  extended.emplace_back('\x00', QByteArray(2, '\0'));
  QByteArray tail; // the extended headers, each followed by the size of the next
  for (size_t i = 0; i < extended.size(); ++i) {
    tail += extended[i].first + extended[i].second + QByteArray(2, '\0');
    Put16(tail, int(tail.size()) - 2,
          i + 1 < extended.size() ? uint32_t(extended[i + 1].second.size() + 3) : 0);
  }
  QByteArray h = QByteArray(method, 5) + QByteArray(8, '\0') + QByteArray("\x00\x60\x6e\x57", 4) +
                 QByteArray("\x20\x01", 2) + char(name.size()) + name + QByteArray(2, '\0') + 'A' +
                 QByteArray(2, '\0');
  for (const int at : {5, 9}) // packed size (the extended headers count), original size
    Put16(h, at, uint32_t((at == 5 ? tail.size() : 0) + data.size()));
  Put16(h, int(h.size()) - 5, LhaCrc16(data.constData(), size_t(data.size())));
  Put16(h, int(h.size()) - 2, uint32_t(extended[0].second.size() + 3));
  int sum = 0;
  for (const char c : h)
    sum += uint8_t(c);
  QByteArray header = char(h.size()) + QByteArray(1, char(sum & 0xFF)) + h + tail;
  Put16(header, int(header.size()) - 4, LhaCrc16(header.constData(), size_t(header.size())));
  return header + data;
}

// Makes the header CRC of a level-2 entry whose header is `headerSize` bytes long right again
// after a change.
void Reseal(QByteArray &entry, int headerSize) {
  Put16(entry, 27, 0); // the header CRC, over the whole header
  Put16(entry, 27, LhaCrc16(entry.constData(), size_t(headerSize)));
}

// The entry's level-2 header as LHA for OS-9/68k writes it: OS type 'K', and a length field
// that counts the header without its first two bytes.
QByteArray Os9ShortLength(const lha::RawEntry &e) {
  lha::RawEntry os9 = e;
  os9.os = 'K';
  QByteArray entry = lha::EncodeEntry(os9);
  const int headerSize = int(Le16(entry, 0));
  Put16(entry, 0, headerSize - 2);
  Reseal(entry, headerSize);
  return entry;
}

// The entry's level-2 header with another method: "-lhd-" makes a folder entry.
QByteArray WithMethod(const lha::RawEntry &e, const char *method) {
  QByteArray entry = lha::EncodeEntry(e);
  entry.replace(2, 5, method);
  Reseal(entry, int(Le16(entry, 0)));
  return entry;
}

// An entry as MacLHA stores a file: OS type 'm', and the data fork after a MacBinary header
// that names the file and gives its fork's length, padded to 128 bytes.
lha::RawEntry MacEntry(const QByteArray &name, const QByteArray &fork) {
  QByteArray header(128, '\0');
  header[1] = char(name.size());
  header.replace(2, name.size(), name);
  const auto putBig = [&](int at, quint32 v) {
    for (int k = 0; k < 4; ++k)
      header[at + k] = char((v >> (24 - 8 * k)) & 0xFF);
  };
  putBig(0x53, quint32(fork.size()));
  const quint32 macEpoch = 2082844800; // 1904 to 1970
  putBig(0x5f, 1700000000 + macEpoch);
  QByteArray data = header + fork;
  data += QByteArray((128 - data.size() % 128) % 128, '\0');
  lha::RawEntry e = Entry(name, data);
  e.os = 'm';
  return e;
}

// The lhasa tool's listing as (last name part, size) pairs.
std::vector<std::pair<QString, qint64>> ToolListing(const QByteArray &out) {
  std::vector<std::pair<QString, qint64>> entries;
  const QList<QByteArray> lines = out.split('\n');
  int rule = -1;
  for (int i = 0; i < lines.size(); ++i) {
    if (!lines[i].startsWith("----------"))
      continue;
    if (rule >= 0) {
      // Columns by the rule above them: the size is the third, the name starts the sixth.
      const QList<QByteArray> fields = lines[rule].split(' ');
      const int sizeAt = int(fields[0].size() + fields[1].size() + 2);
      const int nameAt = lines[rule].lastIndexOf(' ') + 1;
      for (int k = rule + 1; k < i; ++k) {
        const QString name = QString::fromUtf8(lines[k].mid(nameAt));
        entries.emplace_back(name.section(QLatin1Char('/'), -1),
                             lines[k].mid(sizeAt, fields[2].size()).trimmed().toLongLong());
      }
      break;
    }
    rule = i;
  }
  return entries;
}

// Every file below a folder by its last name part, with its bytes.
std::map<QString, QByteArray> FilesBelow(const QString &folder) {
  std::map<QString, QByteArray> files;
  for (const auto &e :
       std::filesystem::recursive_directory_iterator(QFile::encodeName(folder).toStdString()))
    if (e.is_regular_file())
      files[QFile::decodeName(e.path().filename().c_str())] =
          ReadBytes(QFile::decodeName(e.path().c_str()));
  return files;
}

// An archive and the files lhasa extracts from it, by the last part of each name.
struct ReadCase {
  const char *what;
  QByteArray archive;
  std::map<QString, QByteArray> files;
};

// Lists, tests and extracts the archive with the lhasa tool and with the program: both succeed,
// list the same entries (by the last part of each name), and extract the same files, the case's,
// of which the program's extraction says how many.
void ExpectReadAsLhasaReadsIt(const ReadCase &c) {
  SCOPED_TRACE(c.what);
  const std::map<QString, QByteArray> &files = c.files;
  // A folder of the calling test's own: the tests that share this check run side by side.
  const QString dir = testsupport::TestScratch();
  const QString archive = dir + QStringLiteral("/other.lzh");
  WriteBytes(archive, c.archive);

  QByteArray out;
  ASSERT_EQ(RunLha({QStringLiteral("l"), archive}, dir, &out), 0) << out.toStdString();
  const auto toolListing = ToolListing(out);
  std::vector<LhaEntry> entries;
  const LhaStatus listed = LhaList(archive, entries);
  EXPECT_TRUE(listed.ok()) << listed.message.toStdString();
  std::vector<std::pair<QString, qint64>> listing;
  for (const LhaEntry &e : entries)
    listing.emplace_back(e.name.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1), e.size);
  EXPECT_EQ(listing, toolListing);

  EXPECT_EQ(RunLha({QStringLiteral("t"), archive}, dir, &out), 0) << out.toStdString();
  const LhaStatus tested = LhaTest(archive);
  EXPECT_TRUE(tested.ok()) << tested.message.toStdString();

  QDir().mkpath(dir + QStringLiteral("/tool"));
  EXPECT_EQ(RunLha({QStringLiteral("x"), archive}, dir + QStringLiteral("/tool"), &out), 0)
      << out.toStdString();
  EXPECT_EQ(FilesBelow(dir + QStringLiteral("/tool")), files);
  QDir().mkpath(dir + QStringLiteral("/ours"));
  const LhaStatus extracted = LhaExtract(archive, dir + QStringLiteral("/ours"));
  EXPECT_TRUE(extracted.ok()) << extracted.message.toStdString();
  EXPECT_EQ(extracted.message,
            QString::number(files.size()) + QStringLiteral(" 個のファイルを展開しました"));
  EXPECT_EQ(FilesBelow(dir + QStringLiteral("/ours")), files);
}

} // namespace

TEST(LhaCrc, ArcCheckValue) {
  EXPECT_EQ(LhaCrc16("123456789", 9), 0xBB3D);
  EXPECT_EQ(LhaCrc16("", 0), 0);
}

// Counts in Fibonacci proportions would give codes of up to 29 bits: they are limited to 16,
// the code stays complete, and a more frequent symbol never gets a longer code.
TEST(LhaHuffman, CodeLengthsAreLimitedAndComplete) {
  const struct {
    int symbols;
    bool fibonacci;
  } cases[] = {{30, true}, {19, true}, {510, false}, {2, false}};
  for (const auto &c : cases) {
    std::vector<uint32_t> freq(c.symbols + 3, 0); // three unused symbols at the end
    uint32_t f0 = 1, f1 = 1;
    for (int s = 0; s < c.symbols; ++s) {
      freq[s] = c.fibonacci ? f0 : uint32_t(1 + (s * 37) % 101);
      const uint32_t next = f0 + f1;
      f0 = f1;
      f1 = next;
    }
    const std::vector<uint8_t> len = lha::CodeLengths(freq);
    double kraft = 0;
    for (size_t s = 0; s < freq.size(); ++s) {
      if (!freq[s]) {
        EXPECT_EQ(len[s], 0);
        continue;
      }
      ASSERT_GE(len[s], 1);
      EXPECT_LE(len[s], 16);
      kraft += std::ldexp(1.0, -len[s]);
      for (size_t t = 0; t < freq.size(); ++t) {
        if (freq[t] > freq[s]) {
          EXPECT_LE(len[t], len[s]);
        }
      }
    }
    EXPECT_DOUBLE_EQ(kraft, 1.0) << c.symbols;
  }
  EXPECT_EQ(lha::CodeLengths({0, 5, 0}), (std::vector<uint8_t>{0, 0, 0}));
}

// Every kind of content packs, lists, tests and extracts the same with our
// reader and with the lhasa tool, and the method is -lh5- exactly when
// compressing helps.
TEST(LhaPack, RoundTripsAndTheLhaToolAgrees) {
  const struct {
    const char *name;
    QByteArray data;
    const char *method;
  } cases[] = {
      {"empty.tmo", QByteArray(), "-lh0-"},
      {"one.bin", QByteArray("x"), "-lh0-"},
      {"random.bmp", RandomBytes(150000, 7), "-lh0-"},
      {"zeros.bmp", QByteArray(300000, '\0'), "-lh5-"},
      {"words.ttx", Words(400000, 3), "-lh5-"},
      // Repeats exactly one window apart, and runs longer than the longest
      // match.
      {"far.bin", RandomBytes(8191, 9).repeated(6), "-lh5-"},
      {"runs.bin", QByteArray(1000, 'a') + RandomBytes(50, 1) + QByteArray(700, 'b'), "-lh5-"},
      {"mixed.bin", Words(20000, 5) + RandomBytes(20000, 6) + Words(20000, 8), "-lh5-"},
      {"skewed.bin", Skewed(), "-lh5-"},
      {"runs_long.bin", RunsOfEveryLength(), "-lh5-"},
      {"runs_short.bin", RunsOfEveryLength().left(30000), "-lh5-"},
  };
  const QString dir = testsupport::ScratchDir(QStringLiteral("lha_roundtrip"));
  QDir().mkpath(dir + QStringLiteral("/src"));
  QStringList files;
  for (const auto &c : cases) {
    files << dir + QStringLiteral("/src/") + QLatin1String(c.name);
    WriteBytes(files.last(), c.data);
  }
  const QString archive = dir + QStringLiteral("/pack.lzh");
  ASSERT_TRUE(LhaPack(archive, files).ok());

  std::vector<LhaEntry> entries;
  ASSERT_TRUE(LhaList(archive, entries).ok());
  ASSERT_EQ(entries.size(), std::size(cases));
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].name, QLatin1String(cases[i].name));
    EXPECT_EQ(entries[i].method, QLatin1String(cases[i].method)) << cases[i].name;
    EXPECT_EQ(entries[i].size, cases[i].data.size());
    EXPECT_EQ(entries[i].level, 2);
    EXPECT_EQ(entries[i].crc, LhaCrc16(cases[i].data.constData(), cases[i].data.size()));
  }
  EXPECT_TRUE(LhaTest(archive).ok());

  QDir().mkpath(dir + QStringLiteral("/ours"));
  ASSERT_TRUE(LhaExtract(archive, dir + QStringLiteral("/ours")).ok());
  QDir().mkpath(dir + QStringLiteral("/tool"));
  QByteArray out;
  EXPECT_EQ(RunLha({QStringLiteral("t"), archive}, dir, &out), 0) << out.toStdString();
  EXPECT_EQ(RunLha({QStringLiteral("l"), archive}, dir, &out), 0) << out.toStdString();
  EXPECT_EQ(RunLha({QStringLiteral("x"), archive}, dir + QStringLiteral("/tool"), &out), 0)
      << out.toStdString();
  for (const auto &c : cases) {
    EXPECT_EQ(ReadBytes(dir + QStringLiteral("/ours/") + QLatin1String(c.name)), c.data) << c.name;
    EXPECT_EQ(ReadBytes(dir + QStringLiteral("/tool/") + QLatin1String(c.name)), c.data) << c.name;
  }
  // Only the extracted files: no staging folder is left behind.
  EXPECT_EQ(QDir(dir + QStringLiteral("/ours"))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                .size(),
            int(std::size(cases)));
}

// Names go into the archive in Shift JIS, also with trail bytes 0x5C (ソ, 表),
// and with header sizes that end in a zero byte.
TEST(LhaPack, ShiftJisNamesAndPaddedHeaders) {
  const QString names[] = {
      QStringLiteral("ソ表もよう.bmp"), QStringLiteral("ｽﾀｰﾄ.ttx"),
      QString(216, QLatin1Char('n')) + QStringLiteral(".bmp"), // header of 256 bytes
      QString(215, QLatin1Char('m')) + QStringLiteral(".bmp"), // one shorter
  };
  // The tool writes names Qt cannot decode (and so cannot remove): clear the
  // folder first.
  std::filesystem::remove_all(KIREVO_BINARY_DIR "/scratch/lha_names");
  const QString dir = testsupport::ScratchDir(QStringLiteral("lha_names"));
  QDir().mkpath(dir + QStringLiteral("/src"));
  QStringList files;
  for (const QString &n : names) {
    files << dir + QStringLiteral("/src/") + n;
    WriteBytes(files.last(), Words(3000, n.size()));
  }
  const QString archive = dir + QStringLiteral("/names.lzh");
  ASSERT_TRUE(LhaPack(archive, files).ok());

  std::vector<LhaEntry> entries;
  ASSERT_TRUE(LhaList(archive, entries).ok());
  ASSERT_EQ(entries.size(), std::size(names));
  for (size_t i = 0; i < entries.size(); ++i)
    EXPECT_EQ(entries[i].name, names[i]);

  QDir().mkpath(dir + QStringLiteral("/tool"));
  QByteArray out;
  EXPECT_EQ(RunLha({QStringLiteral("t"), archive}, dir, &out), 0) << out.toStdString();
  EXPECT_EQ(RunLha({QStringLiteral("x"), archive}, dir + QStringLiteral("/tool"), &out), 0)
      << out.toStdString();
  std::set<std::string> expected;
  for (const QString &n : names)
    expected.insert(ToSjis(n).toStdString());
  EXPECT_EQ(RawNames(dir + QStringLiteral("/tool")), expected);

  QDir().mkpath(dir + QStringLiteral("/ours"));
  ASSERT_TRUE(LhaExtract(archive, dir + QStringLiteral("/ours")).ok());
  for (int i = 0; i < int(std::size(names)); ++i)
    EXPECT_EQ(ReadBytes(dir + QStringLiteral("/ours/") + names[i]), Words(3000, names[i].size()));
}

// Folder parts of entry names are dropped, a leading separator or a drive letter with the rest;
// the same name twice keeps the later file.
TEST(LhaExtract, DropsFolderPartsAndReplacesExistingFiles) {
  const QString dir = testsupport::ScratchDir(QStringLiteral("lha_folders"));
  lha::RawEntry inFolder = Entry("deep.tmo", "model");
  inFolder.dirName = QByteArray("models\xff"
                                "sub\xff",
                                11);
  lha::RawEntry backslash = Entry("pics\\leaf.bmp", "leaf");
  lha::RawEntry fromRoot = Entry("abs.bmp", "abs");
  fromRoot.dirName = "\xff"
                     "tmp\xff";
  WriteBytes(dir + QStringLiteral("/a.lzh"),
             Archive({inFolder, backslash, Entry("same.txt", "first"), Entry("SAME.txt", "later"),
                      fromRoot, Entry("/tmp/root.bmp", "root"), Entry("C:drive.bmp", "drive"),
                      Entry("d:\\pics\\drive2.bmp", "drive2")}));
  const QString target = dir + QStringLiteral("/out");
  QDir().mkpath(target);
  WriteBytes(target + QStringLiteral("/Deep.TMO"), "old");

  const LhaStatus s = LhaExtract(dir + QStringLiteral("/a.lzh"), target);
  ASSERT_TRUE(s.ok()) << s.message.toStdString();
  EXPECT_EQ(QDir(target).entryList(QDir::Files | QDir::Hidden, QDir::Name),
            (QStringList{QStringLiteral("SAME.txt"), QStringLiteral("abs.bmp"),
                         QStringLiteral("deep.tmo"), QStringLiteral("drive.bmp"),
                         QStringLiteral("drive2.bmp"), QStringLiteral("leaf.bmp"),
                         QStringLiteral("root.bmp")}));
  EXPECT_EQ(ReadBytes(target + QStringLiteral("/deep.tmo")), "model");
  EXPECT_EQ(ReadBytes(target + QStringLiteral("/SAME.txt")), "later");
  EXPECT_EQ(ReadBytes(target + QStringLiteral("/root.bmp")), "root");
  EXPECT_EQ(ReadBytes(target + QStringLiteral("/drive2.bmp")), "drive2");
  EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/abs.bmp")));
  EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/root.bmp")));
}

// Archives of other LHA tools, each with what lhasa makes of it: the program lists, tests and
// extracts them as the lhasa tool does, by the last part of each name.
TEST(LhaExtract, ArchivesOfOtherToolsReadAsLhasaReadsThem) {
  const QByteArray hello = "hello from a folder\r\n";
  const QByteArray words = Words(20000, 12);
  const QByteArray fork = Words(18000, 13);
  const ReadCase cases[] = {
      {"level 0, folders from the root with '/' (LHMelt)",
       Level0("/subdir/subdir2/hello.txt", hello) + Level0("/top.txt", words) + '\0',
       {{QStringLiteral("hello.txt"), hello}, {QStringLiteral("top.txt"), words}}},
      {"level 0, folders from the root with '\\'",
       Level0("\\subdir\\subdir2\\hello.txt", hello) + Level0("\\top.txt", words) + '\0',
       {{QStringLiteral("hello.txt"), hello}, {QStringLiteral("top.txt"), words}}},
      {"level 2 of OS-9/68k: the header's length two bytes short",
       Os9ShortLength(Entry("first.txt", words)) + Os9ShortLength(Entry("second.txt", hello)) +
           '\0',
       {{QStringLiteral("first.txt"), words}, {QStringLiteral("second.txt"), hello}}},
      {"MacLHA: the data after a MacBinary header",
       lha::EncodeEntry(MacEntry("mac.txt", fork)) + lha::EncodeEntry(Entry("after.txt", hello)) +
           '\0',
       {{QStringLiteral("mac.txt"), fork}, {QStringLiteral("after.txt"), hello}}},
      {"Amiga: the file's note after a NUL in the name",
       Level0(Bytes("note.txt\0a note from the Amiga"), hello) + Level0("plain.txt", words) + '\0',
       {{QStringLiteral("note.txt"), hello}, {QStringLiteral("plain.txt"), words}}},
  };
  for (const ReadCase &c : cases)
    ExpectReadAsLhasaReadsIt(c);
}

// lhasa reads no entry from a header that names nothing, a file of no name or a folder with
// neither name nor folder, and ends the archive there without an error: the entries before it are
// listed, tested and extracted, none after it. Amiga LHA 1.22 writes an empty folder so, as a
// stored file of no name and size 0 under the folder's name. A folder entry that names its
// folder is no end, and a folder alone extracts no file.
TEST(LhaExtract, AHeaderThatNamesNothingEndsTheArchive) {
  const QByteArray first = "the first file\r\n";
  const QByteArray lost = "after the end\r\n";
  const QByteArray mainDir("MainDir\xff", 8);
  const QByteArray emptyDir("MainDir\xff"
                            "02_EmptyDir\xff",
                            20);
  lha::RawEntry noName = Entry("", lost);
  noName.dirName = mainDir;
  lha::RawEntry folder = Entry("", "");
  folder.dirName = emptyDir;
  const QByteArray before = Level1("first.txt", mainDir, first);
  const QByteArray after = Level1("lost.txt", mainDir, lost) + '\0';
  const ReadCase cases[] = {
      {"Amiga LHA 1.22's empty folder",
       ReadBytes(QStringLiteral(KIREVO_SOURCE_DIR "/tests/platform/archives/lh0_dirs_bug.lzh")),
       {{QStringLiteral("00_File.txt"), "File01"}, {QStringLiteral("File01.txt"), "File01"}}},
      {"level 1, a stored file of no name in a folder",
       before + Level1("", emptyDir, "") + after,
       {{QStringLiteral("first.txt"), first}}},
      {"level 1, a file of no name with data",
       before + Level1("", mainDir, lost) + after,
       {{QStringLiteral("first.txt"), first}}},
      {"level 1, a file of no name, nor folder, as its first header",
       Level1("", QByteArray(), "") + after,
       {}},
      {"level 0, a file of no name",
       Level0("first.txt", first) + Level0("", lost) + after,
       {{QStringLiteral("first.txt"), first}}},
      {"level 2, an empty file name header",
       lha::EncodeEntry(Entry("first.txt", first)) + lha::EncodeEntry(noName) + after,
       {{QStringLiteral("first.txt"), first}}},
      {"level 2, a folder with neither name nor folder",
       before + WithMethod(Entry("", ""), "-lhd-") + after,
       {{QStringLiteral("first.txt"), first}}},
      {"a folder that names its folder: the reading goes on",
       before + WithMethod(folder, "-lhd-") + after,
       {{QStringLiteral("first.txt"), first}, {QStringLiteral("lost.txt"), lost}}},
      {"a folder alone", WithMethod(folder, "-lhd-") + '\0', {}},
  };
  for (const ReadCase &c : cases)
    ExpectReadAsLhasaReadsIt(c);
}

// A hostile or broken archive is refused whole: the target keeps exactly what
// it had, and nothing appears beside it.
TEST(LhaExtract, HostileArchivesLeaveNothingBehind) {
  auto link = Entry("link|/etc/passwd", "");
  link.os = 'U';
  link.extraHeaders = {{0x50, QByteArray("\xff\xa1", 2)}}; // mode 0120777: a symbolic link
  auto device = Entry("dev", "");
  device.os = 'U';
  device.extraHeaders = {{0x50, QByteArray("\xa4\x21", 2)}}; // mode 0020644: a device
  auto climbFolder = Entry("x.bmp", "x");
  climbFolder.dirName = QByteArray("..\xff..\xff", 6);
  auto badCrc = Entry("bad.tmo", Words(5000, 1));
  badCrc.dataCrcOverride = 0x1234;
  auto badCrcStored = Entry("bad0.tmo", "short data");
  badCrcStored.dataCrcOverride = 0x4321;
  auto badCrcMac = MacEntry("mac.txt", Words(3000, 3));
  badCrcMac.dataCrcOverride = 0x1111;
  // A header that breaks the chain, and an entry after it that a reader stopping there loses.
  const QByteArray brokenHeader = QByteArray("\x05\x00-lh5-", 7) + QByteArray(20, 'x');
  const QByteArray lost = lha::EncodeEntry(Entry("lost.tmo", "lost"));
  const QByteArray nameless = Level1("", QByteArray("empty\xff", 6), "");
  const auto Changed = [](QByteArray bytes, qsizetype at) {
    bytes[at] = char(bytes[at] ^ 0x55);
    return bytes;
  };

  const struct {
    const char *what;
    std::vector<lha::RawEntry> entries;
    QStringList refused;
    int code;
    QByteArray raw = {}; // entries written as other tools write them, after the others
  } cases[] = {
      {"parent climb", {Entry("../x.bmp", "x")}, {}, kLhaUnsafeEntry},
      {"backslash climb", {Entry("a\\..\\..\\x.bmp", "x")}, {}, kLhaUnsafeEntry},
      {"climbing folder part", {climbFolder}, {}, kLhaUnsafeEntry},
      {"control character", {Entry("a\x01z.bmp", "x")}, {}, kLhaUnsafeEntry},
      {"link", {link}, {}, kLhaUnsafeEntry},
      {"device", {device}, {}, kLhaUnsafeEntry},
      {"bad CRC, compressed", {badCrc}, {}, kLhaCrcError},
      {"bad CRC, stored", {badCrcStored}, {}, kLhaCrcError},
      {"refused name", {Entry("KAITOU.lzh", "x")}, {QStringLiteral("kaitou.lzh")}, kLhaUnsafeEntry},
      {"bad CRC before a MacBinary header's removal", {badCrcMac}, {}, kLhaCrcError},
      {"parent climb from the root at level 0",
       {},
       {},
       kLhaUnsafeEntry,
       Level0("\\..\\..\\x.bmp", "x")},
      {"control character before a file note",
       {},
       {},
       kLhaUnsafeEntry,
       Level0(Bytes("a\x01z.bmp\0note"), "x")},
      {"nothing but a file note", {}, {}, kLhaUnsafeEntry, Level0(Bytes("\0note"), "x")},
      {"chain broken after OS-9/68k's short header",
       {},
       {},
       kLhaNotArchive,
       Os9ShortLength(Entry("os9.tmo", "os9")) + brokenHeader + lost},
      {"chain broken after a MacBinary entry",
       {MacEntry("mac.txt", "mac")},
       {},
       kLhaNotArchive,
       brokenHeader + lost},
      {"OS-9/68k's header cut short",
       {},
       {},
       kLhaNotArchive,
       Os9ShortLength(Entry("os9.tmo", "os9")).left(30)},
      // A header of no name ends the archive only when it is whole.
      {"a header of no name with a wrong checksum",
       {},
       {},
       kLhaNotArchive,
       Changed(nameless, 1) + lost},
      {"a header of no name with a wrong header CRC",
       {},
       {},
       kLhaNotArchive,
       Changed(nameless, nameless.size() - 4) + lost},
      {"a level-2 header of no name with a wrong header CRC",
       {},
       {},
       kLhaNotArchive,
       Changed(lha::EncodeEntry(Entry("", "x")), 27) + lost},
      {"a header of no name cut short", {}, {}, kLhaNotArchive, nameless.left(24)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const QString dir = testsupport::ScratchDir(QStringLiteral("lha_hostile"));
    const QString target = dir + QStringLiteral("/temp");
    QDir().mkpath(target);
    WriteBytes(target + QStringLiteral("/keep.ttx"), "kept");
    std::vector<lha::RawEntry> entries = {Entry("good.tmo", Words(2000, 2))};
    entries.insert(entries.end(), c.entries.begin(), c.entries.end());
    QByteArray bytes = Archive(entries);
    bytes.insert(bytes.size() - 1, c.raw);
    WriteBytes(dir + QStringLiteral("/h.lzh"), bytes);

    const LhaStatus s = LhaExtract(dir + QStringLiteral("/h.lzh"), target, c.refused);
    EXPECT_EQ(s.code, c.code) << s.message.toStdString();
    EXPECT_FALSE(s.message.isEmpty());
    EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("keep.ttx")});
    EXPECT_EQ(ReadBytes(target + QStringLiteral("/keep.ttx")), "kept");
    EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("h.lzh"), QStringLiteral("temp")}));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/abs.bmp")));
  }
}

TEST(LhaExtract, RefusesTooManyEntriesAndTooManyBytes) {
  const QString dir = testsupport::ScratchDir(QStringLiteral("lha_limits"));
  std::vector<lha::RawEntry> many;
  for (int i = 0; i <= kLhaMaxEntries; ++i)
    many.push_back(Entry("f" + QByteArray::number(i), ""));
  WriteBytes(dir + QStringLiteral("/many.lzh"), Archive(many));
  // An entry that claims more than the limit: the size field of a packed entry
  // is raised.
  QByteArray big = lha::EncodeEntry(Entry("big.bmp", Words(5000, 4)));
  const quint32 huge = quint32(kLhaMaxTotalBytes + 1);
  for (int k = 0; k < 4; ++k)
    big[11 + k] = char((huge >> (8 * k)) & 0xFF);
  // The header CRC (after the first extended header's size and type) must match
  // again.
  const int headerSize = uint8_t(big[0]) | (uint8_t(big[1]) << 8);
  big[27] = big[28] = 0;
  const uint16_t headerCrc = LhaCrc16(big.constData(), headerSize);
  big[27] = char(headerCrc & 0xFF);
  big[28] = char(headerCrc >> 8);
  WriteBytes(dir + QStringLiteral("/big.lzh"), big + '\0');
  QDir().mkpath(dir + QStringLiteral("/out"));
  for (const char *name : {"/many.lzh", "/big.lzh"}) {
    const LhaStatus s = LhaExtract(dir + QLatin1String(name), dir + QStringLiteral("/out"));
    EXPECT_EQ(s.code, kLhaTooLarge) << name << s.message.toStdString();
    EXPECT_TRUE(QDir(dir + QStringLiteral("/out"))
                    .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
  }
  // 4,096 entries are still fine.
  many.pop_back();
  WriteBytes(dir + QStringLiteral("/ok.lzh"), Archive(many));
  const LhaStatus s = LhaExtract(dir + QStringLiteral("/ok.lzh"), dir + QStringLiteral("/out"));
  EXPECT_TRUE(s.ok()) << s.message.toStdString();
}

TEST(LhaExtract, AcceptsBytesAfterTheEndMark) {
  const QString dir = testsupport::ScratchDir(QStringLiteral("lha_tail"));
  WriteBytes(dir + QStringLiteral("/t.lzh"),
             Archive({Entry("a.tmo", "a")}) + QByteArray(64, '\x1a'));
  QDir().mkpath(dir + QStringLiteral("/out"));
  EXPECT_TRUE(LhaExtract(dir + QStringLiteral("/t.lzh"), dir + QStringLiteral("/out")).ok());
  EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/out/a.tmo")));
}

TEST(LhaExtract, RefusesWhatIsNoArchive) {
  const QString dir = testsupport::ScratchDir(QStringLiteral("lha_broken"));
  const QByteArray good = Archive({Entry("a.tmo", Words(4000, 1)), Entry("b.tmo", "b")});
  const struct {
    const char *name;
    QByteArray bytes;
  } cases[] = {
      {"text.lzh", "this is no archive at all"},
      {"cut.lzh", good.left(good.size() / 2)},
      {"missing.lzh", QByteArray()},
      // The second header's size is broken: the first entry alone must not pass for the archive.
      {"header.lzh", good.left(lha::EncodeEntry(Entry("a.tmo", Words(4000, 1))).size()) +
                         QByteArray("\x05\x00-lh5-", 7) + good.mid(good.size() - 30)},
  };
  QDir().mkpath(dir + QStringLiteral("/out"));
  for (const auto &c : cases) {
    if (!c.bytes.isNull())
      WriteBytes(dir + QLatin1Char('/') + QLatin1String(c.name), c.bytes);
    EXPECT_FALSE(
        LhaExtract(dir + QLatin1Char('/') + QLatin1String(c.name), dir + QStringLiteral("/out"))
            .ok())
        << c.name;
    EXPECT_TRUE(QDir(dir + QStringLiteral("/out"))
                    .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
  }
}

// An archive named by a link that names no file is missing, as an archive of no such name is,
// even beside an archive whose name differs from the link's in case only: the read never takes
// that other archive, and says what it says of a missing one.
TEST(LhaList, ALinkThatNamesNoFileIsAMissingArchive) {
  const QString dir = testsupport::ScratchDir(QStringLiteral("lha_dangling"));
  WriteBytes(dir + QStringLiteral("/Robo.lzh"), Archive({Entry("a.tmo", "a")}));
  ASSERT_TRUE(QFile::link(QStringLiteral("gone.lzh"), dir + QStringLiteral("/robo.lzh")));
  for (const char *name : {"missing.lzh", "robo.lzh"}) {
    SCOPED_TRACE(name);
    const QString archive = dir + QLatin1Char('/') + QLatin1String(name);
    std::vector<LhaEntry> entries;
    const LhaStatus listed = LhaList(archive, entries);
    EXPECT_EQ(listed.code, kLhaBadPath);
    EXPECT_EQ(listed.message, QStringLiteral("書庫がありません: ") + archive);
    EXPECT_TRUE(entries.empty());
  }
}
