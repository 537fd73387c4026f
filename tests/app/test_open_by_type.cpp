// Opening by type: each extension, folders with one file of each kind, quoted command-line paths,
// and files dropped on the canvas.
#include "app/open_by_type.h"
#include "app/package_open.h"
#include "app/solid_file.h"
#include "platform/lha.h"
#include "test_package_support.h"

namespace {

// Opens files through OpenPathByType and OpenDroppedFiles and compares the global state they leave
// with one expected line of text. The fixture keeps the bytes of a model and of a solid file,
// which the tests write under names of their choice. A table case resets the store and the model
// name, calls BeforeOpen, opens, and then reads Outcome. That order matters, because the store,
// ModelName, PatternListPath and the guide line are shared, and a value left by one case would
// pass for the result of the next.
class OpenByTypeTest : public pkgtest::PackageTest {
protected:
  void SetUp() override {
    PackageTest::SetUp();
    // A model file and a solid file to open.
    MakeModel(QStringLiteral("Box"));
    QByteArray image;
    // Both images are built from the model in the store, so they must be taken before the reset
    // below. After it, the solids a test counts come from the files it opens.
    BuildModelImage(true, image);
    modelBytes = image;
    QByteArray solid;
    ASSERT_TRUE(BuildSolidFile(1, solid).ok());
    solidBytes = solid;
    ResetModelStore();
  }
  // Before an open: no pattern list path, the guide line empty.
  void BeforeOpen() {
    // A path left by an earlier open would make Outcome report "system list" for a file that never
    // set it.
    PatternListPath.clear();
    SetGuideLabel(QString());
  }
  // What an open did: "system list" when it made the system list the pattern list, "info" when
  // it ended with the model summary in the guide line, then the model's name and the solid count.
  std::string Outcome() const {
    QStringList done;
    if (PatternListPath == AppPath + QStringLiteral("/moyou/system.ttx"))
      done << QStringLiteral("system list");
    // ShowModelInfo writes the summary of the model as it is now, so an equal text before and
    // after means the open ended with that summary. Call this before anything else changes the
    // model; the label is put back afterwards.
    const QString shown = GuideLabel();
    ShowModelInfo();
    // An empty guide line never counts as "info", whatever ShowModelInfo writes.
    if (!shown.isEmpty() && GuideLabel() == shown)
      done << QStringLiteral("info");
    SetGuideLabel(shown);
    // With nothing done, no name and no solids the text is " |  0": the two spaces stand on either
    // side of the empty name.
    return (done.join(QStringLiteral(", ")) + QStringLiteral(" | ") + ModelName +
            QStringLiteral(" ") + QString::number(SolidList().ListCount()))
        .toStdString();
  }
  QByteArray modelBytes, solidBytes;
};

TEST(OpenByTypeRules, FolderTestAndQuotes) {
  const struct {
    const char *path;
    bool folder;
  } cases[] = {
      {"/home/u/models", true}, {"temp/", true},   {"/m/a.tmo", false}, {"/m/a.TOA", false},
      {"/m/pic.jpeg", true},    {"/m/x.lh", true}, {"ab", true},        {"", true},
  };
  // Only the two paths ending in a dot and three letters are expected to be files; ".jpeg", ".lh",
  // a two-letter name and the empty path all count as folders.
  for (const auto &c : cases)
    EXPECT_EQ(IsFolderPath(QString::fromUtf8(c.path)), c.folder) << c.path;

  EXPECT_EQ(UnquotedPath(QStringLiteral("\"/m/a b.tmo\"")), QStringLiteral("/m/a b.tmo"));
  EXPECT_EQ(UnquotedPath(QStringLiteral("/m/a.tmo")), QStringLiteral("/m/a.tmo"));
  // Quotes go only as a pair around the whole path: a lone opening quote stays, and so do two
  // quoted parts, whose outer quotes do not belong together.
  EXPECT_EQ(UnquotedPath(QStringLiteral("\"/m/a.tmo")), QStringLiteral("\"/m/a.tmo"));
  EXPECT_EQ(UnquotedPath(QStringLiteral("\"a\" \"b\"")), QStringLiteral("\"a\" \"b\""));
}

TEST_F(OpenByTypeTest, FilesOpenByTheirExtension) {
  // The same bytes under two spellings: the expected names "Robo" and "robo" show that the model
  // name keeps the case of the file name.
  Write(QStringLiteral("f/Robo.TMO"), modelBytes);
  Write(QStringLiteral("f/robo.tmo"), modelBytes);
  Write(QStringLiteral("f/cube.tob"), solidBytes);
  Write(QStringLiteral("f/wood.ttx"), "0,wood.bmp,0\r\n");
  Write(QStringLiteral("f/walk.toa"), QByteArray(10, '\0'));
  Write(QStringLiteral("f/robo+3.lzh"), "archive");
  Write(QStringLiteral("f/robo+3.jpg"), "thumbnail");
  const struct {
    const char *name;
    const char *outcome;
  } cases[] = {
      {"robo.tmo", "system list, info | robo 1"},
      {"Robo.TMO", "system list, info | Robo 1"}, // extension compared in lower case
      {"cube.tob", "info |  1"},
      {"wood.ttx", "info |  0"},
      {"walk.toa", "info |  0"},
      {"robo+3.lzh", "info |  0"}, // packages are not opened from the command line
      {"robo+3.jpg", "info |  0"},
      {"missing.tmo", "system list, info |  0"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ResetModelStore();
    ModelName.clear();
    BeforeOpen();
    // Cleared for each case, since walk.toa sets it to 1 and the cases after it expect 0.
    AnimationFlags.Present = 0;
    if (QByteArray(c.name) == "missing.tmo")
      platform::DialogSeam::ScriptReply(platform::kOk);
    OpenPathByType(Path(QStringLiteral("f/")) + QLatin1String(c.name));
    EXPECT_EQ(Outcome(), c.outcome);
    EXPECT_EQ(AnimationFlags.Present, QByteArray(c.name) == "walk.toa" ? 1 : 0);
  }
  // Counted over the whole loop, so it also shows that no other case raised this message.
  EXPECT_EQ(MessageCount(10), 1); // the missing model file
}

TEST_F(OpenByTypeTest, FoldersOpenTheFirstOfEachKind) {
  const struct {
    const char *what;
    std::vector<const char *> files;
    bool slotsFull;
    const char *outcome;
  } cases[] = {
      {"one of each",
       {"b.tmo", "a.tmo", "walk.toa", "cube.tob", "system.ttx", "user.ttx"},
       false,
       "info | a 2"}, // the folder's own list replaces the system list
      {"only the system list", {"system.ttx"}, false, "system list, info |  0"},
      {"system list in capitals", {"SYSTEM.ttx"}, false, "system list, info |  0"},
      {"system list in mixed case counts as a list", {"System.ttx"}, false, "info |  0"},
      {"system list first, another after", {"system.ttx", "zoo.ttx"}, false, "info |  0"},
      {"solid skipped while every slot is used", {"cube.tob"}, true, "system list, info |  0"},
      {"empty folder", {}, false, "system list, info |  0"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // The folder is made anew so that no file of the previous case is found, and made explicitly
    // because the empty case writes nothing into it.
    const QString folder = Path(QStringLiteral("d"));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    // In the first case b.tmo is written before a.tmo, yet "a" is expected, so creation order does
    // not decide. Its count of 2 is the model's one solid plus the one from cube.tob.
    for (const char *name : c.files) {
      const QByteArray n(name);
      Write(QStringLiteral("d/") + QLatin1String(name), n.endsWith(".tmo")   ? modelBytes
                                                        : n.endsWith(".tob") ? solidBytes
                                                                             : QByteArray("0,x,0"));
    }
    ResetModelStore();
    // Marks the slots used without adding solids, so the expected count of 0 proves that cube.tob
    // was skipped.
    if (c.slotsFull)
      for (int s = 1; s <= MaxSolids; ++s)
        SlotListIndex[s] = 1;
    ModelName.clear();
    BeforeOpen();
    OpenPathByType(folder);
    EXPECT_EQ(Outcome(), c.outcome);
    EXPECT_TRUE(BoxCount() == 0);
  }
}

TEST_F(OpenByTypeTest, QuotedAndSeparatorEndedFolders) {
  Write(QStringLiteral("d/a.tmo"), modelBytes);
  for (const QString &given :
       {QStringLiteral("\"") + Path(QStringLiteral("d")) + QStringLiteral("\""),
        Path(QStringLiteral("d")) + QStringLiteral("/"),
        QStringLiteral("\"") + Path(QStringLiteral("d/a.tmo")) + QStringLiteral("\"")}) {
    SCOPED_TRACE(given.toStdString());
    ResetModelStore();
    // Without this the "a" of the previous form of the path would satisfy the check.
    ModelName.clear();
    OpenPathByType(given);
    EXPECT_EQ(ModelName, QStringLiteral("a"));
  }
}

TEST_F(OpenByTypeTest, DroppedFiles) {
  // A package of the model, with its thumbnail beside it.
  Write(QStringLiteral("lib/robo.tmo"), modelBytes);
  ASSERT_TRUE(platform::LhaPack(Path(QStringLiteral("lib/robo+3.lzh")),
                                {Path(QStringLiteral("lib/robo.tmo"))})
                  .ok());
  // With the loose model file gone, a model named "robo" can only come out of the package.
  QFile::remove(Path(QStringLiteral("lib/robo.tmo")));
  Write(QStringLiteral("lib/robo+3.jpg"), pkgtest::PictureBytes("JPEG"));
  Write(QStringLiteral("lib/lone+3.jpg"), pkgtest::PictureBytes("JPEG"));
  Write(QStringLiteral("f/cube.tob"), solidBytes);
  Write(QStringLiteral("f/walk.toa"), QByteArray(10, '\0'));
  Write(QStringLiteral("f/box.tmo"), modelBytes);

  const struct {
    const char *what;
    QStringList dropped;
    const char *outcome;
    // Whether the open removes the user's bitmap and model file from the temporary folder. This is
    // expected even for a thumbnail without a package, which loads nothing.
    bool tempEmptied;
  } cases[] = {
      {"thumbnail with its package", {"lib/robo+3.jpg"}, "system list, info | robo 1", true},
      {"package", {"lib/robo+3.lzh"}, "system list, info | robo 1", true},
      {"thumbnail without package", {"lib/lone+3.jpg"}, "info |  0", true},
      {"solid file", {"f/cube.tob"}, "info |  1", false},
      {"animation", {"f/walk.toa"}, "info |  0", false},
      {"three files: the first only",
       {"f/box.tmo", "f/cube.tob", "f/walk.toa"},
       "system list, info | box 1",
       true},
      {"no file list", {}, " |  0", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ResetModelStore();
    ModelName.clear();
    BeforeOpen();
    // Planted again for every case, because an earlier one may have emptied the folder.
    for (const char *name : {"mine.bmp", "mine.ttx", "mine.tmo"})
      Write(QStringLiteral("inst/temp/") + name, "mine");
    QStringList paths;
    for (const QString &p : c.dropped)
      paths << Path(p);
    OpenDroppedFiles(paths);
    EXPECT_EQ(Outcome(), c.outcome);
    EXPECT_EQ(QFile::exists(Temp(QStringLiteral("mine.bmp"))), !c.tempEmptied);
    EXPECT_EQ(QFile::exists(Temp(QStringLiteral("mine.tmo"))), !c.tempEmptied);
    EXPECT_EQ(PatternEntryCheck, 0);
  }
}

} // namespace
