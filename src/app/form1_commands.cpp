/*
 * Carries out the main window's menu commands, from clearing the model to saving the pattern list.
 * ConnectMenuCommands ties the controls to procedures that work on the shared model and pattern
 * state, and several of them leave at once while JobRunning is 1. ClearModel reports a refusal
 * through ClearAnswer, which ClearModelCommand reads and then resets. Commands that ask a question
 * show their guide text again afterwards, since AskYesNo clears it.
 */
#include "app/form1_commands.h"

#include <QFileInfo>

#include "app/model_file.h"
#include "app/touroku.h"
#include "app/undo.h"
#include "app/web_links.h"
#include "core/app_state.h"
#include "core/message_catalogue.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "core/temp_folder.h"
#include "editor/canvas.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/tool_windows.h"
#include "nets/dxf_export.h"
#include "nets/net_page.h"
#include "nets/tmenu.h"
#include "patterns/pattern_list.h"
#include "platform/basic.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "ui/file_names.h"
#include "ui/guide_line.h"
#include "ui/messages.h"
#include "view/animation.h"
#include "view/model_view.h"
#include "view/model_window.h"
#include "view/model_window_controls.h"
#include "view/part_vertex_table.h"
#include "view/view_state.h"

namespace {

constexpr uint8_t kClearDeclined = 99;
const QString kLfCr = QStringLiteral("\n\r");
const QString kCrLf = QStringLiteral("\r\n");

// A part is in use when its kPartSolid entry is above 0; EmptyModelTables frees a part by setting
// it to 0.
bool ModelHasPart() {
  for (int p = 0; p < kModelParts; ++p)
    if (PartsTable(p, kPartSolid) > 0)
      return true;
  return false;
}

int UsedParts() {
  int n = 0;
  for (int p = 0; p < kModelParts; ++p)
    if (PartsTable(p, kPartSolid) > 0)
      ++n;
  return n;
}

// The guide line is cleared once the question is answered, so a caller's text about the outcome
// must be set after this returns.
bool AskYesNo(const QString &prompt, const QString &title = QString()) {
  PromptText = prompt;
  const int reply = platform::MsgBox(prompt, platform::kYesNo | platform::kQuestion, title);
  ShowGuide(kGuideClear);
  return reply == platform::kYes;
}

// Deletes the bitmaps of the temporary folder: the placeholder copy of the system list goes in
// first, so the wildcard always meets a file, and is made again afterwards.
bool DeleteTempBitmaps() {
  if (!CopyPlaceholder(AppPath))
    return false;
  // A negative result ends here, without the second copy of the placeholder.
  if (platform::DeleteFiles(TempFolder + QStringLiteral("/*.bmp")) < 0)
    return false;
  return CopyPlaceholder(AppPath);
}

void EmptyModelTables() {
  for (int p = 0; p < kModelParts; ++p) {
    PartsTable(p, kPartSolid) = 0;
    // Clears the unbroken run of rows from kPartParent to kPartJointAngle, both included. A
    // per-part row outside that run needs a line of its own here.
    for (int r = kPartParent; r <= kPartJointAngle; ++r)
      PartsTable(p, r) = 0;
    SlotListIndex[p] = 0;
    PartGroundMarks[p] = 0;
  }
  for (int s = 0; s < kSolidSlots; ++s)
    for (int r = 0; r <= kLastSolidRow; ++r)
      SolidTable(s, r) = 0;
  // ClearModel takes an empty olist as "no model", so the list has to be emptied together with the
  // tables.
  TheForm1().olist.Clear();
  ClearPartVertexTable();
}

void RepaintViews() {
  TheForm1().Picture4.Refresh();
  if (Model *m = LoadedModelWindow())
    m->medit.Refresh();
}

} // namespace

void ClearModel() {
  // This early return leaves ClearAnswer as it was, since no question was asked.
  if (TheForm1().olist.ListCount() == 0) {
    ShowMessage(kMsgNothingToDelete);
    return;
  }
  ShowGuide(kGuideClearModel);
  const bool yes = AskYesNo(QStringLiteral("画面のモデルを消しますか？"), QStringLiteral("紙凪"));
  ClearAnswer = 0;
  if (!yes) {
    ShowGuide(kGuideCancelled);
    ClearAnswer = kClearDeclined;
    return;
  }
  EmptyModelTables();
  ModelChanged = 0;
  ModelName.clear();
  PatternListPath.clear();
  // The mode is set before the pens are applied, because the pens depend on it.
  DisplayMode = 1;
  ApplyEditModePen();
  RepaintViews();
  HideToolWindows();
  ModelText1.clear();
  ModelText2.clear();
  ClearAnimation();
  PatternListEdited = 0;
  // The model is already gone at this point; a failure only skips the return to the system pattern
  // list.
  if (!DeleteTempBitmaps()) {
    ShowGuide(kGuideCancelled);
    return;
  }
  ResetPatternListToSystem();
}

void ClearModelCommand() {
  if (JobRunning == 1)
    return;
  // Taken before ClearModel empties the tables, and so also when the user then answers No.
  SaveUndoSnapshot();
  ClearModel();
  EditState = 0;
  DrawStep = 0;
  FineDeformMode = 0;
  ViewAzimuth = 0;
  ViewElevation = 0;
  RefreshEditCanvas(-1);
  ResetModelClickState();
  // Only a refusal keeps the model window open; the resets above run whatever the answer was.
  if (ClearAnswer != kClearDeclined)
    HideModelWindow();
  // ClearModel does not set ClearAnswer for an empty model, so a 99 left standing here would be
  // read as a refusal the next time.
  ClearAnswer = 0;
  FileStamp.clear();
}

void PrintMenuCommand() {
  if (JobRunning == 1)
    return;
  NetOutputPath.clear();
  // An hourglass over the model window means it is busy, and the print menu is not opened.
  if (Model *m = LoadedModelWindow(); m && m->MousePointer() == platform::kHourglass)
    return;
  HideNetWindow();
  HideToolWindow(kSettingsWindowFlag);
  if (FineDeformMode != 0) {
    EndFineDeform();
    FineDeformMode = 0;
    RefreshEditCanvas(-1);
  }
  // Stays at 1 until the last line of the command. A return added in between would leave redrawing
  // suppressed.
  SuppressRedraw = 1;
  if (ModelHasPart()) {
    HideToolWindows();
    ShowGuide(kGuidePrintMenu);
    // The net commands of both windows wait while the print menu is up.
    Form1 &form = TheForm1();
    form.obj_ten.SetEnabled(false);
    if (Model *m = LoadedModelWindow())
      m->M_TENKAI.SetEnabled(false);
    ShowPrintMenu(form);
    form.obj_ten.SetEnabled(true);
    // The window is looked up again after the modal menu instead of reusing the earlier pointer,
    // which may no longer be valid.
    if (Model *m = LoadedModelWindow())
      m->M_TENKAI.SetEnabled(true);
  } else {
    ShowMessage(kMsgOpenAModelFirst);
  }
  SuppressRedraw = 0;
}

void NetsDxfCommand() {
  if (!ModelHasPart()) {
    ShowMessage(kMsgNoModelOnScreen);
    return;
  }
  ExportNetsDxf();
  NetDxfExport = 0;
}

void OpenHelpVideo(int video) {
  static const char *const kVideos[] = {kHelpVideoAbout, kHelpVideoMaking, kHelpVideoUsing};
  // Video 1 reads kVideos[0] and video 3 reads kVideos[2]; other numbers must not reach the table.
  if (video < 1 || video > 3)
    return;
  OpenMakerPage(QString::fromUtf8(kVideos[video - 1]));
}

QString ModelInformationText() {
  // ModelText1 takes precedence over ModelName. The int casts below cut off a fraction, so an
  // angle of 29.8 reads 29.
  const QString name = ModelText1.isEmpty() ? ModelName : ModelText1;
  return QStringLiteral(" ○モデル情報○") + kLfCr + QStringLiteral("  モデル名：") + name + kLfCr +
         QStringLiteral("  立体の数：") + platform::NumText(UsedParts()) + kLfCr +
         QStringLiteral("  表示アングル") + kCrLf + QStringLiteral("  X軸:") +
         platform::NumText(int(ViewElevation)) + QStringLiteral("度 Y軸:") +
         platform::NumText(int(ViewAzimuth)) + QStringLiteral("度");
}

void ShowModelInformation() {
  // The test is on ModelName, even though the text prefers ModelText1 when that is set.
  if (ModelName.isEmpty()) {
    ShowGuide(kGuideNoModelName);
    return;
  }
  SetGuideLabel(ModelInformationText());
}

void ShowModelWindowCommand() {
  if (JobRunning == 1)
    return;
  ResetModelClickState();
  ShowModelWindow();
  DrawModelView();
}

void OpenPatternListCommand() {
  int16_t mode = 0;
  QString path;
  OpenPatternList(mode, path);
}

void SavePatternListCommand() {
  if (JobRunning == 1)
    return;
  bool any = false;
  // The loop stops at the first entry that is not empty; one pattern is enough to save.
  for (int i = 0; i < kPatternEntries && !any; ++i)
    any = !PatternList[i].isEmpty();
  if (!any) {
    ShowMessage(kMsgNoPatternsToSave);
    return;
  }
  ShowGuide(kGuideSavePatternList);
  const QString chosen = platform::ShowSaveDialog(
      QStringLiteral("もようリストの保存"), QStringLiteral("もようリストファイル (*.ttx)|*.ttx|"),
      platform::WorkingFolder(), QString());
  if (chosen.isEmpty()) {
    ShowGuide(kGuideCancelled);
    return;
  }
  // The dialog leaves the working folder at the chosen file's folder; the list is named by
  // its base name there.
  platform::SetWorkingFolder(QFileInfo(platform::RealPath(chosen)).absolutePath());
  // Checked with the full path, before PatternListPath is cut down to the base name.
  const int r = CheckFileExists(chosen);
  PatternListPath = GetBaseName(chosen);
  // Only the first six letters are compared, without case, so "System2" is refused as well as
  // "system".
  if (PatternListPath.left(6).toLower() == QStringLiteral("system")) {
    ShowMessage(kMsgReservedListName);
    return;
  }
  // Only -1, a file known to be absent, skips the question. A search that failed with -99 is
  // treated as if a file were there.
  if (r != -1) {
    const int answer = ConfirmOverwrite();
    ShowGuide(kGuideClear);
    if (answer != 0) {
      ShowGuide(kGuideCancelled);
      return;
    }
  }
  // The writer replaces the old file only once the new one is written whole.
  if (!SavePatternList()) {
    ShowGuide(kGuideCancelled);
    return;
  }
  PatternListChanged = 0;
}

void ResetPatternsCommand() {
  if (JobRunning == 1)
    return;
  ShowGuide(kGuideResetPatterns);
  if (!AskYesNo(QStringLiteral("もようを最初の状態に戻しますか？"))) {
    ShowGuide(kGuideCancelled);
    return;
  }
  // The bitmaps go first; if that fails, the pattern list stays as it is.
  if (!DeleteTempBitmaps()) {
    ShowGuide(kGuideCancelled);
    return;
  }
  ResetPatternListToSystem();
}

// The handlers add no checks of their own: a command that must wait for a running job tests
// JobRunning itself.
void Form1::ConnectMenuCommands() {
  me3.Click = [] { PrintMenuCommand(); };
  DATA_CLR.Click = [] { ClearModelCommand(); };
  DATA_CLR2.Click = [] { ClearModelCommand(); };
  DXF_SAVE.Click = [] { NetsDxfCommand(); };
  model_dxfout.Click = [] { ExportModelDxf(); };
  help1.Click = [] { OpenHelpVideo(1); };
  help2.Click = [] { OpenHelpVideo(2); };
  help3.Click = [] { OpenHelpVideo(3); };
  logo.Click = [] { ShowGuide(kGuideMakerSite); };
  ModelInfo.Click = [] { ShowModelInformation(); };
  version.Click = [] { ShowAboutWindow(); };
  mwin.Click = [] { ShowModelWindowCommand(); };
  TEX_LOAD.Click = [] { OpenPatternListCommand(); };
  TEX_SAVE.Click = [] { SavePatternListCommand(); };
  TEX_SYSLOAD.Click = [] { ResetPatternsCommand(); };
}

void ShowAboutWindow() {
  SaveUndoSnapshot();
  Thetouroku().Show();
}
