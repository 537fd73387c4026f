// The printer object: its properties and refusals, documents on the recording printer, a PDF of
// two pages checked with the poppler tools, PNG pages, the scripted print setup dialog, a queue
// driver's options and their codes, and the PDF printer's proposed file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>

#include "platform/dialogs.h"
#include "platform/printer.h"
#include "support/disk_limit.h"
#include "support/file_bytes.h"
#include "support/grab.h"
#include "support/kept_outputs.h"

namespace {

using platform::PrinterKind;

// The list's order is part of the fixture: the recording printer comes first and is the one a test
// starts on, and the tests that call SelectEntry(1) mean the PDF printer by its place. A test that
// needs other entries calls SetPrintersForTest again and replaces the whole list.
class PrinterTest : public testing::Test {
protected:
  void SetUp() override {
    platform::SetPrintersForTest({{"Recorder", "rec", "REC:", PrinterKind::Recording, ""},
                                  {"PDF", "PDF", "FILE:", PrinterKind::Pdf, ""},
                                  {"Pages", "png", "FILE:", PrinterKind::PngPages, ""}});
    // The seam is reached through static calls, so answers scripted or seeds kept by an earlier
    // test would otherwise carry over into this one.
    platform::PrintDialogSeam::Reset();
  }
  void TearDown() override { platform::SetPrintersForTest({}); }

  // A flat colour lets a test judge a printed page by one pixel, however far the picture was
  // stretched on its way to the paper.
  static QImage Picture(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
  }
  // Colours through PDF rendering may be off by a step or two.
  static bool Near(QRgb a, QRgb b) {
    // Each channel may differ by at most 7: 248 passes for 255, 247 does not.
    return std::abs(qRed(a) - qRed(b)) < 8 && std::abs(qGreen(a) - qGreen(b)) < 8 &&
           std::abs(qBlue(a) - qBlue(b)) < 8;
  }
  // Gives the tool's standard output and waits at most 30 seconds for it. Neither the start nor
  // the exit code is looked at, so a tool that cannot start gives an empty string; the caller's
  // check on that text, or on the image the tool should have made, is then what fails.
  static QString Run(const QString &program, const QStringList &args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }
};

TEST_F(PrinterTest, RefusedPropertiesKeepTheirValues) {
  platform::PrinterObject &pr = platform::Printer();
  EXPECT_EQ(pr.DeviceName(), "Recorder");
  EXPECT_EQ(pr.PaperSize(), platform::kPaperA4);
  // A setter that refuses returns false and must leave the property as it was, so the getters are
  // read again after the refused calls.
  EXPECT_FALSE(pr.SetPaperSize(4711));
  EXPECT_FALSE(pr.SetOrientation(3));
  EXPECT_FALSE(pr.SetPaperBin(0));
  EXPECT_FALSE(pr.SetPaperMillimetres(100, 100)) << "only a paper of the user's own takes a size";
  EXPECT_EQ(pr.PaperSize(), platform::kPaperA4);
  EXPECT_EQ(pr.Orientation(), platform::kPortrait);
  EXPECT_EQ(pr.PaperBin(), platform::kBinAuto);
  // A4 is 11906 x 16838 twips; landscape swaps them.
  EXPECT_EQ(pr.Width(), 11906);
  EXPECT_EQ(pr.Height(), 16838);
  ASSERT_TRUE(pr.SetOrientation(platform::kLandscape));
  // The paper is still A4; the getters give the sides as the orientation turns them, so the former
  // height is now the width.
  EXPECT_EQ(pr.Width(), 16838);
  // The order matters: the size in millimetres was refused while A4 was chosen, and it is taken
  // once the paper is the user's own.
  ASSERT_TRUE(pr.SetPaperSize(platform::kPaperUser));
  ASSERT_TRUE(pr.SetPaperMillimetres(100, 200));
  // The page is still landscape, so the height is the 100 mm side: 100 / 25.4 * 1440 = 5669.3
  // twips, kept as 5669.
  EXPECT_EQ(pr.Height(), 5669);
}

// A printer list starts on its default printer, else on its first.
TEST_F(PrinterTest, TheDefaultPrinterIsCurrentFirst) {
  struct Case {
    bool secondIsDefault;
    const char *current;
  } cases[] = {{true, "Second"}, {false, "First"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.current);
    // Setting a list chooses the current printer anew, so the second round must land on First
    // although the round before ended on Second. Only the last field of the second entry differs
    // between the rounds.
    platform::SetPrintersForTest(
        {{"First", "rec", "REC:", PrinterKind::Recording, "", false},
         {"Second", "rec", "REC:", PrinterKind::Recording, "", c.secondIsDefault}});
    EXPECT_EQ(platform::Printer().DeviceName(), c.current);
  }
}

TEST_F(PrinterTest, RecordingKeepsEachDocumentsPagesAndCountsCancels) {
  platform::PrinterObject &pr = platform::Printer();
  const QImage red = Picture(10, 20, qRgb(255, 0, 0));
  // No call opens a document by name: the first output after a finished or cancelled one does.
  // This line is recorded as an item of its own beside the picture.
  pr.Print("");
  // After the picture come its place and size on the page, then the part of the picture to take.
  // That part is in twips at 15 to a pixel: 150 x 300 is the whole 10 x 20 picture, and 75, 150,
  // 75, 150 on the next page is its lower right quarter.
  pr.PaintPicture(red, 0, 0, 300, 600, 0, 0, 150, 300);
  pr.NewPage();
  pr.PaintPicture(red, 10, 20, 30, 40, 75, 150, 75, 150);
  ASSERT_TRUE(pr.EndDoc());
  // Painting after EndDoc opens a second document. KillDoc drops it, so it shows in the cancelled
  // count and adds nothing to the list of documents.
  pr.PaintPicture(red, 0, 0, 1, 1, 0, 0, 1, 1);
  pr.KillDoc();
  EXPECT_FALSE(pr.DocumentOpen());
  const platform::PrintRecord &rec = platform::RecordedPrinting();
  ASSERT_EQ(rec.documents.size(), 1u);
  ASSERT_EQ(rec.documents[0].size(), 2u);
  EXPECT_EQ(rec.documents[0][0].size(), 2u) << "the text line and the picture";
  EXPECT_EQ(rec.documents[0][1][0].source, QRectF(75, 150, 75, 150));
  EXPECT_EQ(rec.cancelled, 1);
  EXPECT_TRUE(pr.EndDoc()) << "ending with no document open does nothing";
  EXPECT_EQ(rec.documents.size(), 1u);
}

TEST_F(PrinterTest, PdfOfTwoDocumentsHoldsBothPagesAtThePaperSize) {
  QTemporaryDir dir;
  const QString path = dir.filePath("nets.pdf");
  platform::PrinterObject &pr = platform::Printer();
  ASSERT_TRUE(pr.SelectEntry(1));
  // Naming the file beforehand keeps the save dialog away; a PDF printer without a file asks for
  // one, as a later test shows.
  pr.SetOutputFile(path);
  // StartPrintOutput and EndPrintOutput bracket the documents that go into one file. EndDoc
  // finishes a document, but the file is put at its path by EndPrintOutput, so the poppler tools
  // can read it only after that call.
  platform::StartPrintOutput();
  // Two documents of one page each: one file with two pages.
  pr.PaintPicture(Picture(100, 100, qRgb(255, 0, 0)), 0, 0, pr.ScaleWidth(), pr.ScaleWidth(), 0, 0,
                  1500, 1500);
  ASSERT_TRUE(pr.EndDoc()) << pr.LastError().toStdString();
  pr.PaintPicture(Picture(100, 100, qRgb(0, 0, 255)), 0, 0, pr.ScaleWidth(), pr.ScaleWidth(), 0, 0,
                  1500, 1500);
  ASSERT_TRUE(pr.EndDoc()) << pr.LastError().toStdString();
  ASSERT_TRUE(platform::EndPrintOutput());
  testsupport::KeepOutput(path);
  const QString info = Run("pdfinfo", {path});
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595 x 842 pts \\(A4\\)")))
      << info.toStdString();
  // At 20 dots an inch an A4 page is about 165 x 234 pixels, small but enough to sample. The tool
  // adds the page number to the prefix p, which gives p-1.png and p-2.png.
  Run("pdftoppm", {"-png", "-r", "20", path, dir.filePath("p")});
  const QImage one(dir.filePath("p-1.png")), two(dir.filePath("p-2.png"));
  ASSERT_FALSE(one.isNull());
  ASSERT_FALSE(two.isNull());
  // The picture covers the printable width from the 5 mm margin on.
  EXPECT_TRUE(Near(one.pixel(one.width() / 2, one.width() / 3), qRgb(255, 0, 0)));
  EXPECT_TRUE(Near(two.pixel(two.width() / 2, two.width() / 3), qRgb(0, 0, 255)));
  // Three rows from the foot is far below the square, which ends before 210 mm of the page's 297,
  // so bare paper must show here.
  EXPECT_TRUE(Near(one.pixel(one.width() / 2, one.height() - 3), qRgb(255, 255, 255)));
}

// The trailer (the cross-reference stream's dictionary) names the document's information
// dictionary by a reference to an object of its own, which the cross-reference stream finds.
TEST_F(PrinterTest, PdfTrailerNamesItsInfoByReference) {
  const QString path = testsupport::TestScratch() + "/info.pdf";
  platform::PrinterObject &pr = platform::Printer();
  ASSERT_TRUE(pr.SelectEntry(1));
  pr.SetOutputFile(path);
  platform::StartPrintOutput();
  pr.PaintPicture(Picture(4, 4, qRgb(0, 0, 0)), 0, 0, 60, 60, 0, 0, 60, 60);
  ASSERT_TRUE(pr.EndDoc()) << pr.LastError().toStdString();
  ASSERT_TRUE(platform::EndPrintOutput());
  const QByteArray bytes = testsupport::ReadBytes(path);
  // startxref gives the cross-reference stream, whose dictionary is the trailer.
  const qsizetype start = bytes.lastIndexOf("startxref\n");
  ASSERT_GE(start, 0);
  // The ten characters of the keyword and its line end are skipped; the digits up to the next line
  // end are the byte offset of the cross-reference stream. From that offset to the word "stream"
  // lies its dictionary.
  const qint64 xref =
      bytes.mid(start + 10, bytes.indexOf('\n', start + 10) - start - 10).toLongLong();
  const QString trailer =
      QString::fromLatin1(bytes.mid(xref, bytes.indexOf("stream", xref) - xref));
  EXPECT_TRUE(trailer.contains(QStringLiteral("/Type /XRef"))) << trailer.toStdString();
  // The pattern wants an object number, generation 0 and the R of a reference, so a dictionary
  // written in place after /Info would not match. The number captured is what qpdf is asked to
  // show.
  const QRegularExpressionMatch info = QRegularExpression(R"(/Info (\d+) 0 R\b)").match(trailer);
  ASSERT_TRUE(info.hasMatch()) << trailer.toStdString();
  // The object as a reader finds it through the cross-reference stream.
  EXPECT_EQ(Run("qpdf", {"--show-object=" + info.captured(1), path}).trimmed(),
            QStringLiteral("<< /Creator (KIREVO) /Producer (KIREVO) >>"));
}

TEST_F(PrinterTest, PdfWithoutAFileAsksForOneAndFailsWhenCancelled) {
  platform::PrinterObject &pr = platform::Printer();
  ASSERT_TRUE(pr.SelectEntry(1));
  platform::StartPrintOutput();
  // The answer is queued before anything is printed, because the dialog takes it from the script
  // when it comes up during the printing. This one plays the user's cancel.
  platform::DialogSeam::ScriptText("");
  pr.PaintPicture(Picture(4, 4, qRgb(0, 0, 0)), 0, 0, 60, 60, 0, 0, 60, 60);
  EXPECT_FALSE(pr.EndDoc());
  // The failed EndDoc must still close the document, or the next output would run on into it.
  EXPECT_FALSE(pr.DocumentOpen());
  EXPECT_TRUE(platform::PrintOutputCancelled()) << "the user's cancel, not a fault";
  ASSERT_EQ(platform::DialogSeam::Shown().size(), 1u);
  EXPECT_EQ(platform::DialogSeam::Shown()[0].kind, "save");
  platform::StartPrintOutput();
  EXPECT_FALSE(platform::PrintOutputCancelled()) << "a new output has been declined nothing";
}

TEST_F(PrinterTest, AnExistingFileAskedForIsReplacedOnlyAfterAsking) {
  QTemporaryDir dir;
  const QString path = dir.filePath("old.pdf");
  QFile old(path);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  platform::PrinterObject &pr = platform::Printer();
  ASSERT_TRUE(pr.SelectEntry(1));
  // No comes first because the old file must still be there for the second round to ask about.
  // Each round queues two answers: the path for the save dialog, then the reply to the question
  // about replacing.
  for (int reply : {platform::kNo, platform::kYes}) {
    platform::StartPrintOutput();
    platform::DialogSeam::ScriptText(path);
    platform::DialogSeam::ScriptReply(reply);
    pr.PaintPicture(Picture(4, 4, qRgb(0, 0, 0)), 0, 0, 60, 60, 0, 0, 60, 60);
    EXPECT_EQ(pr.EndDoc(), reply == platform::kYes);
    EXPECT_EQ(platform::PrintOutputCancelled(), reply == platform::kNo);
  }
  EXPECT_TRUE(platform::EndPrintOutput());
  testsupport::KeepOutput(path);
  // The old content is three bytes long, so a larger file can only be the new one.
  EXPECT_GT(QFile(path).size(), 3) << "replaced after the Yes";
  // Entry 0 is the save dialog of the first round; entry 1 is the question that followed it.
  EXPECT_EQ(platform::DialogSeam::Shown()[1].prompt, "上書きしてよろしいですか？");
}

TEST_F(PrinterTest, PngPagesAreNumberedThroughTheOutput) {
  QTemporaryDir dir;
  // The last field presets the entry's output, here the folder for the pages, so the printer has
  // no need to ask.
  platform::SetPrintersForTest(
      {{"Pages", "png", "FILE:", PrinterKind::PngPages, dir.filePath("out")}});
  platform::PrinterObject &pr = platform::Printer();
  pr.PaintPicture(Picture(10, 10, qRgb(0, 128, 0)), 0, 0, 1440, 1440, 0, 0, 150, 150);
  // Ending right after NewPage still gives the blank page a file. The first document therefore
  // makes pages 1 and 2, and the second goes on with 3 instead of starting again at 1 and
  // overwriting.
  pr.NewPage();
  ASSERT_TRUE(pr.EndDoc());
  pr.Print("");
  ASSERT_TRUE(pr.EndDoc());
  testsupport::KeepOutput(dir.filePath("out"));
  const QStringList files = QDir(dir.filePath("out")).entryList({"*.png"});
  EXPECT_EQ(files, (QStringList{"page-001.png", "page-002.png", "page-003.png"}));
  const QImage first(dir.filePath("out/page-001.png"));
  // 210 / 25.4 * 96 = 793.7 and 297 / 25.4 * 96 = 1122.5, rounded to 794 and 1123.
  EXPECT_EQ(first.size(), QSize(794, 1123)) << "A4 at 96 pixels an inch";
  // One inch of green from the 5 mm margin (19 pixels) on.
  EXPECT_EQ(first.pixel(19 + 48, 19 + 48), qRgb(0, 128, 0));
  // The 1440 twips are 96 pixels, so the square covers columns 19 to 114 and column 119 is already
  // paper.
  EXPECT_EQ(first.pixel(19 + 100, 19 + 48), qRgb(255, 255, 255));
}

// Every name in the folder, hidden ones included, so a temporary file left behind shows.
QStringList Entries(const QString &folder) {
  // Sorting by name gives the list a fixed order, so a test can compare it whole.
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

TEST_F(PrinterTest, APdfOutputIsWrittenOnceWithItsEndedDocumentsOnly) {
  const QString dir = testsupport::TestScratch();
  const QString path = dir + "/nets.pdf";
  // The known old content shows whether the path is touched before the output ends; the loop reads
  // it back after each finished document.
  testsupport::WriteBytes(path, "old");
  platform::PrinterObject &pr = platform::Printer();
  ASSERT_TRUE(pr.SelectEntry(1));
  pr.SetOutputFile(path);
  platform::StartPrintOutput();
  const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
  for (int doc = 0; doc < 3; ++doc) {
    pr.PaintPicture(Picture(100, 100, colours[doc]), 0, 0, pr.ScaleWidth(), pr.ScaleWidth(), 0, 0,
                    1500, 1500);
    pr.NewPage();
    pr.Print("");
    if (doc == 1) {
      pr.KillDoc(); // the second document is cancelled part-way
      continue;
    }
    ASSERT_TRUE(pr.EndDoc()) << pr.LastError().toStdString();
    EXPECT_EQ(testsupport::ReadBytes(path), "old")
        << "the file is put in place when the output ends";
  }
  ASSERT_TRUE(platform::EndPrintOutput());
  EXPECT_EQ(Entries(dir), QStringList{"nets.pdf"}) << "no temporary file is left";
  const QString info = Run("pdfinfo", {path});
  // Three documents of two pages would make six; without the cancelled one, four remain. The \b
  // keeps a count such as 40 from passing.
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+4\\b"))) << info.toStdString();
  Run("pdftoppm", {"-png", "-r", "20", path, dir + "/p"});
  // Red and a blank page, then blue and a blank page: nothing of the cancelled green one.
  const QRgb want[] = {qRgb(255, 0, 0), qRgb(255, 255, 255), qRgb(0, 0, 255), qRgb(255, 255, 255)};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i + 1);
    const QImage page(dir + QStringLiteral("/p-%1.png").arg(i + 1));
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(Near(page.pixel(page.width() / 2, page.width() / 3), want[i]));
  }
  EXPECT_TRUE(platform::EndPrintOutput()) << "an output with nothing open writes nothing";
}

TEST_F(PrinterTest, AFailedPdfOrPngOutputLeavesTheOldFileAndNoTemporary) {
  enum class Fault { DiskFull, FolderIsAFile };
  const struct {
    const char *name;
    PrinterKind kind;
    Fault fault;
  } cases[] = {
      {"PDF on a full disk", PrinterKind::Pdf, Fault::DiskFull},
      {"PDF into a folder replaced by a file", PrinterKind::Pdf, Fault::FolderIsAFile},
      {"PNG pages on a full disk", PrinterKind::PngPages, Fault::DiskFull},
      {"PNG pages into a folder replaced by a file", PrinterKind::PngPages, Fault::FolderIsAFile},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const QString dir = testsupport::TestScratch() + "/out";
    QDir().mkpath(dir);
    const bool pdf = c.kind == PrinterKind::Pdf;
    // The old file takes the name the PNG printer gives its first page, so it is the very file the
    // output would replace.
    const QString target = pdf ? dir + "/nets.pdf" : dir + "/page-001.png";
    const QByteArray old(3000, 'o');
    testsupport::WriteBytes(target, old);
    // A PDF entry is preset with its file, a PNG entry with its folder. With the output known, no
    // dialog comes between the printing and the fault.
    platform::SetPrintersForTest({{"Out", "out", "FILE:", c.kind, pdf ? target : dir}});
    platform::PrinterObject &pr = platform::Printer();
    // A picture that packs to far more than the limit.
    QImage noise(400, 400, QImage::Format_RGB32);
    // The channels change at different rates from pixel to pixel, so the picture does not pack
    // down as a flat colour would. A flat one could fit under the limit, and the full disk would
    // never be met.
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 400; ++x)
        noise.setPixel(x, y, qRgb((x * 7919 + y * 104729) % 256, (x * y) % 256, (x + 3 * y) % 256));
    bool ended = false, finished = false;
    {
      // One of the two guards is made, to suit the case. Both belong to this block, so they are
      // gone before the checks below read the folder; the painting, EndDoc and EndPrintOutput must
      // stay inside it to meet the fault.
      std::unique_ptr<testsupport::DiskLimit> limit;
      std::unique_ptr<testsupport::FolderReplacedByFile> replaced;
      if (c.fault == Fault::DiskFull)
        limit = std::make_unique<testsupport::DiskLimit>(4000);
      else
        replaced = std::make_unique<testsupport::FolderReplacedByFile>(dir);
      pr.PaintPicture(noise, 0, 0, pr.ScaleWidth(), pr.ScaleWidth(), 0, 0, 6000, 6000);
      ended = pr.EndDoc();
      finished = platform::EndPrintOutput();
      if (replaced) {
        EXPECT_TRUE(QFileInfo(dir).isFile()) << "nothing is made in the folder's place";
      }
    }
    // The fault may show when the document ends or not until the file is put in place, so either
    // call returning false is enough.
    EXPECT_FALSE(ended && finished) << "the failure is reported";
    EXPECT_FALSE(platform::PrintOutputCancelled()) << "a real failure is no cancel";
    EXPECT_FALSE(pr.DocumentOpen());
    // LastError is asked for only when EndDoc itself failed; a fault first met by EndPrintOutput
    // is known here by its return value alone.
    if (!ended) {
      EXPECT_FALSE(pr.LastError().isEmpty());
    }
    if (c.fault == Fault::DiskFull) {
      EXPECT_EQ(testsupport::ReadBytes(target), old) << "the old file byte for byte";
      EXPECT_EQ(Entries(dir), QStringList{QFileInfo(target).fileName()}) << "no temporary file";
    }
  }
}

TEST_F(PrinterTest, SetupDialogTakesTheScriptedChoiceOrCancels) {
  platform::PrinterSetupRecord record;
  record.DeviceName = "Recorder";
  platform::PrinterSetupRecord choice;
  choice.DeviceName = "PDF";
  choice.PaperSize = platform::kPaperA3;
  // The answers are taken in the order they are queued: the first dialog gets the choice, the
  // second the cancel.
  platform::PrintDialogSeam::ScriptChoice(choice);
  platform::PrintDialogSeam::ScriptCancel();
  ASSERT_TRUE(platform::ShowPrintSetupDialog(record, platform::kPrintSetupOnly, nullptr));
  EXPECT_EQ(record.DeviceName, "PDF");
  EXPECT_EQ(record.PaperSize, platform::kPaperA3);
  EXPECT_FALSE(platform::ShowPrintSetupDialog(record, platform::kPrintSetupOnly, nullptr));
  EXPECT_EQ(record.DeviceName, "PDF") << "a cancelled dialog leaves the record";
  ASSERT_EQ(platform::PrintDialogSeam::Seeds().size(), 2u);
  // Seeds keeps the record as each call was given it, before the choice was copied in, so the
  // first still names Recorder although the record now says PDF.
  EXPECT_EQ(platform::PrintDialogSeam::Seeds()[0].DeviceName, "Recorder");
}

// A driver's PPD read into its options, and the printer's codes for its choices each way.
TEST_F(PrinterTest, ADriversChoicesMapToThePrintersCodes) {
  const platform::QueueDriver d = platform::ParseDriver(R"(*PPD-Adobe: "4.3"
*% a comment: *OpenUI *Nothing: PickOne
*OpenUI *PageSize/Media Size: PickOne
*DefaultPageSize: Letter
*PageSize Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*ImageableArea A3/A3: "0 0 842 1191"
*OpenUI *InputSlot/Media Source: PickOne
*DefaultInputSlot: Tray1
*InputSlot Tray1/Tray 1: ""
*InputSlot Tray2/Tray 2: ""
*CloseUI: *InputSlot
*OpenUI *ColorModel/Color Mode: PickOne
*DefaultColorModel: CMYK
*ColorModel Gray/Black and White: ""
*ColorModel CMYK/Color: ""
*CloseUI: *ColorModel
*OpenUI *Resolution/Resolution: PickOne
*DefaultResolution: 600dpi
*Resolution 300dpi/300 DPI: ""
*Resolution 600dpi/600 DPI: ""
*CloseUI: *Resolution
)");
  ASSERT_TRUE(d.Find("PageSize"));
  EXPECT_EQ(d.Find("PageSize")->defaultChoice, "Letter");
  // Choices keep the order of the driver's text, and a choice's text is the part after the slash,
  // not the keyword before it.
  EXPECT_EQ(d.Find("InputSlot")->choices[1].text, QStringLiteral("Tray 2"));
  EXPECT_FALSE(d.Find("Duplex"));
  // The commented line holds a whole option, so this fails if the parser looks for *OpenUI
  // anywhere in a line.
  EXPECT_FALSE(d.Find("Nothing"));
  // Each call turns a printer code into the driver's keyword. A3 has an ImageableArea line but no
  // PageSize choice, so it must find none. Trays are coded from kPaperUser on: kPaperUser + 1 is
  // the slot at index 1, Tray2. A resolution is matched by its number, 300 to 300dpi.
  struct Case {
    const char *what;
    QByteArray choice, expected;
  } cases[] = {
      {"A4", platform::PaperChoice(d, platform::kPaperA4), "A4"},
      {"Letter", platform::PaperChoice(d, platform::kPaperLetter), "Letter"},
      {"A3, not a PageSize choice", platform::PaperChoice(d, platform::kPaperA3), ""},
      {"the second tray", platform::BinChoice(d, platform::kPaperUser + 1), "Tray2"},
      {"a bin of no tray", platform::BinChoice(d, platform::kBinAuto), ""},
      {"grey", platform::ColourChoice(d, platform::kMonochrome), "Gray"},
      {"colour", platform::ColourChoice(d, platform::kColour), "CMYK"},
      {"duplex of a driver without", platform::DuplexChoice(d, platform::kSimplex), ""},
      {"300 dpi", platform::QualityChoice(d, 300), "300dpi"},
      {"a quality that is no resolution", platform::QualityChoice(d, -4), ""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.choice, c.expected) << c.what;
  // The way back, from keyword to code, must give the same codes that were used above.
  EXPECT_EQ(platform::PaperCodeOf(d, "Letter"), platform::kPaperLetter);
  EXPECT_EQ(platform::BinCodeOf(d, "Tray2"), platform::kPaperUser + 1);
  EXPECT_EQ(platform::ColourCodeOf(d, "Gray"), platform::kMonochrome);
  EXPECT_EQ(platform::ColourCodeOf(d, "RGB"), 0) << "not a choice of the driver";
}

// The PDF printer proposes its file in a folder that exists: the documents folder, or the home
// folder when there is none.
TEST_F(PrinterTest, ThePdfFileIsProposedInAFolderThatExists) {
  const QString documents = QDir::homePath() + QStringLiteral("/Documents");
  const bool had = QFileInfo::exists(documents);
  QDir(documents).removeRecursively();
  EXPECT_EQ(platform::DefaultPdfPath(), QDir::homePath() + QStringLiteral("/kirevo.pdf"));
  ASSERT_TRUE(QDir().mkpath(documents));
  // The path is worked out at each call and not remembered, so the folder just made already
  // counts.
  EXPECT_EQ(platform::DefaultPdfPath(), documents + QStringLiteral("/kirevo.pdf"));
  if (!had)
    QDir(documents).removeRecursively();
}

} // namespace
