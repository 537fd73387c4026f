// Pattern list files: which lines count, how an entry splits into fields, where its picture is
// found, reading and writing lists, opening one and the hidden mode codes.
#include "app/form1_commands.h"
#include "core/message_catalogue.h"
#include "core/settings.h"
#include "pattern_fixture.h"
#include "platform/dialogs.h"
#include "support/disk_limit.h"
#include "ui/guide_line.h"

using namespace pattest;

namespace {

// A line counts when a comma lies within its first 255 characters, no comment mark stands before
// that comma, and the number before it fits 16 bits. With 253 blanks the "1" is character 254 and
// the comma 255, so the line gives 1. With 255 blanks the comma is character 257 and the line is
// passed over.
TEST(PatternLines, WhichLinesCountAndTheirSlot) {
  const struct {
    const char *name;
    QString line;
    int slot; // -1: the line does not count
  } cases[] = {
      {"plain entry", QStringLiteral("12,leaf.bmp,葉っぱ"), 12},
      {"blanks around the number", QStringLiteral("  7 ,my leaf.bmp,x"), 7},
      {"blanks inside the number", QStringLiteral("1 2,a.bmp"), 12},
      {"comment with slashes", QStringLiteral("//3,a.bmp"), -1},
      {"comment with a quote", QStringLiteral("'3,a.bmp"), -1},
      {"block comment before the comma", QStringLiteral("3/*x*/,a.bmp"), -1},
      {"slashes after the comma count", QStringLiteral("3,a.bmp,name//note"), 3},
      {"no comma", QStringLiteral("3 a.bmp"), -1},
      {"half rounds to even, down", QStringLiteral("2.5,a.bmp"), 2},
      {"half rounds to even, up", QStringLiteral("3.5,a.bmp"), 4},
      {"hexadecimal", QStringLiteral("&H1F,a.bmp"), 31},
      {"octal", QStringLiteral("&O17,a.bmp"), 15},
      {"exponent", QStringLiteral("1E2,a.bmp"), 100},
      {"no number reads as 0", QStringLiteral("x,a.bmp"), 0},
      {"too large for 16 bits", QStringLiteral("70000,a.bmp"), -1},
      {"comma past the 255th character", QString(255, QLatin1Char(' ')) + QStringLiteral("1,a"),
       -1},
      {"comma at the 255th character", QString(253, QLatin1Char(' ')) + QStringLiteral("1,a"), 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<int> n = PatternLineNumber(c.line);
    // A missing value is folded into -1 here, so this table cannot tell it from a line that really
    // says -1. That number is checked on its own below.
    EXPECT_EQ(n.has_value() ? *n : -1, c.slot);
  }
  // Numbers outside 0..510 count as lines but are not stored: the reader checks the range.
  EXPECT_EQ(PatternLineNumber(QStringLiteral("600,a.bmp")).value_or(-9), 600);
  // The fallback is -9, a value no line here gives, so -1 can only come from the line itself.
  EXPECT_EQ(PatternLineNumber(QStringLiteral("-1,a.bmp")).value_or(-9), -1);
}

// The 255-character limit drops the field that runs past it, not the whole entry. "0,a," is 4
// characters, so 250 more end at 254 and the last field stays, while 260 more end at 264 and only
// "0" and "a" remain.
TEST(PatternLines, EntriesSplitIntoFields) {
  const struct {
    const char *name;
    QString entry;
    std::vector<QString> fields; // fields 0.. as split; the rest empty
  } cases[] = {
      {"number, picture, name",
       QStringLiteral("12,leaf.bmp,葉"),
       {QStringLiteral("12"), QStringLiteral("leaf.bmp"), QStringLiteral("葉")}},
      {"slashes drop the name",
       QStringLiteral("1,a.bmp,name//x"),
       {QStringLiteral("1"), QStringLiteral("a.bmp")}},
      {"slashes right after the picture drop it",
       QStringLiteral("1,a.bmp//x"),
       {QStringLiteral("1")}},
      {"blanks are kept",
       QStringLiteral(" 7 , my.bmp ,n"),
       {QStringLiteral(" 7 "), QStringLiteral(" my.bmp "), QStringLiteral("n")}},
      {"only eight fields are kept",
       QStringLiteral("0,a,b,c,d,e,f,g,h,i"),
       {QStringLiteral("0"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
        QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("g")}},
      {"a long line keeps what ends within 255 characters",
       QStringLiteral("0,a,") + QString(260, QLatin1Char('x')),
       {QStringLiteral("0"), QStringLiteral("a")}},
      {"a line just short of 255 keeps its last field",
       QStringLiteral("0,a,") + QString(250, QLatin1Char('x')),
       {QStringLiteral("0"), QStringLiteral("a"), QString(250, QLatin1Char('x'))}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh array for each case keeps fields of the case before from passing as this one's.
    QString fields[kPatternFieldCount];
    SplitPatternEntry(c.entry, fields);
    // The loop runs over the whole array, not just the expected fields, so text left in a later
    // field fails too. An untouched QString equals an empty one, so either form passes.
    for (int f = 0; f < kPatternFieldCount; ++f)
      EXPECT_EQ(fields[f], f < static_cast<int>(c.fields.size()) ? c.fields[f] : QString())
          << "field " << f;
  }
}

TEST(PatternLines, AbsolutePicturePaths) {
  const struct {
    const char *picture;
    bool absolute;
  } cases[] = {{"C:\\pics\\wood.bmp", true}, {"d:x.bmp", true},   {"\\pics\\a.bmp", true},
               {"/home/u/a.bmp", true},      {"wood.bmp", false}, {"sub\\a.bmp", false},
               {"1:a.bmp", false},           {"", false}};
  // A drive needs a letter: "d:x.bmp" is absolute even without a separator after the colon, while
  // "1:a.bmp" is an ordinary name.
  for (const auto &c : cases)
    EXPECT_EQ(IsAbsolutePicturePath(QString::fromUtf8(c.picture)), c.absolute) << c.picture;
  // The two joins must give the same path: two separators at the seam become one, and a missing
  // one is put in.
  EXPECT_EQ(JoinPatternPath(QStringLiteral("/a/b/"), QStringLiteral("/c.bmp")),
            QStringLiteral("/a/b/c.bmp"));
  EXPECT_EQ(JoinPatternPath(QStringLiteral("/a/b"), QStringLiteral("c.bmp")),
            QStringLiteral("/a/b/c.bmp"));
}

// It adds nothing to PatternTest. The shared fixture supplies the folders, and the derived class
// gives these tests a suite name of their own.
class PatternEntries : public PatternTest {};

// The path as listed is tried first, a relative one inside the pattern folder. For a user's list,
// the bare name with a .bmp extension is then looked for beside the list and last in the pattern
// folder. So "/far/sys.gif" fails as written, sys.bmp is not in the user's folder, and the one in
// the pattern folder is taken.
TEST_F(PatternEntries, PicturesAreFoundInTheirThreePlaces) {
  Pic(Moyou(QStringLiteral("sys.bmp")));
  // This name exists in both folders, so the path that comes back shows which folder was searched
  // first.
  Pic(Moyou(QStringLiteral("both.bmp")));
  Pic(user + QStringLiteral("both.bmp"));
  Pic(user + QStringLiteral("own.bmp"));
  Pic(user + QStringLiteral("abs.bmp"));
  QDir().mkpath(Moyou(QStringLiteral("sub")));
  Pic(Moyou(QStringLiteral("sub/deep.bmp")));
  // Where a backslash is an ordinary character in file names, this is one folder called "my\pics",
  // not "pics" inside "my". A parser that turned every backslash into a separator would miss the
  // picture in it.
  QDir().mkpath(root + QStringLiteral("/my\\pics"));
  Pic(root + QStringLiteral("/my\\pics/mine.bmp"));
  Pic(user + QStringLiteral("my\\own.bmp"));
  QDir().mkpath(root + QStringLiteral("/win"));
  Pic(root + QStringLiteral("/win/far.bmp"));
  const struct {
    const char *name;
    QString entry;
    bool userList; // the list was opened from the user's folder
    int result;
    QString picture; // field 1 afterwards
    bool kept;       // the slot still holds its entry
  } cases[] = {
      {"relative to the pattern folder", QStringLiteral("3,sys.bmp,x"), false, 0,
       Moyou(QStringLiteral("sys.bmp")), true},
      {"absolute path", QStringLiteral("3,") + user + QStringLiteral("abs.bmp,x"), false, 0,
       user + QStringLiteral("abs.bmp"), true},
      {"missing with the system list", QStringLiteral("3,gone.jpg,x"), false, -1,
       Moyou(QStringLiteral("gone.jpg")), false},
      {"a JPEG moved as a BMP beside the list", QStringLiteral("3,C:\\old\\own.jpg,x"), true, 0,
       user + QStringLiteral("own.bmp"), true},
      {"the list's folder before the pattern folder", QStringLiteral("3,both.png"), true, 0,
       user + QStringLiteral("both.bmp"), true},
      {"then the pattern folder", QStringLiteral("3,/far/sys.gif"), true, 0,
       Moyou(QStringLiteral("sys.bmp")), true},
      {"a name without extension is its own base", QStringLiteral("3,/far/sys"), true, 0,
       Moyou(QStringLiteral("sys.bmp")), true},
      {"a relative name with either separator", QStringLiteral("3,sub\\deep.bmp,x"), false, 0,
       Moyou(QStringLiteral("sub/deep.bmp")), true},
      {"an absolute path keeps the backslash of its folder's name",
       QStringLiteral("3,") + root + QStringLiteral("/my\\pics/mine.bmp,x"), false, 0,
       root + QStringLiteral("/my\\pics/mine.bmp"), true},
      {"and of its picture's name beside the list", QStringLiteral("3,/far/my\\own.jpg"), true, 0,
       user + QStringLiteral("my\\own.bmp"), true},
      {"an absolute path of the Windows form separates its folders with every backslash",
       QStringLiteral("3,") + QString(root).replace(QLatin1Char('/'), QLatin1Char('\\')) +
           QStringLiteral("\\win\\far.bmp,n"),
       false, 0, root + QStringLiteral("/win/far.bmp"), true},
      {"found nowhere", QStringLiteral("3,none.bmp,x"), true, -1, QString(), false},
      {"no picture field stays in the list", QStringLiteral("3"), true, -1, QString(), true},
      {"an empty picture field too", QStringLiteral("3,,name"), true, -1, QString(), true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The slot is filled again for each case because a failed lookup empties it.
    PatternList[3] = c.entry;
    PatternListFolder = c.userList ? user : QString();
    MissingPatternFlag = 0;
    int16_t slot = 3;
    EXPECT_EQ(ParsePatternEntry(slot), c.result);
    EXPECT_EQ(PatternFields[1], c.picture);
    // A result of -1 does not by itself mean that the entry is gone. An entry with no picture to
    // look for also gives -1 but stays in the list and leaves the flag at 0. Only a named picture
    // that cannot be found empties the slot and raises the flag.
    EXPECT_EQ(PatternList[3], c.kept ? c.entry : QString());
    EXPECT_EQ(MissingPatternFlag, c.kept ? 0 : 1);
  }
  // Slots outside the list are never usable.
  for (int16_t bad : {int16_t(-1), int16_t(511), int16_t(30000)}) {
    // The values are the nearest ones outside 0..510 on either side, and one far beyond.
    int16_t slot = bad;
    EXPECT_EQ(ParsePatternEntry(slot), -1);
  }
}

TEST_F(PatternEntries, DroppedListsCopyTheirPicturesToTheTemporaryFolder) {
  Pic(user + QStringLiteral("own.bmp"));
  PatternListFolder = user;
  PatternList[4] = QStringLiteral("4,own.jpg");
  // With this set, parsing also copies the picture it finds. The copy bears the name of the found
  // file, own.bmp, not the own.jpg of the entry.
  PatternEntryCheck = 1;
  int16_t slot = 4;
  EXPECT_EQ(ParsePatternEntry(slot), 0);
  EXPECT_TRUE(QFile::exists(AppPath + QStringLiteral("/temp/own.bmp")));
}

TEST_F(PatternEntries, ListsReadAndWriteBackInSlotOrder) {
  // A carriage return ends a line, with or without a line feed after it, but a line feed alone
  // does not. So entry 2 ends at the bare return and "x no comma" is a line of its own that does
  // not count, while entry 7 keeps its line feed inside the picture field.
  const QByteArray file = platform::ToSjis(
      QStringLiteral("' a comment\r\n5,a.bmp,最初\r\n2,b.bmp,名前\rx no comma\r\n"
                     "5,c.bmp,あと\r\n600,d.bmp\r\n7,e\nf.bmp,LF inside\r\n//9,g.bmp\r\n"
                     "9,h.bmp,最後"));
  WriteFile(user + QStringLiteral("list.ttx"), file);
  PatternListPath = user + QStringLiteral("list.ttx");
  ASSERT_TRUE(LoadPatternList());
  EXPECT_EQ(PatternList[2], QStringLiteral("2,b.bmp,名前"));
  EXPECT_EQ(PatternList[5], QStringLiteral("5,c.bmp,あと")); // the later line wins
  EXPECT_EQ(PatternList[7], QStringLiteral("7,e\nf.bmp,LF inside"));
  EXPECT_EQ(PatternList[9], QStringLiteral("9,h.bmp,最後"));
  // Counting every used slot shows that the 600 line and the commented-out 9 were not stored
  // somewhere unexpected. Slots 2, 5, 7 and 9 remain.
  int used = 0;
  for (int s = 0; s < kPatternEntries; ++s)
    used += !PatternList[s].isEmpty();
  EXPECT_EQ(used, 4);

  // The path has no extension on purpose: saving adds .ttx, as the name read back below shows.
  PatternListPath = user + QStringLiteral("saved");
  ASSERT_TRUE(SavePatternList());
  EXPECT_EQ(ReadFile(user + QStringLiteral("saved.ttx")),
            platform::ToSjis(QStringLiteral("2,b.bmp,名前\r\n5,c.bmp,あと\r\n"
                                            "7,e\nf.bmp,LF inside\r\n9,h.bmp,最後\r\n")));
  // A missing file leaves an empty list.
  PatternListPath = user + QStringLiteral("none.ttx");
  // Failing is not the same as doing nothing here: slot 2 was still filled from the first load,
  // and the failed one must empty it.
  EXPECT_FALSE(LoadPatternList());
  EXPECT_TRUE(PatternList[2].isEmpty());
}

// The save command on a disk that fills or into a folder that is gone: the old list stays,
// the list still counts as changed, and the guide says the save stopped.
TEST_F(PatternEntries, AFailedSaveKeepsTheOldListAndSaysItStopped) {
  // About 4 KB: a list the toolkit's own save file would have kept in its buffer.
  for (int s = 0; s < 100; ++s)
    PatternList[s] = QStringLiteral("%1,picture%1.bmp,the pattern's name").arg(s);
  const QString target = root + QStringLiteral("/out/mine.ttx");
  GuideEnabled = 1;
  const testsupport::FailingWriter writer{
      "pattern list", target, 1000,
      [&] {
        // The action sets up its own dialogs, guide text and changed flag, so it can be run again
        // without answers or state left by an earlier run.
        platform::DialogSeam::Reset();
        SetGuideLabel(QString());
        // It is set before the save so that the check afterwards can see whether a failed save
        // wrongly cleared it.
        PatternListChanged = 1;
        platform::DialogSeam::ScriptText(target);
        platform::DialogSeam::ScriptReply(platform::kYes); // replace the old file
        SavePatternListCommand();
      },
      [] {
        EXPECT_EQ(PatternListChanged, 1);
        EXPECT_EQ(GuideLabel(), ComposeGuide(kGuideCancelled, QDateTime::currentDateTime()));
      }};
  testsupport::ExpectFailedWritesKeepTheOldFile(writer);
  // The guide setting is shared by the whole program, so it is put back for the tests that follow.
  GuideEnabled = 0;
}

// The text has to be decoded before anything looks for separators. Searching the raw bytes for a
// backslash would cut this name in the middle of its first character, and the picture would not be
// found.
TEST_F(PatternEntries, ATrailByteOfBackslashIsPartOfItsCharacter) {
  // "表" is 0x95 0x5C in Shift JIS: its trail byte is the code of "\".
  Pic(Moyou(QStringLiteral("表.bmp")));
  WriteFile(user + QStringLiteral("l.ttx"), platform::ToSjis(QStringLiteral("1,表.bmp,表\r\n")));
  PatternListPath = user + QStringLiteral("l.ttx");
  ASSERT_TRUE(LoadPatternList());
  int16_t slot = 1;
  EXPECT_EQ(ParsePatternEntry(slot), 0);
  EXPECT_EQ(PatternFields[2], QStringLiteral("表"));
}

TEST_F(PatternEntries, NewEntriesTakeTheDefaultName) {
  // The blank before the number does not disturb the choice of slot 71, and it stays in the stored
  // entry.
  PatternFields[0] = QStringLiteral(" 71");
  PatternFields[1] = AppPath + QStringLiteral("/temp/__textture1.bmp");
  AddPatternEntry();
  EXPECT_EQ(PatternList[71],
            QStringLiteral(" 71,") + AppPath + QStringLiteral("/temp/__textture1.bmp,新規登録"));
  EXPECT_EQ(PatternPageInfo, QStringLiteral("新規登録"));
}

TEST_F(PatternEntries, OpeningAListValidatesEveryEntry) {
  Pic(user + QStringLiteral("own.bmp"));
  WriteFile(user + QStringLiteral("mine.ttx"),
            platform::ToSjis(QStringLiteral("0,own.bmp,自分\r\n1,lost.bmp,なし\r\n")));
  // Mode 99 opens the path handed in without asking, while mode 0 further down goes through the
  // file dialog.
  int16_t mode = 99;
  QString path = user + QStringLiteral("mine.ttx");
  OpenPatternList(mode, path);
  EXPECT_EQ(PatternListPath, path);
  EXPECT_EQ(PatternListFolder, user);
  EXPECT_EQ(PatternList[0], QStringLiteral("0,own.bmp,自分"));
  // lost.bmp is neither beside the list nor in the pattern folder, so its entry is dropped while
  // entry 0 stays.
  EXPECT_TRUE(PatternList[1].isEmpty());
  // Dropping entry 1 raises this flag during parsing. By the end the loss has been told in one box
  // and the flag is down again, so it cannot be reported twice.
  EXPECT_EQ(MissingPatternFlag, 0);
  EXPECT_EQ(PatternPage, 0);
  ASSERT_EQ(platform::DialogSeam::Shown().size(), 1u); // message 304's box
  EXPECT_EQ(platform::DialogSeam::Shown()[0].kind, QStringLiteral("msgbox"));

  // Through the dialog: a cancelled dialog leaves the list as it is.
  platform::DialogSeam::Reset();
  // An empty answer stands for a cancelled file dialog.
  platform::DialogSeam::ScriptText(QString());
  mode = 0;
  OpenPatternList(mode, path);
  EXPECT_EQ(PatternList[0], QStringLiteral("0,own.bmp,自分"));
  // An unchanged list alone would also fit a dialog that never opened. The prompt of the last box
  // proves that it did.
  EXPECT_EQ(platform::DialogSeam::Shown().back().prompt, QStringLiteral("もようリストをひらく"));
}

// The codes work with or without the extension where both are tried, and case matters: "!COMPACT"
// sets nothing. None of these files exists, yet the current list stays. LoadPatternList empties
// the list when its file is missing, so a missing path has to be noticed before it is called.
TEST_F(PatternEntries, HiddenModeCodesAreTypedAsMissingLists) {
  const struct {
    const char *name;
    int16_t debug, strict;
  } cases[] = {{"!Debug804.ttx", 1, 0},
               {"!Debug804", 1, 0},
               {"!compact.ttx", 0, 1},
               {"!COMPACT.ttx", 0, 0},
               {"other.ttx", 0, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Both modes are cleared for each case, or one switched on by an earlier code would still show
    // in the next.
    DebugDisplay = 0;
    StrictPaperLayout = 0;
    PatternList[0] = QStringLiteral("0,a.bmp");
    int16_t mode = 99;
    QString path = user + QString::fromUtf8(c.name);
    OpenPatternList(mode, path);
    EXPECT_EQ(DebugDisplay, c.debug);
    EXPECT_EQ(StrictPaperLayout, c.strict);
    EXPECT_EQ(PatternList[0], QStringLiteral("0,a.bmp")); // no list changes
  }
  // These are program-wide modes, so they must not stay on for later tests.
  DebugDisplay = 0;
  StrictPaperLayout = 0;
}

TEST_F(PatternEntries, ResetGoesBackToTheSystemList) {
  Pic(Moyou(QStringLiteral("sys.bmp")));
  WriteFile(Moyou(QStringLiteral("system.ttx")),
            platform::ToSjis(QStringLiteral("0,sys.bmp,石\r\n1,gone.bmp,x\r\n")));
  // An entry and a folder from a user's list are in place first. Both must be gone afterwards, or
  // old entries would mix with the system list and its pictures would be looked for in the user's
  // folder.
  PatternList[40] = QStringLiteral("40,user.bmp");
  PatternListFolder = user;
  ResetPatternListToSystem();
  EXPECT_EQ(PatternList[0], QStringLiteral("0,sys.bmp,石"));
  // The system list is checked like any other: gone.bmp does not exist, so its entry goes, and
  // that accounts for the one message below.
  EXPECT_TRUE(PatternList[1].isEmpty());
  EXPECT_TRUE(PatternList[40].isEmpty());
  EXPECT_TRUE(PatternListFolder.isEmpty());
  // The pattern window is hidden: its page's pictures are read when it is next shown.
  EXPECT_TRUE(PatternThumbsDue);
  EXPECT_TRUE(PatternPageThumbs[0].isNull());
  ASSERT_EQ(platform::DialogSeam::Shown().size(), 1u); // message 304

  // Without the system list: message 4001 and an empty list.
  platform::DialogSeam::Reset();
  QFile::remove(Moyou(QStringLiteral("system.ttx")));
  ResetPatternListToSystem();
  // Slot 0 was filled by the first reset, so finding it empty shows that the failed one cleared
  // the list rather than leaving the earlier one standing.
  EXPECT_TRUE(PatternList[0].isEmpty());
  // The count is asserted before the first box is read, since reading from an empty list would be
  // undefined.
  ASSERT_EQ(platform::DialogSeam::Shown().size(), 1u);
  EXPECT_EQ(platform::DialogSeam::Shown()[0].prompt,
            QStringLiteral("正しくインストールしてください。"));
}

} // namespace
