// Every path that prints into files, from the print menu and from the model window: the user
// declining the PDF printer's file ends the job as a cancel, and a write that fails leaves the
// folder as it was, the old file byte for byte and no temporary file beside it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <functional>

#include "core/app_state.h"
#include "core/message_catalogue.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "nets/net_state.h"
#include "nets/part_net.h"
#include "nets/pr_size.h"
#include "nets/ten1.h"
#include "nets/tmenu.h"
#include "platform/dialogs.h"
#include "print_fixture.h"
#include "support/disk_limit.h"
#include "support/file_bytes.h"
#include "support/grab.h"
#include "ui/guide_line.h"
#include "ui/messages.h"
#include "view/model_window.h"

namespace {

enum class Path { PackedSheets, OnePerPage, OnePerPageStopped, ShownNet, View, Eyes, Joint };

const char *PathName(Path p) {
  switch (p) {
  case Path::PackedSheets:
    return "the paper-saving job";
  case Path::OnePerPage:
    return "one net a page";
  case Path::OnePerPageStopped:
    return "one net a page, stopped at the question after the first";
  case Path::ShownNet:
    return "the part shown in the net window";
  case Path::View:
    return "the model window's picture";
  case Path::Eyes:
    return "the model window's eyes";
  case Path::Joint:
    return "the model window's joint sheet";
  }
  return "?";
}

bool FromNetWindow(Path p) { return p != Path::View && p != Path::Eyes && p != Path::Joint; }

// Plays the user in the net window's browse: prints the first net shown, then closes.
class PrintShownNetOnce {
public:
  PrintShownNetOnce() {
    timer_.setInterval(1);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (NetViewCommand != 0 || !Theten1().Visible())
        return;
      NetViewCommand = sent_ ? 255 : 3;
      sent_ = true;
    });
    timer_.start();
  }

private:
  bool sent_ = false;
  QTimer timer_;
};

class PrintOutputs : public printfix::InstalledPrintTest {
protected:
  // A fresh model of two parts that need a page each, the model window shown.
  static void Prepare() {
    printfix::Reset();
    platform::DialogSeam::Reset();
    partfix::AddPart(0, 1, printfix::kCube, 20, QStringLiteral("a"));
    partfix::AddPart(1, 2, printfix::kLongBox, 30, QStringLiteral("b"));
    ShowModelWindow();
    CommonNetScale = 1;
  }

  // Runs the path; `file` scripts the answers about the printer's file, which come after the
  // path's own questions; `sent` tells that a page reaches the printer, after which the net
  // window's print says that it began. The guide line as the job leaves it is kept in `guide`
  // (for the net window's browse, as the print job leaves it, before the browse measures the
  // nets again).
  void Run(Path p, const std::function<void()> &file, bool sent = false) {
    guide.clear();
    switch (p) {
    case Path::PackedSheets:
      PaperSavingOff = 0;
      platform::DialogSeam::ScriptReply(platform::kYes); // "最大で 2枚印刷します。"
      break;
    case Path::OnePerPage:
      PaperSavingOff = 1;
      platform::DialogSeam::ScriptReply(platform::kOk); // " 2枚印刷します。"
      break;
    case Path::OnePerPageStopped:
      PaperSavingOff = 1;
      ContinuousPrint = 0;
      platform::DialogSeam::ScriptReply(platform::kOk); // " 2枚印刷します。"
      break;
    case Path::ShownNet:
      platform::DialogSeam::ScriptReply(platform::kYes); // "印刷しますか？"
      break;
    case Path::View:
      platform::DialogSeam::ScriptReply(platform::kYes); // "画面を印刷しますか？"
      platform::DialogSeam::ScriptReply(platform::kYes); // "背景を白くしますか？"
      break;
    case Path::Eyes:
      platform::DialogSeam::ScriptReply(platform::kYes); // "目玉の絵を印刷しますか？"
      break;
    case Path::Joint:
      break;
    }
    if (p != Path::OnePerPageStopped)
      file();
    if (p == Path::ShownNet && sent)
      platform::DialogSeam::ScriptReply(platform::kOk); // "印刷を開始しました..."
    platform::DialogSeam::ScriptModal([this](platform::Form &) {
      ThePr_Size().Command1.PerformClick();
      guide = GuideLabel();
    });
    if (p == Path::OnePerPageStopped) {
      file();
      platform::DialogSeam::ScriptReply(platform::kNo);  // "次を印刷しますか？"
      platform::DialogSeam::ScriptReply(platform::kYes); // "印刷を中止しますか？"
    }
    switch (p) {
    case Path::PackedSheets:
    case Path::OnePerPage:
    case Path::OnePerPageStopped:
      PrintAllNets();
      break;
    case Path::ShownNet: {
      PrintShownNetOnce user;
      BrowseNets();
      break;
    }
    case Path::View:
      TheModel().hardcopy.PerformClick();
      guide = GuideLabel();
      break;
    case Path::Eyes:
      TheModel().EYE_PRINT.PerformClick();
      guide = GuideLabel();
      break;
    case Path::Joint:
      TheModel().join_pr.PerformClick();
      guide = GuideLabel();
      break;
    }
  }

  // Every name in the folder, hidden ones included, so a temporary file left behind shows.
  static QStringList Entries(const QString &folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
  }

  QString guide;
};

constexpr Path kAllPaths[] = {Path::PackedSheets, Path::OnePerPage, Path::ShownNet,
                              Path::View,         Path::Eyes,       Path::Joint};

// The PDF printer asks for its file: the user says No to replacing the file chosen, or cancels the
// file dialog. Nothing is written, and the job ends as a cancelled one.
TEST_F(PrintOutputs, DecliningThePdfFileIsACancel) {
  enum class Decline { NoToReplacing, CancelledDialog };
  for (Path path : kAllPaths)
    for (Decline decline : {Decline::NoToReplacing, Decline::CancelledDialog}) {
      SCOPED_TRACE(PathName(path));
      SCOPED_TRACE(decline == Decline::NoToReplacing ? "No to 上書きしてよろしいですか？"
                                                     : "the file dialog cancelled");
      Prepare();
      printfix::UsePrinter(platform::PrinterKind::Pdf); // it asks for its file
      const QString dir = testsupport::TestScratch();
      const QString old = dir + QStringLiteral("/old.pdf");
      testsupport::WriteBytes(old, "old");
      const QStringList before = Entries(dir);
      const bool defaultExisted = QFileInfo::exists(platform::DefaultPdfPath());
      const int width = Theten1().Width();
      Run(path, [&] {
        if (decline == Decline::NoToReplacing) {
          platform::DialogSeam::ScriptText(old);
          platform::DialogSeam::ScriptReply(platform::kNo);
        } else {
          platform::DialogSeam::ScriptText(QString());
        }
      });
      bool asked = false;
      for (const platform::ShownBox &box : platform::DialogSeam::Shown())
        asked = asked || box.kind == QLatin1String("save");
      EXPECT_TRUE(asked) << "the file was asked for";
      EXPECT_EQ(guide.toStdString(),
                ComposeGuide(kGuideCancelled, QDateTime::currentDateTime()).toStdString());
      EXPECT_EQ(printfix::PrinterProblems(), 0);
      EXPECT_EQ(JobRunning, 0);
      EXPECT_FALSE(platform::Printer().DocumentOpen());
      if (FromNetWindow(path)) {
        EXPECT_EQ(Theten1().Width(), width) << "the net window's width is given back";
      }
      EXPECT_EQ(Entries(dir), before);
      EXPECT_EQ(testsupport::ReadBytes(old), "old");
      EXPECT_EQ(QFileInfo::exists(platform::DefaultPdfPath()), defaultExisted);
      UnloadModelWindow();
    }
}

// A write that fails on the way, or at the end when the file is put in place: message 4000, and
// the folder holds what it held before. The disk limit is either below the first page's size or
// just below the size of the file the same job writes without a limit.
TEST_F(PrintOutputs, AFailedWriteLeavesTheFolderAsItWas) {
  enum class Limit { Small, FileLessOne };
  constexpr rlim_t kSmall = 500;
  const Path paths[] = {Path::PackedSheets, Path::OnePerPage, Path::OnePerPageStopped,
                        Path::ShownNet,     Path::View,       Path::Eyes,
                        Path::Joint};
  for (Path path : paths)
    for (platform::PrinterKind kind : {platform::PrinterKind::Pdf, platform::PrinterKind::PngPages})
      for (Limit limit : {Limit::Small, Limit::FileLessOne}) {
        const bool pdf = kind == platform::PrinterKind::Pdf;
        // The PNG pages are files of their own; a limit below the size of one lets smaller
        // pages through, as it should.
        if (!pdf && limit == Limit::FileLessOne)
          continue;
        SCOPED_TRACE(PathName(path));
        SCOPED_TRACE(pdf ? "PDF" : "PNG pages");
        SCOPED_TRACE(limit == Limit::Small ? "below the first page" : "below the whole file");
        const QString dir = testsupport::TestScratch() + QStringLiteral("/out");
        QDir().mkpath(dir);
        const QString target = dir + (pdf ? QStringLiteral("/nets.pdf") : "/page-001.png");
        const QByteArray old(300, 'o');
        rlim_t bytes = kSmall;
        if (limit == Limit::FileLessOne) {
          Prepare();
          printfix::UsePrinter(kind, pdf ? target : dir);
          Run(
              path, [] {}, true);
          ASSERT_EQ(printfix::PrinterProblems(), 0);
          ASSERT_GT(QFileInfo(target).size(), static_cast<qint64>(kSmall));
          bytes = static_cast<rlim_t>(QFileInfo(target).size() - 1);
          UnloadModelWindow();
        }
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        testsupport::WriteBytes(target, old);
        const QStringList before = Entries(dir);
        Prepare();
        printfix::UsePrinter(kind, pdf ? target : dir);
        {
          testsupport::DiskLimit lowered(bytes);
          Run(
              path, [] {}, limit == Limit::FileLessOne);
        }
        EXPECT_EQ(printfix::PrinterProblems(), 1);
        EXPECT_FALSE(platform::Printer().DocumentOpen());
        EXPECT_EQ(JobRunning, 0);
        EXPECT_EQ(Entries(dir), before);
        EXPECT_EQ(testsupport::ReadBytes(target), old);
        UnloadModelWindow();
      }
}

} // namespace
