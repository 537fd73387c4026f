// The DXF exports: the text of a box's net and of a cube's model file, the numbered net files and
// what happens to files already there, every way the commands end, and the files as a real DXF
// reader (ezdxf) reads them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>
#include <array>
#include <cmath>
#include <vector>

#include "core/app_state.h"
#include "core/guide_texts.h"
#include "core/message_catalogue.h"
#include "core/model_store.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "nets/dxf_export.h"
#include "nets/dxf_writer.h"
#include "nets/net_state.h"
#include "nets/part_net.h"
#include "part_net_fixture.h"
#include "platform/basic.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/input.h"
#include "platform/picture_box.h"
#include "platform/sjis.h"
#include "support/disk_limit.h"
#include "support/file_bytes.h"
#include "support/grab.h"
#include "ui/guide_line.h"
#include "ui/messages.h"
#include "view/view_state.h"

namespace {

using platform::DialogSeam;

// A square of 40 units a side. AddPart is given half the depth, so with a 20 it makes a cube whose
// z runs from -20 to 20, as the model faces further down show.
const netfix::Outline kCube{{-20, -20}, {20, -20}, {20, 20}, {-20, 20}};
// A section of 200 by 40 units whose outline starts on the short end at x = 100, so the first side
// listed is the 40-unit one from (100, -20) to (100, 20).
const netfix::Outline kLongBox{{100, -20}, {100, 20}, {-100, 20}, {-100, -20}};
// This opens the ENTITIES section and leaves it open. The net's lines follow directly after it,
// and the ENDSEC of NetFileEnd closes it.
const QByteArray kFourLineTemplate = "0\r\nSECTION\r\n2\r\nENTITIES\r\n";

// One LINE of a net file as the net drawing writes it: glue tabs on "STEP", face edges on "BASE"
// with colour 7.
struct NetLine {
  const char *layer;
  int x1, y1, x2, y2;
};

QByteArray NetLineText(const NetLine &l) {
  // A number that is not negative carries a leading space in the sign's place: 84 becomes " 84"
  // and -5 stays "-5". The comparison is by bytes, so a missing space fails it.
  const auto n = [](int v) {
    return (v < 0 ? QByteArray() : QByteArray(" ")) + QByteArray::number(v);
  };
  QByteArray t = "0\r\nLINE\r\n8\r\n" + QByteArray(l.layer) + "\r\n6\r\nCONTINUOUS\r\n";
  // The comparison goes through QByteArray so that it looks at the characters and not at the
  // pointers. Group 62, the colour, is written for BASE lines and left out for the other layers.
  if (QByteArray(l.layer) == "BASE")
    t += "62\r\n7\r\n";
  return t + "10\r\n" + n(l.x1) + "\r\n20\r\n" + n(l.y1) + "\r\n11\r\n" + n(l.x2) + "\r\n21\r\n" +
         n(l.y2) + "\r\n";
}

// The name text and the end of a net file.
QByteArray NetFileEnd(const QString &name) {
  // The part's name stands in square brackets in Shift-JIS, at the origin and with height 10.
  // These zeros are plain text without the leading space that the coordinates of a LINE get.
  return "0\r\nTEXT\r\n8\r\nINFO\r\n10\r\n0\r\n20\r\n0\r\n40\r\n10\r\n1\r\n[" +
         platform::ToSjis(name) + "]\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n";
}

// Escape pressed in one of the program's windows, as the user presses it during a long job.
void PressEscape() {
  // A window with a single picture box, just enough to have a widget that takes a key press
  // through the platform's own key handling.
  class EscapeForm : public platform::Form {
  public:
    platform::PictureBox Picture1{this};
  };
  // Being static inside the function, the form is built at the first call and used again by later
  // ones, so no widget is created before the tests run.
  static EscapeForm form;
  form.Show();
  QTest::keyClick(form.Picture1.Widget(), Qt::Key_Escape);
}

// Gives each test a scratch program folder with a template in moyou and a folder out for the
// results, and puts the program's global state at rest before and after. The exports find the
// template through AppPath, so a test that replaces or removes moyou/ex.dxf changes what they
// read.
class DxfExport : public testing::Test {
protected:
  void SetUp() override {
    partfix::ResetAll();
    BatchAbortCount = 0;
    ModelChanged = 0;
    ModelName.clear();
    // AppPath is shared by the whole test program, so the old value is kept here and TearDown puts
    // it back.
    keepAppPath_ = AppPath;
    app = testsupport::TestScratch();
    QDir(app).mkpath(QStringLiteral("moyou"));
    AppPath = app;
    testsupport::WriteBytes(app + QStringLiteral("/moyou/ex.dxf"), kFourLineTemplate);
    out = app + QStringLiteral("/out");
    QDir(app).mkpath(QStringLiteral("out"));
    // The tests read the result of a cancelled export from the guide line, so the guide is on
    // while they run and TearDown switches it off.
    GuideEnabled = 1;
    SetGuideLabel(QString());
    ViewAzimuth = ViewElevation = 0;
  }
  void TearDown() override {
    GuideEnabled = 0;
    AppPath = keepAppPath_;
    partfix::ResetAll();
  }

  // The export's flags and the net settings are back at rest.
  static void ExpectAtRest() {
    // Called after every way an export can end. A flag left set would carry over into the next
    // drawing of a net, and a DxfOutput that is not null would mean that a writer is still
    // attached after its export has gone.
    EXPECT_EQ(NetDxfExport, 0);
    EXPECT_EQ(ModelDxfExport, 0);
    EXPECT_EQ(NetBatchMode, 0);
    EXPECT_EQ(NetPatternsOff, 0);
    EXPECT_EQ(NetColoursOff, 0);
    EXPECT_EQ(DxfOutput(), nullptr);
  }
  // Names without their folder, sorted by name, so that they can be compared with a fixed list.
  QStringList OutFiles() const { return QDir(out).entryList(QDir::Files, QDir::Name); }
  static QString Guide(int code) { return ComposeGuide(code, QDateTime::currentDateTime()); }

public:
  // Public because the case tables hold lambdas that reach these through a plain DxfExport
  // reference. A test class derived from the fixture may not use protected members through a
  // reference to the base.
  QString app, out;

private:
  QString keepAppPath_;
};

// Builds the net in memory, without dialogs or an output file, and compares the whole text, so the
// order of the lines counts as much as their coordinates.
TEST_F(DxfExport, BoxNetAtScaleOneIsTheTemplateTheTabsTheFacesAndTheName) {
  partfix::AddPart(0, 1, kCube, 20, QStringLiteral("さいころ"));
  // At scale 1 a unit of the part is a unit of the drawing: the 40-unit edge of the first face
  // runs from x = 84 to x = 44.
  CommonNetScale = 1;
  DxfWriter dxf;
  QList<QByteArray> lines;
  const QString path = app + QStringLiteral("/moyou/ex.dxf");
  ASSERT_TRUE(ReadDxfTemplate(path, lines));
  BuildNetDxf(0, lines, dxf);
  // The cross of a 40-unit cube: the root side face with its neighbours, the caps above and below;
  // seven glue tabs (three lines each) on the edges that are cut, then the six faces.
  const NetLine rows[] = {
      {"STEP", 84, 134, 96, 125}, {"STEP", 84, 98, 96, 107},  {"STEP", 96, 125, 96, 107},
      {"STEP", 44, 98, 32, 107},  {"STEP", 44, 134, 32, 125}, {"STEP", 32, 107, 32, 125},
      {"STEP", 84, 54, 96, 45},   {"STEP", 84, 18, 96, 27},   {"STEP", 96, 45, 96, 27},
      {"STEP", 82, 16, 73, 4},    {"STEP", 46, 16, 55, 4},    {"STEP", 73, 4, 55, 4},
      {"STEP", 44, 18, 32, 27},   {"STEP", 44, 54, 32, 45},   {"STEP", 32, 27, 32, 45},
      {"STEP", 84, 174, 96, 165}, {"STEP", 84, 138, 96, 147}, {"STEP", 96, 165, 96, 147},
      {"STEP", 44, 138, 32, 147}, {"STEP", 44, 174, 32, 165}, {"STEP", 32, 147, 32, 165},
      {"BASE", 84, 96, 84, 56},   {"BASE", 84, 56, 44, 56},   {"BASE", 44, 56, 44, 96},
      {"BASE", 44, 96, 84, 96},   {"BASE", 84, 136, 84, 96},  {"BASE", 84, 96, 44, 96},
      {"BASE", 44, 96, 44, 136},  {"BASE", 44, 136, 84, 136}, {"BASE", 84, 96, 124, 96},
      {"BASE", 124, 96, 124, 56}, {"BASE", 124, 56, 84, 56},  {"BASE", 84, 56, 84, 96},
      {"BASE", 84, 56, 84, 16},   {"BASE", 84, 16, 44, 16},   {"BASE", 44, 16, 44, 56},
      {"BASE", 44, 56, 84, 56},   {"BASE", 44, 56, 4, 56},    {"BASE", 4, 56, 4, 96},
      {"BASE", 4, 96, 44, 96},    {"BASE", 44, 96, 44, 56},   {"BASE", 84, 176, 84, 136},
      {"BASE", 84, 136, 44, 136}, {"BASE", 44, 136, 44, 176}, {"BASE", 44, 176, 84, 176},
  };
  QByteArray expected = kFourLineTemplate;
  // A tab begins 2 units inside the ends of its edge, stands out 12 and narrows by 9 more at each
  // end: on the edge from y = 136 to 96 at x = 84 it starts at 134 and 98 and ends at x = 96 with
  // 125 and 107. An edge where two faces meet is written once for each face, such as 44,96 to
  // 84,96 and back again.
  for (const NetLine &row : rows)
    expected += NetLineText(row);
  expected += NetFileEnd(QStringLiteral("さいころ"));
  EXPECT_EQ(dxf.Text(), expected);
  EXPECT_EQ(NetDxfExport, 0);
  EXPECT_EQ(DxfOutput(), nullptr);
}

TEST(DxfTemplate, LinesAreCopiedWithTheirBytesWhateverTheyEndWith) {
  const QString path = testsupport::TestScratch() + QStringLiteral("/ex.dxf");
  // One line ends with LF, one with CR LF, and the last has no ending and holds bytes outside
  // ASCII. All must come out with CR LF and otherwise unchanged, so the text must not pass through
  // a character conversion on the way.
  testsupport::WriteBytes(path, "0\nSECTION\r\n2\n\x83\x65\x83\x58\x83\x67");
  QList<QByteArray> lines;
  ASSERT_TRUE(ReadDxfTemplate(path, lines));
  DxfWriter dxf;
  for (const QByteArray &line : lines)
    dxf.RawLine(line);
  EXPECT_EQ(dxf.Text(), QByteArray("0\r\nSECTION\r\n2\r\n\x83\x65\x83\x58\x83\x67\r\n"));
  // A missing template is reported by the return value, which lets the caller stop before it
  // writes a net file.
  EXPECT_FALSE(ReadDxfTemplate(path + QStringLiteral(".missing"), lines));
}

// The counter and ".dxf" replace the last four characters of the name: "model" keeps its "m" and
// becomes "m3.dxf". With "C:\m\x.d" the name has just three characters, so all of it goes, and the
// backslash ends the folder as a slash does.
TEST(DxfNetFileName, TheChosenNameLosesFourCharactersButNeverItsFolder) {
  struct Case {
    const char *chosen;
    int counter;
    const char *name;
  } cases[] = {
      {"/m/net.dxf", 1, "/m/net1.dxf"},  {"/m/net.dxf", 12, "/m/net12.dxf"},
      {"/m/model", 3, "/m/m3.dxf"}, // no ".dxf": four characters all the same
      {"/m/ab", 2, "/m/2.dxf"},     // shorter than four: the folder stays
      {"C:\\m\\x.d", 1, "C:\\m\\1.dxf"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(NetDxfFileName(QString::fromLatin1(c.chosen), c.counter).toStdString(), c.name);
}

TEST_F(DxfExport, NetsOfThreePartsGiveThreeNumberedFilesAndLeaveOtherFilesAlone) {
  partfix::AddPart(0, 1, kCube, 20, QStringLiteral("さいころ"));
  partfix::AddPart(1, 2, kLongBox, 30, QStringLiteral("はこ"));
  partfix::AddPart(2, 3, kCube, 10, QStringLiteral("こばこ"));
  // A file of the chosen name itself, an older copy of file 2 and a file 4 of an earlier export.
  const QString chosen = out + QStringLiteral("/net.dxf");
  // The contents differ from file to file, so the checks below can tell a file that was left alone
  // from one that was written again.
  testsupport::WriteBytes(chosen, "mine");
  testsupport::WriteBytes(out + QStringLiteral("/net2.dxf"), "old");
  testsupport::WriteBytes(out + QStringLiteral("/net4.dxf"), "older");
  // Set beforehand so that an export which cleared it, as a save would, is noticed at the end.
  ModelChanged = 1;
  ModelName = QStringLiteral("もでる");
  // The scripted answers are for the save dialog and for the box that reports the end.
  DialogSeam::ScriptText(chosen);
  DialogSeam::ScriptReply(platform::kOk);
  ExportNetsDxf();

  EXPECT_EQ(OutFiles(), (QStringList{"net.dxf", "net1.dxf", "net2.dxf", "net3.dxf", "net4.dxf"}));
  EXPECT_EQ(testsupport::ReadBytes(chosen), QByteArray("mine"));
  EXPECT_EQ(testsupport::ReadBytes(out + QStringLiteral("/net4.dxf")), QByteArray("older"));
  const char *names[] = {"さいころ", "はこ", "こばこ"};
  // File k holds the part in row k - 1, so the name at its end shows that numbers and parts run in
  // step.
  for (int k = 1; k <= 3; ++k) {
    const QByteArray text = testsupport::ReadBytes(out + QStringLiteral("/net%1.dxf").arg(k));
    EXPECT_TRUE(text.startsWith(kFourLineTemplate + "0\r\nLINE\r\n8\r\nSTEP\r\n")) << k;
    EXPECT_TRUE(text.endsWith(NetFileEnd(QString::fromUtf8(names[k - 1])))) << k;
  }
  const auto &shown = DialogSeam::Shown();
  // Two boxes in all: net2.dxf was there already and is replaced without a question, unlike the
  // model export, which asks first.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].kind, QStringLiteral("save"));
  EXPECT_EQ(shown[0].prompt, QStringLiteral("展開図DXF形式保存"));
  EXPECT_EQ(shown[0].filter,
            QStringLiteral("モデルのファイル (*.dxf)|*.dxf|すべてのファイル (*.*)|*.*"));
  EXPECT_EQ(shown[1].prompt, QStringLiteral("展開図をDXF形式で保存完了"));
  EXPECT_EQ(shown[1].style, platform::kOkOnly);
  EXPECT_EQ(ModelChanged, 1) << "an export is not a save";
  EXPECT_EQ(NetOutputPath, chosen);
  // The counter is left one past the last number written: three files, so 4.
  EXPECT_EQ(NetFileCounter, 4);
  ExpectAtRest();
}

// The toolkit's own save dialog, accepted with the name it proposes: the files are numbered after
// the whole proposed name.
TEST_F(DxfExport, AcceptingTheProposedNameNumbersTheFilesAfterIt) {
  partfix::AddPart(0, 1, kCube, 20, QStringLiteral("さいころ"));
  const QString keepFolder = platform::WorkingFolder();
  // The proposed name is resolved against the working folder, so that folder is moved to out for
  // the length of the export. It belongs to the whole process and must be put back for the other
  // tests.
  ASSERT_TRUE(platform::SetWorkingFolder(out));
  // The callback gets the real Qt dialog and presses Return in its name field without typing,
  // which accepts the name already there. The field is found by the object name Qt gives it inside
  // its own dialog, so this depends on Qt's dialog and not the system's.
  DialogSeam::ScriptFileDialog([](QFileDialog &dlg) {
    QTest::keyClick(dlg.findChild<QLineEdit *>(QStringLiteral("fileNameEdit")), Qt::Key_Return);
  });
  DialogSeam::ScriptReply(platform::kOk);
  ExportNetsDxf();
  platform::SetWorkingFolder(keepFolder);
  // The path kept is tenkai.dxf, but the file carries the number: the four characters ".dxf" go
  // and "1.dxf" is added.
  EXPECT_EQ(OutFiles(), QStringList{QStringLiteral("tenkai1.dxf")});
  EXPECT_EQ(NetOutputPath, out + QStringLiteral("/tenkai.dxf"));
}

TEST_F(DxfExport, NetExportSettingsOffStillWriteTheName) {
  struct Case {
    const char *what;
    bool tabsOff, labelsOff;
    // What the files must contain: steps stands for glue tab lines, connects for joint marks and
    // their labels.
    bool steps, connects;
  } cases[] = {
      {"all on", false, false, true, true},
      {"glue tabs off", true, false, false, true},
      {"joint numbers off", false, true, true, false},
  };
  for (const Case &c : cases) {
    partfix::ResetAll();
    partfix::AddPart(0, 1, kLongBox, 30, QStringLiteral("どう"));
    partfix::AddPart(1, 2, kCube, 20, QStringLiteral("あたま"));
    // Without a joint there would be no CONNECT lines at all, and the case with joint numbers off
    // could not be told from the one with all on.
    partfix::Join(1, 1, 2, 1, -45, 0, 0);
    GlueTabsOff = c.tabsOff;
    JointLabelsOff = c.labelsOff;
    NetPatternsOff = 0;
    // The first three letters give each case its own files, all1.dxf, glu1.dxf and joi1.dxf, so
    // one case can't pass on the output of another.
    const QString chosen = out + QStringLiteral("/%1.dxf").arg(QString::fromLatin1(c.what).left(3));
    DialogSeam::ScriptText(chosen);
    DialogSeam::ScriptReply(platform::kOk);
    ExportNetsDxf();
    for (int k = 1; k <= 2; ++k) {
      const QByteArray text = testsupport::ReadBytes(NetDxfFileName(chosen, k));
      // Stops here on an empty result, because the checks for text that must be absent would pass
      // on it.
      ASSERT_FALSE(text.isEmpty()) << c.what << k;
      EXPECT_EQ(text.contains("STEP"), c.steps) << c.what << k;
      EXPECT_EQ(text.contains("CONNECT"), c.connects) << c.what << k;
      // A joint label is a text beginning with "<", such as <11>, so the label is checked apart
      // from the lines of the CONNECT layer.
      EXPECT_EQ(text.contains("\r\n<"), c.connects) << c.what << k;
      EXPECT_TRUE(text.contains("\r\n1\r\n[")) << c.what << k;
    }
    GlueTabsOff = JointLabelsOff = 0;
  }
}

// Every way the net export ends without writing its files.
TEST_F(DxfExport, NetExportEndsWithoutFilesAndLeavesItsFlagsAtRest) {
  struct Case {
    const char *what;
    // A plain function pointer, so the lambdas can't capture anything and get the fixture as their
    // argument instead.
    void (*setUp)(DxfExport &);
    std::vector<int> replies; // scripted box replies
    const char *chosen;       // scripted save dialog ("" cancels, nullptr: no dialog)
    int guide;                // the guide text left in the guide line, -1 none checked
    const char *box;          // the last box shown, nullptr none
  };
  const Case cases[] = {
      {"print run going on", [](DxfExport &) { JobRunning = 1; }, {}, nullptr, -1, nullptr},
      {"no solids", [](DxfExport &) {}, {platform::kOk}, nullptr, -1, "立体がありません"},
      {"a part without a net",
       [](DxfExport &) {
         partfix::AddPart(0, 1, kCube, 20, QStringLiteral("こわれ"));
         // Row 1 of the solid table belongs to the part just added as solid 1. Changing its face
         // count to 3 leaves a solid the export refuses to unfold.
         SolidTable(1, kRowFaceCount) = 3;
       },
       {platform::kOk, platform::kOk},
       nullptr,
       -1,
       "本バージョンでは展開できない立体あり！中止します"},
      {"Escape pressed twice",
       [](DxfExport &) {
         partfix::AddPart(0, 1, kCube, 20, QStringLiteral("さいころ"));
         BatchAbortCount = 1; // one press already counted, one more now
         // Clears any press still latched, so the one that follows is the only new one.
         platform::ClearEscapeLatch();
         PressEscape();
       },
       {},
       nullptr,
       12,
       nullptr},
      {"dialog cancelled",
       [](DxfExport &) { partfix::AddPart(0, 1, kCube, 20, QStringLiteral("さいころ")); },
       {},
       "",
       12,
       nullptr},
      {"template missing",
       [](DxfExport &t) {
         partfix::AddPart(0, 1, kCube, 20, QStringLiteral("さいころ"));
         QFile::remove(t.app + QStringLiteral("/moyou/ex.dxf"));
       },
       {},
       "/out/net.dxf",
       12,
       nullptr},
      {"folder not writable",
       [](DxfExport &) { partfix::AddPart(0, 1, kCube, 20, QStringLiteral("さいころ")); },
       {},
       "/out/gone/net.dxf",
       12,
       nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    partfix::ResetAll();
    // Written again for each case, because the case with the missing template deletes it.
    testsupport::WriteBytes(app + QStringLiteral("/moyou/ex.dxf"), kFourLineTemplate);
    DialogSeam::Reset();
    // The "-" is a marker: the guide check then passes only if this export wrote its own text, not
    // on one left by the case before.
    SetGuideLabel(QStringLiteral("-"));
    c.setUp(*this);
    for (int r : c.replies)
      DialogSeam::ScriptReply(r);
    // Three situations share this field: a null pointer scripts nothing, an empty string scripts
    // an empty answer, which is a cancel, and other text is a path below the scratch folder. The
    // folder out/gone is not created, so writing there must fail.
    if (c.chosen)
      DialogSeam::ScriptText(*c.chosen ? app + QString::fromUtf8(c.chosen) : QString());
    ExportNetsDxf();
    EXPECT_TRUE(OutFiles().isEmpty());
    if (c.guide >= 0) {
      EXPECT_EQ(GuideLabel(), Guide(c.guide));
    }
    const auto &shown = DialogSeam::Shown();
    // The save dialog has to be the first box shown, and the next check wants it exactly in the
    // cases that scripted an answer for it. A refusal must therefore come before the user is asked
    // for a name.
    const bool dialog = !shown.empty() && shown[0].kind == QStringLiteral("save");
    EXPECT_EQ(dialog, c.chosen != nullptr);
    if (c.box) {
      ASSERT_FALSE(shown.empty());
      EXPECT_EQ(shown.back().prompt, QString::fromUtf8(c.box));
    } else {
      // The save dialog may be among the boxes shown, so each is checked by its kind: none may be
      // a message box.
      for (const auto &box : shown)
        EXPECT_NE(box.kind, QStringLiteral("msgbox")) << box.prompt.toStdString();
    }
    // Must be back at 0 even where the case itself set it to 1, or the next export would start
    // with a press already counted.
    EXPECT_EQ(BatchAbortCount, 0);
    EXPECT_EQ(ModelChanged, 0);
    ExpectAtRest();
    // Lowered after the checks, so the next case does not begin as if a print run were going on.
    JobRunning = 0;
  }
}

} // namespace

namespace {

// One 3DFACE of the model file: its head lines end with CR LF, its groups with CR alone, the
// corners in drawing units.
QByteArray FaceText(int layer, const std::vector<std::array<int, 3>> &corners) {
  // Each face has its own layer, named by its number. The CR LF after the layer name is the last
  // one of the face; the coordinates that follow use CR alone.
  QByteArray t = "0\r\n3DFACE\r\n8\r\nkirevo" + QByteArray::number(layer) + "\r\n";
  for (int c = 0; c < 4; ++c)
    for (int axis = 0; axis < 3; ++axis) {
      // The corners are kept as whole hundredths so the tables stay readable; the division below
      // turns 20 into .2.
      const int v = corners[static_cast<size_t>(c)][static_cast<size_t>(axis)];
      // The group code is two digits, the axis from 1 to 3 and the corner from 0 to 3: corner 0
      // gives 10, 20, 30 and corner 3 gives 13, 23, 33.
      t += QByteArray::number(axis + 1) + QByteArray::number(c) + "\r" +
           platform::NumText(v / 100.0).toLatin1() + "\r";
    }
  return t;
}

// The model file needs no template: its section lines are written by the export itself and end
// with CR alone.
TEST_F(DxfExport, CubeModelIsSixFacesOnLayersFromZeroBetweenTheSectionLines) {
  partfix::AddPart(0, 1, kCube, 20, QStringLiteral("さいころ"));
  DxfWriter dxf;
  BuildModelDxf(dxf);
  // The front cap, the four sides, the back cap; the depth axis reversed (front z -20 is .2).
  const std::vector<std::vector<std::array<int, 3>>> faces = {
      {{-20, -20, 20}, {20, -20, 20}, {20, 20, 20}, {-20, 20, 20}},
      {{-20, -20, 20}, {-20, -20, -20}, {20, -20, -20}, {20, -20, 20}},
      {{20, -20, 20}, {20, -20, -20}, {20, 20, -20}, {20, 20, 20}},
      {{20, 20, 20}, {20, 20, -20}, {-20, 20, -20}, {-20, 20, 20}},
      {{-20, 20, 20}, {-20, 20, -20}, {-20, -20, -20}, {-20, -20, 20}},
      {{20, -20, -20}, {-20, -20, -20}, {-20, 20, -20}, {20, 20, -20}},
  };
  QByteArray expected = "0\rSECTION\r2\rENTITIES\r";
  // The position in the list is the layer number, so the order of the faces is checked together
  // with their corners.
  for (size_t f = 0; f < faces.size(); ++f)
    expected += FaceText(static_cast<int>(f), faces[f]);
  expected += "0\rENDSEC\r0\rEOF\r";
  EXPECT_EQ(dxf.Text(), expected);
  ExpectAtRest();
}

TEST_F(DxfExport, ModelWithMoreThanNineThousandPointsIsWrittenWhole) {
  // 127 twelve-cornered prisms: 86 points each, 10,922 in all; each gives 12 side faces and two
  // fans of 13 triangles.
  netfix::Outline twelve;
  for (int k = 0; k < 12; ++k) {
    // Steps of 30 degrees, turned into radians. Rounding to whole units gives (30, 0), (26, -15)
    // and so on.
    const double a = -k * 30 * 0.01745328888888889;
    twelve.push_back({static_cast<int>(std::lround(30 * std::cos(a))),
                      static_cast<int>(std::lround(30 * std::sin(a)))});
  }
  for (int p = 0; p < 127; ++p) {
    partfix::AddPart(p, p + 1, twelve, 5, QStringLiteral("p%1").arg(p));
    // The parts stand 10 units apart from x = -600 to 390. From part 100 on the places are used
    // again, which does not matter here because only the faces are counted.
    PartsTable(p, kPartX) = static_cast<int16_t>(-600 + 10 * (p % 100));
  }
  DxfWriter dxf;
  BuildModelDxf(dxf);
  // 38 faces for each prism, 4,826 in all. Output cut off at a full point table would give fewer.
  EXPECT_EQ(dxf.Text().count("3DFACE"), 127 * (12 + 2 * 13));
  // The triangles of one cap share a layer, so a prism takes 12 + 2 = 14 layers and the last of
  // the 1,778 is number 1777.
  EXPECT_TRUE(dxf.Text().contains("\r\nkirevo" + QByteArray::number(127 * 14 - 1) + "\r\n"));
  EXPECT_TRUE(dxf.Text().endsWith("0\rENDSEC\r0\rEOF\r"));
}

TEST_F(DxfExport, ModelExportAsksBeforeReplacingAndIsNotASave) {
  struct Case {
    const char *what;
    bool solids;
    bool exists;
    // Answers in the order the boxes appear: first the question about replacing, if the file
    // exists, then the box that reports the end.
    std::vector<int> replies;
    const char *chosen; // nullptr: no dialog; "": cancelled
    bool written;
    int guide; // -1: not checked
    const char *lastBox;
  };
  const Case cases[] = {
      {"new file",
       true,
       false,
       {platform::kOk},
       "/out/m.dxf",
       true,
       -1,
       "モデルをDXF形式で保存完了"},
      {"replaced after Yes",
       true,
       true,
       {platform::kYes, platform::kOk},
       "/out/m.dxf",
       true,
       -1,
       "モデルをDXF形式で保存完了"},
      {"kept after No",
       true,
       true,
       {platform::kNo},
       "/out/m.dxf",
       false,
       12,
       "上書きしてよろしいですか？"},
      {"dialog cancelled", true, false, {}, "", false, 12, nullptr},
      {"folder not writable", true, false, {}, "/out/gone/m.dxf", false, 12, nullptr},
      {"no solids", false, false, {platform::kOk}, nullptr, false, -1, "モデルが画面にありません"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    partfix::ResetAll();
    DialogSeam::Reset();
    // Emptied for each case, since an earlier one leaves its m.dxf there and the question about
    // replacing would then appear in a case that scripts no answer to it.
    QDir(out).removeRecursively();
    QDir(app).mkpath(QStringLiteral("out"));
    if (c.solids)
      partfix::AddPart(0, 1, kCube, 20, QStringLiteral("さいころ"));
    const QString path = out + QStringLiteral("/m.dxf");
    if (c.exists)
      testsupport::WriteBytes(path, "old");
    ModelChanged = 1;
    SetGuideLabel(QStringLiteral("-"));
    for (int r : c.replies)
      DialogSeam::ScriptReply(r);
    if (c.chosen)
      DialogSeam::ScriptText(*c.chosen ? app + QString::fromUtf8(c.chosen) : QString());
    ExportModelDxf();
    const QByteArray text = testsupport::ReadBytes(path);
    // The start of a finished model file, section lines and first face together. For the cases
    // that write nothing it must not be there.
    EXPECT_EQ(text.startsWith("0\rSECTION\r2\rENTITIES\r0\r\n3DFACE"), c.written);
    // After No, the old file must still have its contents, not just its name.
    if (c.exists && !c.written) {
      EXPECT_EQ(text, QByteArray("old"));
    }
    if (c.guide >= 0) {
      EXPECT_EQ(GuideLabel(), Guide(c.guide));
    }
    const auto &shown = DialogSeam::Shown();
    if (c.chosen) {
      ASSERT_FALSE(shown.empty());
      EXPECT_EQ(shown[0].prompt, QStringLiteral("DXF形式でのモデルエクスポート"));
    }
    if (c.lastBox) {
      ASSERT_FALSE(shown.empty());
      EXPECT_EQ(shown.back().prompt, QString::fromUtf8(c.lastBox));
    }
    // Stays 1 whether the file was written or not.
    EXPECT_EQ(ModelChanged, 1);
    ExpectAtRest();
  }
}

// A python3 that has ezdxf, or empty when there is none.
QString PythonWithEzdxf() {
  // The system's own interpreter is tried first, then whichever one the search path gives.
  for (const QString &python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
    // With -1 the wait has no time limit. It returns false when the program could not be started,
    // so a missing interpreter simply leads to the next one.
    if (p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
      return python;
  }
  return QString();
}

// Reads every file with ezdxf, audits it and prints one line per file: its name, the audit's
// error count, the entity counts by type and the layers the entities use.
const char *const kReadScript = R"(
import sys, collections, ezdxf
for path in sys.argv[1:]:
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    msp = doc.modelspace()
    kinds = collections.Counter(e.dxftype() for e in msp)
    layers = sorted(set(e.dxf.layer for e in msp))
    texts = [e.dxf.text for e in msp if e.dxftype() == 'TEXT']
    print(path.rsplit('/', 1)[-1], 'errors=%d' % len(auditor.errors),
          ' '.join('%s=%d' % kv for kv in sorted(kinds.items())),
          'layers=' + ','.join(layers), 'texts=' + ','.join(texts), sep='|')
)";

// Both exports on a disk that fills or into a folder that is gone: the old file stays, the
// export ends with guide 12 and without its success box.
TEST_F(DxfExport, AFailedWriteKeepsTheOldFileAndShowsNoSuccess) {
  partfix::AddPart(0, 1, kCube, 20, QStringLiteral("さいころ"));
  const auto failed = [](const char *success) {
    // The message is captured by value because this function is called after the outer one has
    // returned; the literal it points to lives as long as the program.
    return [success] {
      EXPECT_EQ(GuideLabel(), Guide(kGuideCancelled));
      for (const platform::ShownBox &b : DialogSeam::Shown())
        EXPECT_NE(b.prompt, QString::fromUtf8(success));
    };
  };
  // Run before each attempt, so that the boxes and the guide text examined afterwards belong to
  // that attempt alone.
  const auto start = [] {
    DialogSeam::Reset();
    SetGuideLabel(QStringLiteral("-"));
  };
  const testsupport::FailingWriter writers[] = {
      {"net DXF", out + QStringLiteral("/net1.dxf"), 100,
       [&] {
         start();
         // The name chosen is net.dxf, while the file to be kept is net1.dxf, the one the first
         // part is written to. No OK is scripted, because no success box may appear.
         DialogSeam::ScriptText(out + QStringLiteral("/net.dxf"));
         ExportNetsDxf();
       },
       failed("展開図をDXF形式で保存完了")},
      {"model DXF", out + QStringLiteral("/m.dxf"), 100,
       [&] {
         start();
         DialogSeam::ScriptText(out + QStringLiteral("/m.dxf"));
         DialogSeam::ScriptReply(platform::kYes); // replace the old file
         ExportModelDxf();
       },
       failed("モデルをDXF形式で保存完了")},
  };
  for (const testsupport::FailingWriter &w : writers)
    testsupport::ExpectFailedWritesKeepTheOldFile(w);
  ExpectAtRest();
}

TEST_F(DxfExport, ADxfReaderReadsEveryFileWeWrite) {
  const QString python = PythonWithEzdxf();
  if (python.isEmpty())
    GTEST_SKIP() << "python3 with ezdxf is not installed";
  // The installation's own template, a box with a cube joined to it, and a pentagonal prism.
  QFile::remove(app + QStringLiteral("/moyou/ex.dxf"));
  // The fixture's short template has to be removed first, because QFile::copy does not replace an
  // existing file.
  ASSERT_TRUE(QFile::copy(QStringLiteral(KIREVO_SOURCE_DIR "/install/moyou/ex.dxf"),
                          app + QStringLiteral("/moyou/ex.dxf")));
  partfix::AddPart(0, 1, kLongBox, 30, QStringLiteral("どう"));
  partfix::AddPart(1, 2, kCube, 20, QStringLiteral("あたま"));
  partfix::Join(1, 1, 2, 1, -45, 0, 0);
  partfix::AddPart(2, 3, {{0, -40}, {38, -12}, {24, 32}, {-24, 32}, {-38, -12}}, 20,
                   QStringLiteral("ごかく"));
  // Moves the pentagonal prism clear of the box, which is 100 units to either side of its middle.
  PartsTable(2, kPartX) = 200;
  DialogSeam::ScriptText(out + QStringLiteral("/net.dxf"));
  DialogSeam::ScriptReply(platform::kOk);
  ExportNetsDxf();
  // The model file of the same parts, the cube standing free beside the box.
  PartsTable(1, kPartParent) = 0;
  PartsTable(1, kPartX) = -200;
  DialogSeam::ScriptText(out + QStringLiteral("/model.dxf"));
  DialogSeam::ScriptReply(platform::kOk);
  ExportModelDxf();
  const QStringList files = OutFiles();
  ASSERT_EQ(files, (QStringList{"model.dxf", "net1.dxf", "net2.dxf", "net3.dxf"}));

  QStringList args{QStringLiteral("-c"), QString::fromLatin1(kReadScript)};
  for (const QString &f : files)
    args << out + QStringLiteral("/") + f;
  QProcess p;
  p.start(python, args);
  ASSERT_TRUE(p.waitForFinished(-1));
  const QString err = QString::fromUtf8(p.readAllStandardError());
  ASSERT_EQ(p.exitCode(), 0) << err.toStdString();
  const QStringList lines =
      QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  // Checked with an assertion that stops the test, since the lines are taken by index below.
  ASSERT_EQ(lines.size(), 4) << err.toStdString();

  // What the files hold, counted here from their text, and what the reader made of them.
  auto count = [&](const QString &f, const QByteArray &what) {
    return static_cast<int>(testsupport::ReadBytes(out + QStringLiteral("/") + f).count(what));
  };
  // The model: the box's and the cube's six faces each, the pentagon's five sides and two fans of
  // six triangles, one layer per face.
  const int modelFaces = 6 + 6 + 5 + 2 * 6;
  QStringList modelLayers;
  // The twelve faces of the box and the cube and the prism's five sides and two caps give 19
  // layers, although the fans make the number of faces 29.
  for (int k = 0; k < 6 + 6 + 7; ++k)
    modelLayers << QStringLiteral("kirevo%1").arg(k);
  // Sorted as text, as the script does it: kirevo10 comes before kirevo2.
  modelLayers.sort();
  EXPECT_EQ(lines[0].toStdString(), QStringLiteral("model.dxf|errors=0|3DFACE=%1|layers=%2|texts=")
                                        .arg(modelFaces)
                                        .arg(modelLayers.join(u','))
                                        .toStdString());
  const char *names[] = {"どう", "あたま", "ごかく"};
  for (int k = 1; k <= 3; ++k) {
    const QString f = QStringLiteral("net%1.dxf").arg(k);
    SCOPED_TRACE(f.toStdString());
    const int lineCount = count(f, "\r\nLINE\r\n");
    const int base = count(f, "\r\n8\r\nBASE\r\n"), step = count(f, "\r\n8\r\nSTEP\r\n");
    const int connect = count(f, "\r\n8\r\nCONNECT\r\n");
    // Each LINE must lie on one of the three drawing layers, and nothing but lines may lie there.
    // A label put on CONNECT, for example, would make the sum too large.
    EXPECT_EQ(lineCount, base + step + connect);
    EXPECT_GT(base, 0);
    EXPECT_GT(step, 0);
    EXPECT_EQ(connect > 0, k <= 2) << "the joint marks on both nets of the joint";
    QStringList layers{QStringLiteral("BASE"), QStringLiteral("INFO"), QStringLiteral("STEP")};
    QString texts;
    if (k <= 2) {
      // Position 1 keeps the list in alphabetical order, BASE, CONNECT, INFO, STEP, to match the
      // sorted layers the script prints.
      layers.insert(1, QStringLiteral("CONNECT"));
      // The label comes before the name because the script lists texts in file order and the name
      // closes the file.
      texts = QStringLiteral("<11>,");
    }
    texts += QStringLiteral("[") + QString::fromUtf8(names[k - 1]) + QStringLiteral("]");
    const int textCount = count(f, "\r\nTEXT\r\n");
    // The counts taken from the raw text must equal those the reader found, so an entity it
    // dropped or misread shows up even when its audit reports no error.
    EXPECT_EQ(lines[k].toStdString(),
              QStringLiteral("%1|errors=0|LINE=%2 TEXT=%3|layers=%4|texts=%5")
                  .arg(f)
                  .arg(lineCount)
                  .arg(textCount)
                  .arg(layers.join(u','))
                  .arg(texts)
                  .toStdString());
  }
}

} // namespace
