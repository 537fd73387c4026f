#include "app/quit.h"

#include <QFile>

#include "app/model_file.h"
#include "core/app_state.h"
#include "core/message_catalogue.h"
#include "core/model_store.h"
#include "core/shared_state.h"
#include "core/temp_folder.h"
#include "editor/canvas.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/program_end.h"
#include "ui/file_names.h"
#include "ui/guide_line.h"
#include "ui/messages.h"
#include "ui/window_calls.h"

bool ProgramEnded = false;

void EndProgram(int code) {
  ProgramEnded = true;
  if (platform::ProgramEndHandler())
    platform::ProgramEndHandler()(code);
}

QuitDecision DecideQuit(QuitSave answer, bool saved) {
  switch (answer) {
  case QuitSave::NotAsked:
  case QuitSave::No:
    return {false, true};
  // Cancel runs the save as Yes does; the program ends only when that save completed, so
  // a cancelled or failed save never loses the changes.
  case QuitSave::Yes:
  case QuitSave::Cancel:
    return {true, saved};
  }
  return {false, false};
}

namespace {
// Runs the model save command; true when the model was saved. The command clears the
// changed flag when it saves, so that flag tells.
bool SaveForQuit() {
  SaveModelFile();
  return ModelChanged == 0;
}

QuitSave AskToSave() {
  if (SolidList().ListCount() == 0)
    ModelChanged = 0;
  if (ModelChanged == 0)
    return QuitSave::NotAsked;
  SuppressRedraw = 1;
  ShowGuide(kGuideUnsavedChanges);
  PromptText = QStringLiteral("モデルに変更があります。保存しますか？");
  const int reply = platform::MsgBox(PromptText, platform::kQuestion | platform::kYesNoCancel,
                                     QStringLiteral("紙凪"));
  ShowGuide(kGuideClear);
  if (reply == platform::kYes)
    return QuitSave::Yes;
  if (reply == platform::kNo)
    return QuitSave::No;
  return QuitSave::Cancel;
}
} // namespace

void QuitProgram() {
  QuitCancelled = 0;
  SuppressRedraw = 1;
  ShowMessage(kMsgQuitQuestion);
  SuppressRedraw = 0;
  if (ProcResult != platform::kYes) {
    QuitCancelled = 1;
    return;
  }
  const QuitSave answer = AskToSave();
  bool saved = false;
  if (answer == QuitSave::Yes || answer == QuitSave::Cancel) {
    ShowGuide(kGuideClear);
    DisplayMode = 1;
    ApplyEditModePen();
    saved = SaveForQuit();
  }
  SuppressRedraw = 0;
  if (!DecideQuit(answer, saved).ends) {
    QuitCancelled = 1;
    return;
  }
  CopyPlaceholder(AppPath);
  platform::DoEvents();
  ShowGuide(kGuideGoodbye);
  platform::DoEvents();
  EndProgram(0);
}

void MainWindowActivated() { NetViewCommand = 255; }

void MainWindowUnloading(int &cancel) {
  QuitProgram();
  if (QuitCancelled == 1)
    cancel = 1;
}
