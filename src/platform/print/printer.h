// The printer object: the list of installed printers and the current one, its paper, orientation,
// bin, quality, colour and duplex, its page in twips, and the drawing of pictures and text page by
// page with new page, end and cancel of a document.
//
// A document starts with the first drawing after the last end (or cancel). Its pages are kept as
// drawing steps and handed to the printer's target when the document ends:
//  - a CUPS queue: one print job per document, written by the same PDF writer as the PDF file
//    (every picture lossless) and handed to the print service, whose answer tells whether the job
//    was taken; the job carries the settings the queue's driver offers, and no others;
//  - a PDF file: every document of one print output goes into the same file, its pages written
//    to it as each document ends (a cancelled document writes nothing); the file takes the
//    target's place when the output ends (EndPrintOutput, or the next StartPrintOutput), and a
//    failed output leaves the old file as it was;
//  - PNG pages: every page of one print output is written as page-001.png, page-002.png, ... into
//    a folder, at 96 pixels per inch (15 twips a pixel), each file whole or not at all;
//  - recording: the steps are kept for tests to read.
// The print setup dialog goes through the dialog seam: tests script the choice.
#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace platform {

class Form;
struct PdfPicture;
struct Drawing;

// Paper size codes (the toolkit's numbering); 256 is a size of the user's own.
enum PaperSizeCode : int {
  kPaperLetter = 1,
  kPaperLegal = 5,
  kPaperA3 = 8,
  kPaperA4 = 9,
  kPaperA5 = 11,
  kPaperB4 = 12,
  kPaperB5 = 13,
  kPaperUser = 256,
};
enum OrientationCode : int { kPortrait = 1, kLandscape = 2 };
enum ColourModeCode : int { kMonochrome = 1, kColour = 2 };
enum DuplexCode : int { kSimplex = 1, kDuplexLong = 2, kDuplexShort = 3 };
// Paper bins: 1 upper, 2 lower, 3 middle, 4 manual, 7 automatic, 15 form source.
inline constexpr int kBinAuto = 7;

enum class PrinterKind { Cups, Pdf, PngPages, Recording };

// An installed printer. Location is the CUPS queue, the PDF file (empty: asked for when a print
// output begins) or the folder of the PNG pages. IsDefault marks the system's default printer.
struct PrinterEntry {
  QString DeviceName;
  QString DriverName;
  QString Port;
  PrinterKind Kind = PrinterKind::Pdf;
  QString Location;
  bool IsDefault = false;
};

// The installed printers in the system's order: the CUPS queues, then the PDF printer "PDF".
// The print service's default destination (as lpstat -d or the user's lpoptions -d names it) is
// marked IsDefault.
std::vector<PrinterEntry> Printers();
// Replaces the list of installed printers (tests) and makes its default entry current; an empty
// list goes back to the system's.
void SetPrintersForTest(std::vector<PrinterEntry> printers);

// A queue's driver options as its PPD lists them: each option's choices (keyword and the text the
// print dialog shows for it) and its default choice. A queue without a driver has none.
struct DriverChoice {
  QByteArray keyword;
  QString text;
};
struct DriverOption {
  QByteArray defaultChoice;
  std::vector<DriverChoice> choices;
  bool Offers(const QByteArray &keyword) const;
};
struct QueueDriver {
  std::map<QByteArray, DriverOption> options;
  // The option of that keyword with at least one choice; null when the driver has none.
  const DriverOption *Find(const char *keyword) const;
};
// The driver of a CUPS queue, asked of the print service once a run (libcups is loaded then);
// empty for a queue without one or when the service cannot be asked.
std::shared_ptr<const QueueDriver> DriverOf(const QString &queue);
// A driver's own text (a PPD file's content) read as DriverOf reads it.
QueueDriver ParseDriver(const QByteArray &ppd);

// The printer's codes for a driver's choices, each way; an empty choice (or code 0) when the
// driver does not offer it. Paper sizes are the PageSize choices of their names ("A4",
// "Letter"); bins are 256 + the index of the InputSlot choice; colour is the ColorModel choice
// of grey (a name with Gray, Grey, Mono or Black) or the first other, the driver's default first;
// duplex the Duplex choices None, DuplexNoTumble and DuplexTumble; a print quality above 0 the
// Resolution choice of so many dpi.
QByteArray PaperChoice(const QueueDriver &driver, int code);
int PaperCodeOf(const QueueDriver &driver, const QByteArray &choice);
QByteArray BinChoice(const QueueDriver &driver, int code);
int BinCodeOf(const QueueDriver &driver, const QByteArray &choice);
QByteArray ColourChoice(const QueueDriver &driver, int code);
int ColourCodeOf(const QueueDriver &driver, const QByteArray &choice);
QByteArray DuplexChoice(const QueueDriver &driver, int code);
int DuplexCodeOf(const QueueDriver &driver, const QByteArray &choice);
QByteArray QualityChoice(const QueueDriver &driver, int value);

// One drawing step of a page, in printer twips from the top-left of the printable area.
struct PrintStep {
  enum Kind { Picture, Text } kind = Picture;
  QRectF dest;    // where the picture goes; for text its top-left corner
  QRectF source;  // the part of the picture, in the picture's twips (15 a pixel)
  QImage picture; // shared, not copied
  QString text;
  // On the PDF printer the picture is packed at once and only its packed form is kept, so the
  // page picture is free to be drawn on again without being copied.
  std::shared_ptr<const PdfPicture> packed;
  // What was drawn on the picture, when it came with its drawing: the PDF printer (files and
  // print queues) draws that in place of the pixels, and packs none.
  std::shared_ptr<const Drawing> drawing;
  QSize pictureSize; // the picture's size in pixels, for its drawing
};
using PrintPage = std::vector<PrintStep>;

// What happened on the recording printer: every ended document as its pages, and the count of
// cancelled documents.
struct PrintRecord {
  std::vector<std::vector<PrintPage>> documents;
  int cancelled = 0;
  int pageTwipsWidth = 0, pageTwipsHeight = 0; // the printable area of the last document
};
PrintRecord &RecordedPrinting();

class PrinterObject {
public:
  // Starts on the default entry of Printers().
  PrinterObject();

  // Makes entry `index` of Printers() current; its paper and other properties start at A4
  // portrait, automatic bin, colour, one-sided, zoom 100, and for a queue with a driver its paper,
  // bin and colour at the driver's defaults (A4 where the driver's default paper has no code).
  // False for a bad index.
  bool SelectEntry(int index);
  // Makes the default entry of Printers() current, as SelectEntry does: the first marked
  // IsDefault, else the first (the first queue, or the PDF printer when there is none).
  void SelectDefaultEntry();
  const PrinterEntry &Entry() const { return entry_; }
  QString DeviceName() const { return entry_.DeviceName; }
  QString DriverName() const { return entry_.DriverName; }
  QString Port() const { return entry_.Port; }
  // The PDF printer's file (empty: asked for at the start of the next print output).
  void SetOutputFile(const QString &path) { entry_.Location = path; }

  // The queue's driver (empty for a queue without one); null for a printer that is no queue.
  const QueueDriver *Driver() const { return driver_.get(); }

  // Each setter returns false and leaves the value when the printer refuses it: a queue refuses
  // a paper, bin, colour, duplex or resolution its driver does not offer, and a queue without a
  // colour or duplex option takes only colour and one-sided.
  int PaperSize() const { return paperSize_; }
  bool SetPaperSize(int code);
  // The paper's width and height in twips (as the orientation turns them). Settable only while
  // the paper size is 256.
  int Width() const;
  int Height() const;
  bool SetPaperMillimetres(double widthMm, double heightMm);
  double PaperWidthMm() const { return paperWmm_; }
  double PaperHeightMm() const { return paperHmm_; }
  int Orientation() const { return orientation_; }
  bool SetOrientation(int code);
  int PaperBin() const { return bin_; }
  bool SetPaperBin(int code);
  int PrintQuality() const { return quality_; }
  bool SetPrintQuality(int value);
  int ColorMode() const { return colour_; }
  bool SetColorMode(int code);
  int Duplex() const { return duplex_; }
  bool SetDuplex(int code);
  int Zoom() const { return zoom_; }
  bool SetZoom(int percent);

  // The printable area of the page in twips.
  int ScaleWidth() const;
  int ScaleHeight() const;

  // Drawing; each starts a document when none is open. Print writes a line of text at CurrentY
  // and moves CurrentY to the next line (an empty text only moves it).
  void Print(const QString &text);
  double CurrentY() const { return currentY_; }
  // The part (sx, sy, sw, sh) of the picture, in its twips, onto (x, y, w, h) of the page.
  // With the picture's drawing (Surface::CurrentDrawing), a printer that draws vectors draws
  // that in place of the pixels; the others paint the pixels all the same.
  void PaintPicture(const QImage &picture, double x, double y, double w, double h, double sx,
                    double sy, double sw, double sh,
                    std::shared_ptr<const Drawing> drawing = nullptr);
  void NewPage();
  // Ends the document and hands it to the target. False (and LastError) when the target failed;
  // the document is dropped all the same.
  bool EndDoc();
  // Drops the open document; nothing of it is printed.
  void KillDoc();
  bool DocumentOpen() const { return open_; }
  QString LastError() const { return error_; }

private:
  bool SelectFrom(const std::vector<PrinterEntry> &list, int index);
  void Begin();
  bool Deliver();
  PrinterEntry entry_;
  std::shared_ptr<const QueueDriver> driver_;
  int paperSize_ = kPaperA4;
  double paperWmm_ = 210, paperHmm_ = 297;
  int orientation_ = kPortrait, bin_ = kBinAuto, quality_ = -4, colour_ = kColour;
  int duplex_ = kSimplex, zoom_ = 100;
  bool open_ = false;
  double currentY_ = 0;
  std::vector<PrintPage> pages_;
  QString error_;
};

// The current printer: the system's default printer until another is made current; with no
// default the first installed queue, with no queue the PDF printer.
PrinterObject &Printer();

// Where the PDF printer proposes to write: kirevo.pdf in the user's documents folder, or in the
// home folder when there is no documents folder.
QString DefaultPdfPath();

// What the PDF printer asks when it has no file of its own and its first document of an output is
// delivered: which file to write (empty: none, the output is cancelled), proposing `proposed`, and
// whether a file that is there already is replaced. The windows answer with their dialogs
// (AnswerPrintFileQuestionsWithDialogs); until something answers, no file is chosen.
struct PrintFileQuestions {
  std::function<QString(const QString &proposed)> chooseFile;
  std::function<bool(const QString &path)> replaceFile;
};
void SetPrintFileQuestions(PrintFileQuestions questions);
// The windows' answers: the save dialog "PDFファイルに印刷" and the question whether to replace
// the file, both through the dialog seam. Every program that prints calls it once at its start.
void AnswerPrintFileQuestionsWithDialogs();

// A new print output: the output before it is ended, the PDF printer writes its next document
// into a new file (asking for the name when it has none) and the PNG pages are numbered from 1
// again. `title` names the output's documents: each print job and the title of each PDF, the PDF
// printer's file included.
void StartPrintOutput(const QString &title = QString());
// Ends the print output: the PDF written so far takes the place of its file. False when the file
// could not be written (the old file, if any, stays as it was); true when there was nothing to
// write.
bool EndPrintOutput();
// True when the user declined the PDF printer's file in the print output last started: cancelled
// the file dialog, or answered No to replacing the file. The document that asked failed with
// nothing written; that is the user's cancel, not a printer fault, and is not reported as one.
bool PrintOutputCancelled();

// A print output for as long as it lives: started when made; End ends it as EndPrintOutput does.
// Left without End (a failed page or document, or any other way out), the PDF written so far is
// dropped, so that no temporary file stays behind and the old file stays as it was.
class PrintOutput {
public:
  explicit PrintOutput(const QString &title = QString()) { StartPrintOutput(title); }
  ~PrintOutput();
  PrintOutput(const PrintOutput &) = delete;
  PrintOutput &operator=(const PrintOutput &) = delete;
  bool End();

private:
  bool ended_ = false;
};

// The printer choice the print setup dialog shows and returns: the printer's name, driver and
// port, and its properties; `fields` tells which properties were read from the printer.
struct PrinterSetupRecord {
  QString DeviceName, DriverName, Port;
  QString OutputFile; // the PDF printer's file
  int PaperSize = 0;
  int PaperWidth = 0, PaperLength = 0; // tenths of a millimetre, for paper size 256
  int Orientation = 0, PaperBin = 0, PrintQuality = 0, Color = 0, Duplex = 0, Scale = 0;
  unsigned Fields = 0;
};
enum PrinterSetupField : unsigned {
  kFieldOrientation = 0x1,
  kFieldPaperSize = 0x2,
  kFieldPaperLength = 0x4,
  kFieldPaperWidth = 0x8,
  kFieldScale = 0x10,
  kFieldPaperBin = 0x200,
  kFieldPrintQuality = 0x400,
  kFieldColor = 0x800,
  kFieldDuplex = 0x1000,
};
inline constexpr int kPrintSetupOnly = 64; // the setup form of the print dialog

// Shows the print setup dialog seeded from `record`; true and the user's choice in `record` when
// confirmed, false when cancelled (record unchanged). Headless, the next scripted choice answers.
bool ShowPrintSetupDialog(PrinterSetupRecord &record, int flags, Form *owner);

struct PrintDialogSeam {
  static void ScriptChoice(const PrinterSetupRecord &choice);
  static void ScriptCancel();
  static void Reset();
  // The records the dialog was seeded with, in order.
  static const std::vector<PrinterSetupRecord> &Seeds();
};

} // namespace platform
