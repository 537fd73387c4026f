/*
 * Keeps pattern entries as the raw lines of a Shift JIS file, one per slot, and serves them page
 * by page to the pattern window. LoadPatternList files each line under its leading number without
 * looking for its picture. ParsePatternEntry does that on demand: it splits one slot into the
 * shared PatternFields, which the next call overwrites, and empties the slot when the picture is
 * found nowhere. Opening a list therefore sets PatternListFolder and clears MissingPatternFlag
 * first, then loads, then parses pages, and reads the flag last.
 */
#include "patterns/pattern_list.h"

#include <QFile>
#include <cmath>
#include <limits>

#include "core/message_catalogue.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "core/temp_folder.h"
#include "patterns/pattern_windows.h"
#include "patterns/texwin.h"
#include "patterns/ttest.h"
#include "platform/basic.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/picture.h"
#include "platform/sjis.h"
#include "platform/whole_file.h"
#include "ui/file_names.h"
#include "ui/guide_line.h"
#include "ui/messages.h"

CheckedArray<QString, kPatternFieldCount> PatternFields;
int16_t MissingPatternFlag = 0;
CheckedArray<int16_t, kMarkedFaceCount> MarkedFaces;
QImage PatternPageThumbs[kThumbsPerPage];
QString PatternPageInfo;
QString PatternPageNames[kThumbsPerPage];
int16_t SelectedThumb = 0;
bool PatternThumbsDue = false;

namespace {

constexpr int kOpenGivenPath = 99;
// Only this many characters of a line are looked at for its comma and its fields.
constexpr int kScannedChars = 255;

// The two hidden mode codes, typed as the base name of a list that does not exist.
const QString kDebugModeCode = QStringLiteral("!Debug804");
const QString kLayoutModeCode = QStringLiteral("!compact");

const QString kUnregistered = QStringLiteral("（未登録）");

// Character i (1-based) of s, or the empty character past its end.
QChar At(const QString &s, int i) { return i >= 1 && i <= s.size() ? s[i - 1] : QChar(); }

bool PictureExists(const QString &path) { return platform::FileExists(path); }

// The line's entry number as the reader sees it: Val of its characters up to its first comma.
std::optional<int> ToSlotNumber(double v) {
  // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  const double r = std::nearbyint(v);
  // The range test is negated so that a NaN, which fails both comparisons, is refused too.
  if (!(r >= std::numeric_limits<int16_t>::min() && r <= std::numeric_limits<int16_t>::max()))
    return std::nullopt;
  return static_cast<int>(r);
}

void EmptyList() {
  for (int s = 0; s < kPatternEntries; ++s)
    PatternList[s].clear();
}

// The lines of a list file: ended by CR or CR LF; a lone LF stays inside its line.
QList<QByteArray> SplitListLines(const QByteArray &bytes) {
  QList<QByteArray> lines;
  QByteArray line;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r') {
      lines << line;
      line.clear();
      // Without this skip the LF of a CR LF pair would become the first character of the next
      // line, before its number.
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
        ++i;
    } else {
      line += c;
    }
  }
  if (!line.isEmpty())
    lines << line;
  return lines;
}

template <class T> void HideIfLoaded() {
  auto &holder = platform::Holder<T>();
  if (holder.IsLoaded())
    holder.Peek()->Hide();
}

// Opens every page once, so each slot is parsed and a missing picture empties its slot.
void ValidateWholeList() {
  // PatternPage is left at the last page, so the caller must set the page it wants afterwards.
  for (int page = 0; page <= kLastPatternPage; ++page) {
    PatternPage = static_cast<int16_t>(page);
    ShowPatternPage();
  }
}

} // namespace

QString PathBaseName(const QString &path) {
  const QString leaf = path.mid(platform::LastSeparator(path) + 1);
  // Only the last dot counts, and not at position 0: "a.b.ttx" gives "a.b", ".ttx" stays whole.
  const qsizetype dot = leaf.lastIndexOf(QLatin1Char('.'));
  return dot > 0 ? leaf.left(dot) : leaf;
}

QString NewPatternEntryName() { return QStringLiteral("新規登録"); }

std::optional<int> PatternLineNumber(const QString &line) {
  // Whichever mark comes first decides: "12,cat.bmp" meets its comma at i = 3 and gives 12, while
  // "//12,cat.bmp" stops at i = 1 and gives nothing.
  for (int i = 1; i <= kScannedChars; ++i) {
    const QChar c = At(line, i);
    if (c == QLatin1Char(','))
      return ToSlotNumber(platform::Val(line.left(i)));
    const QChar n = At(line, i + 1);
    if ((c == QLatin1Char('/') && (n == QLatin1Char('/') || n == QLatin1Char('*'))) ||
        c == QLatin1Char('\''))
      return std::nullopt;
  }
  return std::nullopt;
}

// Positions are 1-based: b is where the open field starts, j the character under test. In
// "5,cat.bmp,Cat" the commas at 2 and 10 close "5" and "cat.bmp", and j = 14, one past the end,
// closes "Cat". A "//" returns with the open field unstored, so "5,cat.bmp,Cat//x" leaves field 2
// empty.
void SplitPatternEntry(const QString &s, QString fields[kPatternFieldCount]) {
  for (int f = 0; f < kPatternFieldCount; ++f)
    fields[f].clear();
  if (s.isEmpty())
    return;
  int b = 1, field = 0;
  for (int j = 1; j <= kScannedChars; ++j) {
    if (At(s, j) == QLatin1Char('/') && At(s, j + 1) == QLatin1Char('/'))
      return;
    const bool past = j > s.size();
    if (past || s[j - 1] == QLatin1Char(',')) {
      if (field < kPatternFieldCount)
        fields[field] = s.mid(b - 1, j - b);
      ++field;
      b = j + 1;
    }
    if (past)
      return;
  }
}

bool IsAbsolutePicturePath(const QString &picture) {
  if (picture.isEmpty())
    return false;
  if (picture[0] == QLatin1Char('/') || picture[0] == QLatin1Char('\\'))
    return true;
  return picture.size() >= 2 && picture[1] == QLatin1Char(':') && picture[0].isLetter();
}

QString AbsolutePictureFile(const QString &picture) {
  if (!picture.startsWith(QLatin1Char('\\')))
    return picture;
  QString file = picture;
  return file.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString JoinPatternPath(const QString &folder, const QString &name) {
  QString f = folder;
  while (f.endsWith(QLatin1Char('/')))
    f.chop(1);
  qsizetype start = 0;
  while (start < name.size() && name[start] == QLatin1Char('/'))
    ++start;
  return f + QLatin1Char('/') + name.mid(start);
}

QString PatternFolder() { return JoinPatternPath(AppPath, QStringLiteral("moyou/")); }

bool LoadPatternList() {
  EmptyList();
  QFile file(platform::RealPath(PatternListPath));
  if (!file.open(QIODevice::ReadOnly))
    return false;
  const QByteArray bytes = file.readAll();
  for (const QByteArray &raw : SplitListLines(bytes)) {
    const QString line = platform::FromSjis(raw);
    const std::optional<int> number = PatternLineNumber(line);
    // The line is kept whole, number included, so saving can write it out again. When two lines
    // name the same slot, the later one wins.
    if (number && *number >= 0 && *number < kPatternEntries)
      PatternList[*number] = line;
  }
  return true;
}

// Tries up to three places: the path the entry names, a .bmp of the same base name in the list's
// folder, then one in the pattern folder. PatternFields[1] holds the candidate being tried, so on
// a return of 0 it is the path that was found. The slot's text changes only when the search fails.
int16_t ParsePatternEntry(int16_t &slot) {
  for (int f = 0; f < kPatternFieldCount; ++f)
    PatternFields[f].clear();
  if (slot < 0 || slot >= kPatternEntries)
    return -1;
  QString fields[kPatternFieldCount];
  SplitPatternEntry(PatternList[slot], fields);
  for (int f = 0; f < kPatternFieldCount; ++f)
    PatternFields[f] = fields[f];
  // An empty slot ends here too, without raising MissingPatternFlag, since no picture was named.
  if (PatternFields[1].isEmpty())
    return -1;

  auto missing = [&]() -> int16_t {
    PatternList[slot].clear();
    MissingPatternFlag = 1;
    return -1;
  };
  // A relative picture is the list's own name below the pattern folder, with either separator.
  PatternFields[1] = IsAbsolutePicturePath(PatternFields[1])
                         ? AbsolutePictureFile(PatternFields[1])
                         : platform::JoinPath(PatternFolder(), PatternFields[1]);
  if (PictureExists(PatternFields[1]))
    return 0;
  // With no list folder, as after ResetPatternListToSystem, the path the entry names is the only
  // one tried.
  if (PatternListFolder.isEmpty())
    return missing();

  // The picture moved with the list: a bitmap of the same base name in the list's own folder,
  // then in the installation's pattern folder.
  const QString base = PathBaseName(PatternFields[1]);
  const QString bmp = base + QStringLiteral(".bmp");
  PatternFields[1] = JoinPatternPath(PatternListFolder, bmp);
  if (PictureExists(PatternFields[1])) {
    if (PatternEntryCheck != 0)
      platform::CopyFile(PatternFields[1], JoinPatternPath(TempFolder, bmp));
    return 0;
  }
  PatternFields[1] = JoinPatternPath(PatternFolder(), bmp);
  if (PictureExists(PatternFields[1]))
    return 0;
  PatternFields[1].clear();
  return missing();
}

void AddPatternEntry() {
  // Fields "12" and "a.bmp" fill slot 12 with "12,a.bmp," and the default name; a number outside
  // the list stores nothing.
  const std::optional<int> slot = ToSlotNumber(platform::Val(PatternFields[0]));
  if (slot && *slot >= 0 && *slot < kPatternEntries)
    PatternList[*slot] = PatternFields[0] + QLatin1Char(',') + PatternFields[1] + QLatin1Char(',') +
                         NewPatternEntryName();
  PatternPageInfo = NewPatternEntryName();
}

bool SavePatternList() {
  QByteArray bytes;
  // Slots that ParsePatternEntry emptied for a missing picture are skipped as well, so those
  // entries are absent from the saved file.
  for (int s = 0; s < kPatternEntries; ++s)
    if (!PatternList[s].isEmpty())
      bytes += platform::ToSjis(PatternList[s]) + "\r\n";
  if (!platform::WriteFileWhole(PatternListPath + QStringLiteral(".ttx"), bytes))
    return false;
  ShowGuide(kGuidePatternListSaved);
  return true;
}

void OpenPatternList(int16_t mode, QString &path) {
  if (JobRunning == 1)
    return;
  if (mode != kOpenGivenPath) {
    ShowGuide(kGuideChoosePatternList);
    path = platform::ShowOpenDialog(QStringLiteral("もようリストをひらく"),
                                    QStringLiteral("もようリストファイル (*.ttx)|*.ttx|"),
                                    platform::WorkingFolder());
    if (path.isEmpty()) {
      ShowGuide(kGuideCancelled);
      return;
    }
  }
  const int r = CheckFileExists(path);
  if (r == -2)
    return;
  if (r == -1) {
    const QString base = PathBaseName(path); // typed with or without ".ttx"
    if (base == kDebugModeCode) {
      DebugDisplay = 1;
    } else if (base == kLayoutModeCode) {
      StrictPaperLayout = 1;
      ShowGuide(kGuideClear);
    }
    return;
  }
  if (r != 0) {
    ShowGuide(kGuideCancelled);
    return;
  }
  PatternListPath = path;
  // The list's folder with its separator; missing pictures are looked for there.
  const qsizetype sep = platform::LastSeparator(path);
  // "lists/a.ttx" gives "lists/". A bare file name takes the working folder, so the folder is
  // never empty here and ParsePatternEntry can search it.
  PatternListFolder = sep >= 0 ? path.left(sep + 1) : platform::WorkingFolder() + QLatin1Char('/');
  // Cleared before the pages are parsed, so the test below reports only this list's pictures.
  MissingPatternFlag = 0;
  if (!LoadPatternList()) {
    ShowGuide(kGuideCancelled);
    return;
  }
  ValidateWholeList();
  if (MissingPatternFlag != 0)
    ShowMessage(kMsgPatternMissing);
  MissingPatternFlag = 0;
  ShowGuide(kGuideListRead);
  PatternPage = 0;
}

void ResetPatternListToSystem() {
  if (JobRunning == 1)
    return;
  HideIfLoaded<TexWin>();
  HideIfLoaded<ttest>();
  // The old entries go before the system file is checked, so a failed check leaves an empty list.
  EmptyList();
  PatternListChanged = 0;
  const int r = CheckFileExists(JoinPatternPath(PatternFolder(), QStringLiteral("system.ttx")));
  if (r == -2)
    return;
  if (r != 0) {
    ShowMessage(kMsgInstallProperly);
    return;
  }
  MissingPatternFlag = 0;
  PatternListFolder.clear();
  // The system list under its real spelling, which the file system may tell apart.
  PatternListPath = SystemPatternListPath(AppPath);
  LoadPatternList();
  PatternPage = 0;
  // Only page 0 is parsed here, so the message below covers its ten slots; other pages are checked
  // when shown.
  ShowPatternPage();
  if (MissingPatternFlag != 0)
    ShowMessage(kMsgPatternMissing);
  MissingPatternFlag = 0;
  ShowGuide(kGuideClear);
}

void ShowPatternPage() {
  // Reading the pictures of a page nobody sees waits until the window is shown.
  PatternThumbsDue = !PatternWindowShown();
  // An out-of-range page falls back to page 0; page 3 covers slots 30 to 39.
  const int page = PatternPage >= 0 && PatternPage <= kLastPatternPage ? PatternPage : 0;
  for (int i = 0; i < kThumbsPerPage; ++i) {
    int16_t slot = static_cast<int16_t>(page * kThumbsPerPage + i);
    const int16_t r = ParsePatternEntry(slot);
    PatternPageNames[i] = r != 0 ? kUnregistered : PatternFields[2];
    if (PatternThumbsDue || PatternFields[1].isEmpty() || r != 0 ||
        !PictureExists(PatternFields[1]))
      PatternPageThumbs[i] = QImage();
    else
      PatternPageThumbs[i] = platform::LoadPicture(platform::RealPath(PatternFields[1]));
  }
  const int thumb = SelectedThumb >= 0 && SelectedThumb < kThumbsPerPage ? SelectedThumb : 0;
  // The selected slot is parsed last, so PatternFields ends up holding its entry and not the tenth
  // thumbnail's.
  int16_t slot = static_cast<int16_t>(page * kThumbsPerPage + thumb);
  PatternPageInfo = ParsePatternEntry(slot) != 0 ? kUnregistered : PatternFields[2];
  TheTexWin().ShowThumbnails();
}
