// The update's decisions: where the installation is found, what is copied there, and what is
// kept for a later installation.
#include "tests/support/disk_limit.h"
#include "tests/support/file_bytes.h"
#include "tests/support/link_cases.h"
#include "tests/support/settings_folders.h"
#include "update_fixture.h"
#include "updater/update.h"
#include "updater/update_files.h"

using namespace updatertest;
using updater::RunUpdate;
using updater::UpdateOutcome;
using updater::UpdateResult;

namespace {

enum class Where { None, Default, Other };
enum class Record { None, PathOnly, PathAndVersion, PathAndEmptyVersion, VersionOnly };
enum class ProgramFolder { Set, Empty, Relative, Missing };

struct DecisionCase {
  const char *name;
  bool defaultInstall; // an installation in "<program folder>/Verdalis PRO"
  bool otherInstall;   // an installation elsewhere, named by the record's PATH
  Record record;
  ProgramFolder programFolder;
  UpdateOutcome outcome;
  Where merged;  // the installation whose models were merged
  Where updated; // the installation whose program files were replaced
  bool kept;     // the package copied into "vrdl_pro_temp3"
};
void PrintTo(const DecisionCase &c, std::ostream *os) { *os << c.name; }

const DecisionCase kDecisions[] = {
    {"DefaultFolderWithVersion", true, false, Record::VersionOnly, ProgramFolder::Set,
     UpdateOutcome::Updated, Where::Default, Where::Default, false},
    {"DefaultFolderWithoutRecord", true, false, Record::None, ProgramFolder::Set,
     UpdateOutcome::NotInstalled, Where::Default, Where::None, false},
    {"RecordedFolderWithVersion", false, true, Record::PathAndVersion, ProgramFolder::Set,
     UpdateOutcome::Updated, Where::Other, Where::Other, false},
    {"RecordedFolderWithoutVersion", false, true, Record::PathOnly, ProgramFolder::Set,
     UpdateOutcome::NotInstalled, Where::Other, Where::None, false},
    {"RecordedFolderWithEmptyVersion", false, true, Record::PathAndEmptyVersion, ProgramFolder::Set,
     UpdateOutcome::NotInstalled, Where::Other, Where::None, false},
    {"DefaultFolderWinsOverTheRecord", true, true, Record::PathAndVersion, ProgramFolder::Set,
     UpdateOutcome::Updated, Where::Default, Where::Default, false},
    {"NoInstallationKeepsThePackage", false, false, Record::None, ProgramFolder::Set,
     UpdateOutcome::NotFound, Where::None, Where::None, true},
    {"RecordedFolderWithoutTheProgram", false, false, Record::PathAndVersion, ProgramFolder::Set,
     UpdateOutcome::NotFound, Where::None, Where::None, true},
    {"EmptyProgramFolderStillFindsTheRecord", false, true, Record::PathAndVersion,
     ProgramFolder::Empty, UpdateOutcome::Updated, Where::Other, Where::Other, false},
    {"EmptyProgramFolderKeepsNothing", true, false, Record::None, ProgramFolder::Empty,
     UpdateOutcome::NotFound, Where::None, Where::None, false},
    {"RelativeProgramFolderKeepsNothing", true, false, Record::None, ProgramFolder::Relative,
     UpdateOutcome::NotFound, Where::None, Where::None, false},
    {"MissingProgramFolderKeepsNothing", false, false, Record::None, ProgramFolder::Missing,
     UpdateOutcome::NotFound, Where::None, Where::None, false},
};

class Decisions : public UpdaterTest, public testing::WithParamInterface<DecisionCase> {};

TEST_P(Decisions, FindCopyAndKeepAsTheInstallationIs) {
  const DecisionCase &c = GetParam();
  if (c.defaultInstall)
    MakeInstallation(DefaultInstall());
  if (c.otherInstall)
    MakeInstallation(OtherInstall());
  QDir().mkpath(OtherInstall());
  switch (c.record) {
  case Record::None:
    break;
  case Record::PathOnly:
    WriteRecord(OtherInstall(), {}, true, false);
    break;
  case Record::PathAndVersion:
    WriteRecord(OtherInstall(), "4");
    break;
  case Record::PathAndEmptyVersion:
    WriteRecord(OtherInstall(), "");
    break;
  case Record::VersionOnly:
    WriteRecord({}, "4", false, true);
    break;
  }
  switch (c.programFolder) {
  case ProgramFolder::Set:
    break;
  case ProgramFolder::Empty:
    qputenv(updater::kProgramFilesVariable, "");
    break;
  case ProgramFolder::Relative:
    qputenv(updater::kProgramFilesVariable, "programs");
    break;
  case ProgramFolder::Missing:
    qputenv(updater::kProgramFilesVariable, (Root() + "/nowhere").toUtf8());
    break;
  }
  const Tree before = ReadTree(Root());

  const UpdateResult result = RunUpdate(Package());

  EXPECT_EQ(result.outcome, c.outcome);
  const auto expected = [&](Where here) {
    return c.merged == here ? Updated(c.updated == here) : kInstallation;
  };
  if (c.defaultInstall) {
    EXPECT_EQ(ReadTree(DefaultInstall()), expected(Where::Default));
  }
  if (c.otherInstall) {
    EXPECT_EQ(ReadTree(OtherInstall()), expected(Where::Other));
  }
  if (c.merged != Where::None) {
    EXPECT_EQ(result.installDir, c.merged == Where::Default ? DefaultInstall() : OtherInstall());
  }
  EXPECT_EQ(ReadTree(Package()), kPackage);
  if (c.kept) {
    EXPECT_EQ(ReadTree(KeepFolder()), kPackage);
  } else {
    EXPECT_FALSE(QFileInfo::exists(KeepFolder()));
  }
  if (c.merged == Where::None && !c.kept) {
    EXPECT_EQ(ReadTree(Root()), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Updater, Decisions, testing::ValuesIn(kDecisions),
                         [](const testing::TestParamInfo<DecisionCase> &info) {
                           return std::string(info.param.name);
                         });

// The record's PATH must name an existing folder, by an absolute path, that holds the main
// program as a file; anything else is no installation, and nothing is written there.
struct GuardCase {
  const char *name;
  const char *recordedPath; // relative to the scratch root, or as given when absolute
  const char *layout;       // "program-folder": elsewhere/kirevo2 is a folder
};
void PrintTo(const GuardCase &c, std::ostream *os) { *os << c.name; }

const GuardCase kGuards[] = {
    {"RelativePath", "elsewhere", ""},
    {"PathOfTheProgramFile", "/elsewhere/kirevo2", ""},
    {"ProgramIsAFolder", "/elsewhere", "program-folder"},
    {"MissingFolder", "/gone", ""},
};

class Guards : public UpdaterTest, public testing::WithParamInterface<GuardCase> {};

TEST_P(Guards, NoInstallationWhereTheRecordPointsAmiss) {
  const GuardCase &g = GetParam();
  qputenv(updater::kProgramFilesVariable, ""); // no default folder, nothing kept
  MakeInstallation(OtherInstall());
  if (QByteArray(g.layout) == "program-folder") {
    QFile::remove(OtherInstall() + "/kirevo2");
    QDir().mkpath(OtherInstall() + "/kirevo2");
  }
  const QString path = QString::fromUtf8(g.recordedPath);
  WriteRecord(path.startsWith('/') ? Root() + path : path, "4");
  const QString working = QDir::currentPath();
  QDir::setCurrent(Root());
  const Tree before = ReadTree(Root());

  EXPECT_EQ(RunUpdate(Package()).outcome, UpdateOutcome::NotFound);
  QDir::setCurrent(working);
  EXPECT_EQ(ReadTree(Root()), before);
  EXPECT_FALSE(QFileInfo::exists(OtherInstall() + "/Model"));
}

INSTANTIATE_TEST_SUITE_P(Updater, Guards, testing::ValuesIn(kGuards),
                         [](const testing::TestParamInfo<GuardCase> &info) {
                           return std::string(info.param.name);
                         });

// The installation record is read only from a real settings folder of the user's own: a record
// planted behind a link there, or in another user's folder in its place, names no installation
// to update, and nothing is written where it points.
TEST_F(UpdaterTest, TheRecordIsReadOnlyFromARealSettingsFolderOfTheUsersOwn) {
  qputenv(updater::kProgramFilesVariable, ""); // no default folder, nothing kept
  for (const testsupport::SettingsFolderCase &c : testsupport::kSettingsFolderCases) {
    SCOPED_TRACE(c.what);
    QDir(OtherInstall()).removeRecursively();
    MakeInstallation(OtherInstall());
    const testsupport::LaidSettingsFolder folder(c, Root() + "/settings");
    if (!folder.laid)
      continue;
    updater::SetRecordFile(QString());
    WriteFile(folder.records + "/registry.ini",
              "[HKEY_LOCAL_MACHINE\\SoftWare\\korvell\\vendra]\nPATH=" + OtherInstall().toUtf8() +
                  "\nVER=4\n");

    const UpdateResult result = RunUpdate(Package());

    EXPECT_EQ(result.outcome, c.used ? UpdateOutcome::Updated : UpdateOutcome::NotFound);
    EXPECT_EQ(ReadTree(OtherInstall()), c.used ? Updated(true) : kInstallation);
  }
}

TEST_F(UpdaterTest, ModelMergeAddsAndOverwritesAndDeletesNothing) {
  MakeInstallation(OtherInstall());
  WriteRecord(OtherInstall(), "");
  // Names that a listing may return first are copied like any other; links are passed over.
  WriteFile(Package() + "/Model/!first.tmo", "first");
  WriteFile(Package() + "/Model/.hidden", "hidden");
  WriteFile(Package() + "/Model/sub/A.TMO", "upper");
  WriteFile(OtherInstall() + "/model/sub/a.tmo", "old lower");
  ASSERT_TRUE(QFile::link(Package() + "/Model", Package() + "/Model/loop"));
  ASSERT_TRUE(QFile::link(Package() + "/up/kirevo2", Package() + "/Model/linked.tmo"));

  ASSERT_EQ(RunUpdate(Package()).outcome, UpdateOutcome::NotInstalled);

  Tree expected = Updated(false);
  expected["model/!first.tmo"] = "first";
  expected["model/.hidden"] = "hidden";
  expected["model/sub/a.tmo"] = "upper"; // the installation's name stands for the package's
  EXPECT_EQ(ReadTree(OtherInstall()), expected);
  // The installation's own folder takes the models: no second folder differing in case.
  EXPECT_EQ(QDir(OtherInstall()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
            QStringList({"model", "moyou"}));
}

TEST_F(UpdaterTest, KeptPackageReplacesTheSetUpFilesOfAnEarlierOne) {
  for (const char *name : {"setup.msi", "setup.ini", "setup.exe", "readme.txt"})
    WriteFile(KeepFolder() + "/" + name, "earlier");
  WriteFile(Package() + "/setup.ini", "new set-up");

  ASSERT_EQ(RunUpdate(Package()).outcome, UpdateOutcome::NotFound);

  Tree expected = kPackage;
  expected["setup.ini"] = "new set-up";
  expected["readme.txt"] = "earlier";
  EXPECT_EQ(ReadTree(KeepFolder()), expected);
}

TEST_F(UpdaterTest, PackageInsideTheProgramFolderIsKeptWithoutCopyingIntoItself) {
  // Run from the program folder itself, the kept copy lies inside the package folder.
  for (const auto &[path, bytes] : kPackage)
    WriteFile(ProgramFiles() + "/" + path, bytes);

  ASSERT_EQ(RunUpdate(ProgramFiles()).outcome, UpdateOutcome::NotFound);

  EXPECT_EQ(ReadTree(KeepFolder()), kPackage);
}

// The program files are replaced all together or not at all; a failure names the file, and
// the models merged before stay.
TEST_F(UpdaterTest, ProgramFilesAreReplacedAllOrNone) {
  struct Case {
    const char *name;
    const char *missingSource; // a file of the package's "up" folder taken away
    const char *folderInPlace; // an installation file that is a folder instead
    const char *namedFile;     // the file the box names, relative to the scratch root
    rlim_t diskLimit = 0;      // the largest file the disk takes (0: no limit)
  };
  const Case cases[] = {
      {"MissingLibrary", "up/libfreeimage.so.3", "", "/package/up/libfreeimage.so.3"},
      {"MissingProgram", "up/kirevo2", "", "/package/up/kirevo2"},
      {"FolderInPlaceOfTheBlank", "", "blank300.bmp", "/elsewhere/blank300.bmp"},
      // The models (5 bytes each) fit; the new program (11 bytes) does not.
      {"DiskFullAtTheProgram", "", "", "/elsewhere/kirevo2", 10},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QDir(OtherInstall()).removeRecursively();
    MakeInstallation(OtherInstall());
    for (const auto &[path, bytes] : kPackage)
      WriteFile(Package() + "/" + path, bytes);
    Tree expected = Updated(false);
    if (*c.missingSource)
      QFile::remove(Package() + "/" + c.missingSource);
    if (*c.folderInPlace) {
      QFile::remove(OtherInstall() + "/" + c.folderInPlace);
      WriteFile(OtherInstall() + "/" + c.folderInPlace + "/inside", "x");
      expected.erase(c.folderInPlace);
      expected[QString(c.folderInPlace) + "/inside"] = "x";
    }
    WriteRecord(OtherInstall(), "4");

    UpdateResult result;
    if (c.diskLimit) {
      testsupport::DiskLimit limit(c.diskLimit);
      result = RunUpdate(Package());
    } else {
      result = RunUpdate(Package());
    }

    EXPECT_EQ(result.outcome, UpdateOutcome::ProgramFilesFailed);
    EXPECT_EQ(result.file, Root() + c.namedFile);
    EXPECT_EQ(updater::OutcomeLines(result).value(1), Root() + c.namedFile);
    EXPECT_EQ(ReadTree(OtherInstall()), expected);
  }
}

// Two sources for one file (names that differ only in case find the same installation file)
// are refused before anything is copied.
TEST_F(UpdaterTest, AFileNamedTwiceIsRefusedBeforeAnythingIsReplaced) {
  MakeInstallation(OtherInstall());
  const Tree before = ReadTree(OtherInstall());
  const QString target = updater::ChildPath(OtherInstall(), "kirevo2");
  const QString twice =
      updater::ReplaceFilesTogether({Package() + "/up/kirevo2", Package() + "/up/blank300.bmp"},
                                    {target, updater::ChildPath(OtherInstall(), "KIREVO2")});
  EXPECT_EQ(twice, target);
  EXPECT_EQ(ReadTree(OtherInstall()), before);
}

// A file whose name is as long as the file system takes is replaced too: its staging name does
// not grow past the limit (a manifest may name such a file).
TEST_F(UpdaterTest, AFileWithTheLongestNameIsReplaced) {
  const QString name = QString(250, QLatin1Char('n')) + QStringLiteral(".bmp");
  const QString folder = Root() + "/long";
  QDir().mkpath(folder + "/up");
  QDir().mkpath(folder + "/install");
  WriteFile(folder + "/up/" + name, "new");
  WriteFile(folder + "/install/" + name, "old");
  WriteFile(folder + "/up/kirevo2", "new program");
  WriteFile(folder + "/install/kirevo2", "old program");
  EXPECT_EQ(
      updater::ReplaceFilesTogether({folder + "/up/" + name, folder + "/up/kirevo2"},
                                    {folder + "/install/" + name, folder + "/install/kirevo2"}),
      QString());
  EXPECT_EQ(ReadTree(folder + "/install"),
            (Tree{{name, "new"}, {QStringLiteral("kirevo2"), "new program"}}));
}

// The updater's own writer, used for every file it copies: a copy that cannot be made whole
// keeps the old file and leaves no temporary file.
TEST_F(UpdaterTest, ACopyThatFailsKeepsTheOldFile) {
  const QString source = Package() + "/Model/big.tmo";
  WriteFile(source, QByteArray(5000, 'n'));
  const QString target = Root() + "/install/model/big.tmo";
  bool copied = true;
  const testsupport::FailingWriter writer{
      "copied model", target, 1000,
      [&] { copied = updater::CopyFileReplacing(source, target, false); },
      [&] { EXPECT_FALSE(copied); }};
  testsupport::ExpectFailedWritesKeepTheOldFile(writer);
}

// An installation that keeps its files elsewhere through symbolic links: the updater's writer,
// for one file and for the program files together, replaces the files the links name, the links
// stay, and nothing is left beside a link or beside its file.
TEST_F(UpdaterTest, FilesReplacedThroughLinksAreTheFilesTheLinksName) {
  using testsupport::EntriesOf;
  using testsupport::Listing;
  const QString install = Root() + "/linked", shelf = Root() + "/shelf";
  for (const testsupport::LinkCase &c : testsupport::kLinkCases) {
    SCOPED_TRACE(c.what);
    QDir(install).removeRecursively();
    QDir(shelf).removeRecursively();
    const testsupport::LaidLink model(c, install + "/a.tmo", shelf, "old model");
    const testsupport::LaidLink program(c, install + "/kirevo2", shelf, "old program");
    const QStringList before = EntriesOf({install, shelf});

    EXPECT_TRUE(updater::CopyFileReplacing(Package() + "/Model/a.tmo", model.link, false));
    model.ExpectKept();
    EXPECT_EQ(testsupport::ReadBytes(model.file), "new a");
    EXPECT_EQ(Listing(EntriesOf({install, shelf})), Listing(before + model.Made()));

    EXPECT_EQ(updater::ReplaceFilesTogether({Package() + "/up/kirevo2", Package() + "/Model/a.tmo"},
                                            {program.link, model.link}),
              QString());
    model.ExpectKept();
    program.ExpectKept();
    EXPECT_EQ(testsupport::ReadBytes(program.file), "new program");
    EXPECT_EQ(Listing(EntriesOf({install, shelf})),
              Listing(before + model.Made() + program.Made()));
  }
}

// The updater's writer follows a link planted in a folder that others may write to only where the
// system's rule for such folders would; elsewhere the copy fails, nothing is copied and the link
// and the file it names stay as they were.
TEST_F(UpdaterTest, ALinkPlantedInASharedFolderIsFollowedOnlyWhereTheSystemWouldFollowIt) {
  for (const testsupport::PlantedCase &c : testsupport::kPlantedCases) {
    SCOPED_TRACE(c.what);
    const QByteArray result = c.followed ? "new a" : "old a";
    QDir(Root() + "/one").removeRecursively();
    QDir(Root() + "/together").removeRecursively();
    {
      const testsupport::PlantedLink planted(c, Root() + "/one", "a.tmo", "old a");
      EXPECT_EQ(updater::CopyFileReplacing(Package() + "/Model/a.tmo", planted.path, false),
                c.followed);
      planted.ExpectFileHolds(result);
    }
    {
      const testsupport::PlantedLink planted(c, Root() + "/together", "a.tmo", "old a");
      EXPECT_EQ(updater::ReplaceFilesTogether({Package() + "/Model/a.tmo"}, {planted.path}),
                c.followed ? QString() : planted.path);
      planted.ExpectFileHolds(result);
    }
  }
}

// The updater's writer, for one file and for the program files together, takes no folder for a
// file: where a link names a folder, by its chain of links or by a slash after its last name, the
// copy fails before anything is made, renamed or removed anywhere.
TEST_F(UpdaterTest, ALinkThatNamesAFolderIsNoFileToWrite) {
  const QString source = Package() + "/Model/a.tmo";
  for (const testsupport::FolderNameCase &c : testsupport::kFolderNameCases) {
    SCOPED_TRACE(c.what);
    QDir(Root() + "/watched").removeRecursively();
    {
      testsupport::FolderNameLink laid(c, Root() + "/watched/one/model/a.tmo", "old a");
      laid.ExpectWrite(updater::CopyFileReplacing(source, laid.link, false), "new a");
    }
    {
      testsupport::FolderNameLink laid(c, Root() + "/watched/together/model/a.tmo", "old a");
      const QString failed = updater::ReplaceFilesTogether({source}, {laid.link});
      EXPECT_EQ(failed.toStdString(), (c.written ? QString() : laid.link).toStdString());
      laid.ExpectWrite(failed.isEmpty(), "new a");
    }
  }
}

// An installation whose model folder is a link planted in a shared folder, to a folder of the
// installing user's own: the package's models, subfolders and all, are merged through it only where
// the system's rule for such folders would let an open() follow it. Where it would not, no file is
// copied and no folder is made through the link either.
TEST_F(UpdaterTest,
       AModelFolderLinkPlantedInASharedFolderIsFollowedOnlyWhereTheSystemWouldFollowIt) {
  using testsupport::EntriesOf;
  using testsupport::Listing;
  for (testsupport::PlantedCase c : testsupport::kPlantedCases) {
    SCOPED_TRACE(c.what);
    c.planted = testsupport::Planted::kFolderLink; // the rule takes a folder's link as a file's
    const QString root = Root() + "/planted";
    QDir(root).removeRecursively();
    WriteFile(root + "/shared/kirevo2", "old program"); // the installation is the shared folder
    const testsupport::PlantedLink planted(c, root, "a.tmo", "old a", "Model");
    WriteRecord(planted.shared, "4");

    EXPECT_EQ(RunUpdate(Package()).outcome, UpdateOutcome::Updated);

    EXPECT_TRUE(QFileInfo(planted.link).isSymLink());
    if (c.followed) {
      EXPECT_EQ(ReadTree(planted.yours), (Tree{{"a.tmo", "new a"}, {"sub/deep/b.tmo", "new b"}}));
    } else {
      EXPECT_EQ(ReadTree(planted.yours), (Tree{{"a.tmo", "old a"}}));
      EXPECT_EQ(Listing(EntriesOf({planted.yours})), Listing({planted.file}));
    }
  }
}

// A link that names no file is an entry of its name: the case-blind lookup takes it and does not
// pick the entry of the name in another case, and the copy through it makes the file it names.
TEST_F(UpdaterTest, ALinkThatNamesNoFileIsTheNameItself) {
  const QString folder = Root() + "/install/model";
  QDir().mkpath(folder);
  WriteFile(folder + "/A.tmo", "other a");
  ASSERT_TRUE(QFile::link("target.tmo", folder + "/a.tmo"));
  const QString child = updater::ChildPath(folder, "a.tmo");
  EXPECT_EQ(child, folder + "/a.tmo");
  EXPECT_TRUE(updater::CopyFileReplacing(Package() + "/Model/a.tmo", child, false));
  EXPECT_EQ(testsupport::ReadBytes(folder + "/target.tmo"), "new a");
  EXPECT_EQ(testsupport::ReadBytes(folder + "/A.tmo"), "other a");
}

TEST_F(UpdaterTest, ReplacedProgramKeepsItsPermissions) {
  MakeInstallation(OtherInstall());
  WriteRecord(OtherInstall(), "4");
  QFile(Package() + "/up/kirevo2")
      .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                      QFile::ExeOther);

  ASSERT_EQ(RunUpdate(Package()).outcome, UpdateOutcome::Updated);

  EXPECT_TRUE(QFileInfo(OtherInstall() + "/kirevo2").isExecutable());
  EXPECT_EQ(ReadTree(OtherInstall()), Updated(true));
}

TEST_F(UpdaterTest, PackageWithoutAListOfProgramFilesTouchesNothing) {
  MakeInstallation(OtherInstall());
  WriteRecord(OtherInstall(), "4");
  QFile::remove(Package() + "/up/manifest.txt");
  const Tree before = ReadTree(Root());

  const UpdateResult result = RunUpdate(Package());

  EXPECT_EQ(result.outcome, UpdateOutcome::ManifestUnreadable);
  EXPECT_EQ(result.file, Package() + "/up/manifest.txt");
  EXPECT_EQ(ReadTree(Root()), before);
}

} // namespace
