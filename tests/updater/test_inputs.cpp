// What the updater reads: the package's list of program files and the installation record.
#include "update_fixture.h"
#include "updater/manifest.h"

using namespace updatertest;

namespace {

// Feeds texts to the updater's two readers and checks what they make of them. ParseManifest takes
// the text itself, so its cases need no files; ReadInstallValue reads from disk, so the Records
// fixture writes the record file first. Both are tables of named cases, and each name becomes part
// of a test name, so it must be unique in its table and hold just letters, digits or underscores.
// A last test reads the program folder from the environment.
struct ManifestCase {
  const char *name;
  const char *text;
  const char *mainProgram; // nullptr: refused
};
// GoogleTest finds this through the argument's type, so it must stay in the same namespace as the
// struct; without it a failing case is printed as raw bytes.
void PrintTo(const ManifestCase &c, std::ostream *os) { *os << c.name; }

// AnyOrderAndTabs shows what is tolerated: any line order, tabs or spaces, blank lines and product
// names in capitals. ClimbsOut and the rows after it list all three product names, leaving one
// flaw each as the reason for refusal. In the last row kirevo2 and KIREVO2 count as one file.
const ManifestCase kManifests[] = {
    {"Shipped", kManifest.constData(), "kirevo2"},
    {"AnyOrderAndTabs", "freeimage.dll\tlib.so\nKIREVO2.EXE\tkv\n\n  blank300.bmp b.bmp  \n", "kv"},
    {"Empty", "", nullptr},
    {"MainProgramMissing", "blank300.bmp b\nfreeimage.dll f\n", nullptr},
    {"NameTwice", "kirevo2.exe a\nkirevo2.exe b\nblank300.bmp b\nfreeimage.dll f\n", nullptr},
    {"UnknownName", "kirevo2.exe a\nblank300.bmp b\nfreeimage.dll f\nother.dll o\n", nullptr},
    {"ClimbsOut", "kirevo2.exe ../kirevo2\nblank300.bmp b\nfreeimage.dll f\n", nullptr},
    {"AbsoluteName", "kirevo2.exe /usr/bin/kirevo2\nblank300.bmp b\nfreeimage.dll f\n", nullptr},
    {"FolderPart", "kirevo2.exe bin\\kirevo2\nblank300.bmp b\nfreeimage.dll f\n", nullptr},
    {"DotDot", "kirevo2.exe ..\nblank300.bmp b\nfreeimage.dll f\n", nullptr},
    {"ThreeFields", "kirevo2.exe a b\nblank300.bmp b\nfreeimage.dll f\n", nullptr},
    {"NameOnly", "kirevo2.exe\nblank300.bmp b\nfreeimage.dll f\n", nullptr},
    {"TwoProductsOneFile", "kirevo2.exe kirevo2\nblank300.bmp kirevo2\nfreeimage.dll f\n", nullptr},
    {"TwoProductsOneFileInOtherCase",
     "kirevo2.exe kirevo2\nblank300.bmp KIREVO2\nfreeimage.dll f\n", nullptr},
};

class Manifests : public testing::TestWithParam<ManifestCase> {};

TEST_P(Manifests, ParseOrRefuse) {
  const ManifestCase &c = GetParam();
  const auto manifest = updater::ParseManifest(QString::fromUtf8(c.text));
  if (!c.mainProgram) {
    EXPECT_FALSE(manifest);
    return;
  }
  ASSERT_TRUE(manifest);
  EXPECT_EQ(manifest->MainProgram(), QString::fromUtf8(c.mainProgram));
  ASSERT_EQ(manifest->files.size(), 3u);
  // The parsed files follow the order of ProductFileNames(), not of the text: AnyOrderAndTabs
  // names freeimage.dll first and must still pass this loop.
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(manifest->files[i].productName, updater::ProductFileNames()[i]);
}

INSTANTIATE_TEST_SUITE_P(Updater, Manifests, testing::ValuesIn(kManifests),
                         [](const testing::TestParamInfo<ManifestCase> &info) {
                           return std::string(info.param.name);
                         });

struct RecordCase {
  const char *name;
  const char *file; // nullptr: no record file
  // Empty for a missing key, a commented line and a missing file alike; the reader does not tell
  // them apart.
  const char *path; // what "PATH" reads as
};
void PrintTo(const RecordCase &c, std::ostream *os) { *os << c.name; }

// In LaterLineWins, PATH=/x belongs to section [x] and is passed over, while the reopened section
// replaces /old with /new. EscapedText holds a doubled backslash and a written \n, read as one
// backslash and a line feed. Number is hexadecimal: 0000000a reads as 10.
const RecordCase kRecords[] = {
    {"AsWritten", "[HKEY_LOCAL_MACHINE\\SoftWare\\korvell\\vendra]\nPATH=/opt/k\nVER=4\n",
     "/opt/k"},
    {"NamesWithoutCase", "[hkey_local_machine/SOFTWARE/Korvell/Vendra\\]\r\npath=/opt/k\r\n",
     "/opt/k"},
    {"EscapedText", "[HKEY_LOCAL_MACHINE\\SoftWare\\korvell\\vendra]\nPATH=/a\\\\b\\n\n",
     "/a\\b\n"},
    {"LaterLineWins",
     "[HKEY_LOCAL_MACHINE\\SoftWare\\korvell\\vendra]\nPATH=/old\n[x]\nPATH=/x\n"
     "[HKEY_LOCAL_MACHINE\\SoftWare\\korvell\\vendra]\nPATH=/new\n",
     "/new"},
    {"Number", "[HKEY_LOCAL_MACHINE\\SoftWare\\korvell\\vendra]\nPATH=dword:0000000a\n", "10"},
    {"OtherHive", "[HKEY_CURRENT_USER\\SoftWare\\korvell\\vendra]\nPATH=/opt/k\n", ""},
    {"OtherKey", "[HKEY_LOCAL_MACHINE\\SoftWare\\korvell]\nPATH=/opt/k\n", ""},
    {"Commented", "[HKEY_LOCAL_MACHINE\\SoftWare\\korvell\\vendra]\n;PATH=/opt/k\n", ""},
    {"NoFile", nullptr, ""},
};

// WithParamInterface adds the parameter alone; TestWithParam would bring a second testing::Test
// base beside the one from UpdaterTest.
class Records : public UpdaterTest, public testing::WithParamInterface<RecordCase> {};

TEST_P(Records, ReadTheInstallationKey) {
  const RecordCase &c = GetParam();
  if (c.file)
    WriteFile(updater::RecordFile(), c.file);
  EXPECT_EQ(updater::ReadInstallValue("PATH"), QString::fromUtf8(c.path));
}

INSTANTIATE_TEST_SUITE_P(Updater, Records, testing::ValuesIn(kRecords),
                         [](const testing::TestParamInfo<RecordCase> &info) {
                           return std::string(info.param.name);
                         });

TEST_F(UpdaterTest, ProgramFolderDefaultsToOpt) {
  // Unset differs from empty: unset gives /opt, while the update tests set an empty value to have
  // no default folder.
  qunsetenv(updater::kProgramFilesVariable);
  EXPECT_EQ(updater::ReadProgramFilesPath(), "/opt");
  qputenv(updater::kProgramFilesVariable, (ProgramFiles() + "/").toUtf8());
  EXPECT_EQ(updater::ReadProgramFilesPath(), ProgramFiles());
}

} // namespace
