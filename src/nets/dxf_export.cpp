#include "nets/dxf_export.h"

#include <QFile>

#include "core/app_state.h"
#include "core/message_catalogue.h"
#include "core/model_file_io.h"
#include "core/model_store.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "editor/form1.h"
#include "nets/batch_nets.h"
#include "nets/dxf_writer.h"
#include "nets/net_state.h"
#include "nets/part_net.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/long_job.h"
#include "ui/file_names.h"
#include "ui/guide_line.h"
#include "ui/messages.h"
#include "ui/window_calls.h"

namespace {

const QString kDxfFilter =
    QStringLiteral("モデルのファイル (*.dxf)|*.dxf|すべてのファイル (*.*)|*.*");
const QString kTemplate = QStringLiteral("/moyou/ex.dxf");
// A template longer than this is not a DXF header.
constexpr qint64 kMostTemplateBytes = 1 << 20;

// The canvas belongs to the main window; before the window exists there is nothing to redraw.
void RedrawCanvas() {
  if (platform::IsLoaded<Form1>())
    RefreshEditCanvas(-1);
}

// What every command that opens a dialog does first: a fine deformation in progress ends (the
// canvas is redrawn) and the outline editor starts afresh.
void LeaveEditing() {
  if (FineDeformMode != 0) {
    EndFineDeform();
    RedrawCanvas();
  }
  ResetDrawState();
}

// The end of an export that failed after its dialog opened.
void FailExport() {
  StatusCode = 99;
  ShowGuide(kGuideCancelled);
  RedrawCanvas();
}

// The save dialog of both exports, proposing the model's name; the working folder stays where it
// was. Empty when the user cancels.
QString AskDxfName(int guide, const QString &title) {
  const QString folder = platform::WorkingFolder();
  ShowGuide(guide);
  const QString proposed = ModelName.isEmpty() ? QStringLiteral("tenkai") : ModelName;
  const QString chosen = platform::ShowSaveDialog(title, kDxfFilter, folder, proposed);
  platform::SetWorkingFolder(folder);
  return chosen;
}

// The net display settings are overridden while the nets are written, and the export's flags are
// back at rest on every way out.
class NetExportState {
public:
  NetExportState() : patterns_(NetPatternsOff), colours_(NetColoursOff) {
    NetPatternsOff = 1;
    NetColoursOff = 1;
  }
  ~NetExportState() {
    NetPatternsOff = patterns_;
    NetColoursOff = colours_;
    NetDxfExport = 0;
    NetBatchMode = 0;
  }
  NetExportState(const NetExportState &) = delete;
  NetExportState &operator=(const NetExportState &) = delete;

private:
  uint8_t patterns_;
  int16_t colours_;
};

// Points the drawing passes at `out` for as long as it lives.
class DxfOutputScope {
public:
  explicit DxfOutputScope(DxfWriter &out) : previous_(DxfOutput()) { SetDxfOutput(&out); }
  ~DxfOutputScope() { SetDxfOutput(previous_); }
  DxfOutputScope(const DxfOutputScope &) = delete;
  DxfOutputScope &operator=(const DxfOutputScope &) = delete;

private:
  DxfWriter *previous_;
};

bool HasNet(int part) {
  return PartsTable(part, kPartSolid) > 0 && PartNetExtents.MaxX[part] > 0 &&
         PartNetExtents.MaxY[part] > 0;
}

} // namespace

QString NetDxfFileName(const QString &chosen, int counter) {
  const int nameStart = static_cast<int>(platform::LastSeparator(chosen)) + 1;
  const int keep = std::max<int>(nameStart, static_cast<int>(chosen.size()) - 4);
  return chosen.left(keep) + QString::number(counter) + QStringLiteral(".dxf");
}

bool ReadDxfTemplate(const QString &path, QList<QByteArray> &lines) {
  lines.clear();
  QByteArray bytes;
  if (!ReadWholeFile(path, kMostTemplateBytes, bytes).ok())
    return false;
  // Lines end with LF or CR LF; the line ends are the writer's.
  lines = bytes.split('\n');
  if (!lines.isEmpty() && lines.back().isEmpty())
    lines.removeLast();
  for (QByteArray &line : lines)
    if (line.endsWith('\r'))
      line.chop(1);
  return true;
}

void BuildNetDxf(int16_t part, const QList<QByteArray> &templateLines, DxfWriter &out) {
  for (const QByteArray &line : templateLines)
    out.RawLine(line);
  {
    DxfOutputScope scope(out);
    NetBatchMode = 2;
    NetDxfExport = 1;
    MakePartNet(part);
    NetDxfExport = 0;
  }
  const int index = FindSolidListIndex(PartsTable(part, kPartSolid));
  const QString name = index >= 0 ? SolidList().List(index) : QString();
  out.TextEntity(QStringLiteral("INFO"), QStringLiteral("0"), QStringLiteral("0"),
                 QStringLiteral("10"), QStringLiteral("[") + name + QStringLiteral("]"));
  for (const char *line : {"0", "ENDSEC", "0", "EOF"})
    out.Line(QLatin1String(line));
}

void BuildModelDxf(DxfWriter &out) {
  for (const char *line : {"0", "SECTION", "2", "ENTITIES"})
    out.Line(QLatin1String(line), DxfLineEnd::kCr);
  {
    DxfOutputScope scope(out);
    ModelDxfExport = 1;
    DrawModelView();
    ModelDxfExport = 0;
  }
  for (const char *line : {"0", "ENDSEC", "0", "EOF"})
    out.Line(QLatin1String(line), DxfLineEnd::kCr);
}

void ExportNetsDxf() {
  if (JobRunning == 1)
    return;
  const platform::LongJob job;
  LeaveEditing();
  JobRunning = 0;
  NetExportState state;
  PrepareAllNets();
  if (BatchAbortCount != 0) {
    // Escape twice during the measuring: the export stops as a print run does.
    BatchAbortCount = 0;
    ShowGuide(kGuideCancelled);
    return;
  }
  if (UnfoldFailed == 1) {
    ShowMessage(kMsgRemoveSolidsWithoutNet);
    return;
  }
  if (SolidList().ListCount() == 0) {
    ShowMessage(kMsgNoSolid);
    return;
  }
  const QString chosen = AskDxfName(kGuideExportNetsDxf, QStringLiteral("展開図DXF形式保存"));
  QList<QByteArray> templateLines;
  if (chosen.isEmpty() ||
      !ReadDxfTemplate(platform::RealPath(AppPath + kTemplate), templateLines)) {
    FailExport();
    return;
  }
  // Only the numbered files are written; a file of the chosen name itself is left alone. Each
  // numbered file replaces its old copy only once it is written whole.
  NetFileCounter = 1;
  for (int part = 0; part < kModelParts; ++part) {
    if (!HasNet(part))
      continue;
    NetOutputPath = chosen;
    const QString path = NetDxfFileName(chosen, NetFileCounter);
    DxfWriter out;
    BuildNetDxf(static_cast<int16_t>(part), templateLines, out);
    ++NetFileCounter;
    if (!WriteWholeFile(path, out.Text()).ok()) {
      FailExport();
      return;
    }
  }
  platform::MsgBox(QStringLiteral("展開図をDXF形式で保存完了"), platform::kOkOnly);
}

void ExportModelDxf() {
  if (JobRunning == 1)
    return;
  const platform::LongJob job;
  LeaveEditing();
  if (SolidList().ListCount() == 0) {
    ShowMessage(kMsgNoModelOnScreen);
    return;
  }
  const QString chosen =
      AskDxfName(kGuideExportModelDxf, QStringLiteral("DXF形式でのモデルエクスポート"));
  if (chosen.isEmpty()) {
    FailExport();
    return;
  }
  if (CheckFileExists(chosen) == 0) {
    const int answer = ConfirmOverwrite();
    ShowGuide(kGuideClear);
    if (answer == -1) {
      ShowGuide(kGuideCancelled);
      return;
    }
  }
  // The old file is replaced only once the new one is written whole.
  DxfWriter out;
  BuildModelDxf(out);
  if (!WriteWholeFile(chosen, out.Text()).ok()) {
    FailExport();
    return;
  }
  platform::MsgBox(QStringLiteral("モデルをDXF形式で保存完了"), platform::kOkOnly);
}
