/*
 * Takes the program from launch to the point where the event loop can run. Main secures the
 * single-instance lock, reads the screen, loads and places the windows, opens a file given on the
 * command line and clears up after earlier runs. LoadMainWindow, the form's load handler, runs
 * InitApplication for the start values and then adds the drawing values. EndProgram sets
 * ProgramEnded and may return, so that flag is tested before start-up goes on.
 */
#include "app/startup.h"

#include "app/choose_and_read.h"
#include "app/open_by_type.h"
#include "app/package_pair.h"
#include "app/quit.h"
#include "app/replacement_record.h"
#include "app/startup_windows.h"
#include "core/app_state.h"
#include "core/message_catalogue.h"
#include "core/model_store.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "core/temp_folder.h"
#include "editor/canvas.h"
#include "patterns/pattern_list.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "ui/file_names.h"
#include "ui/guide_line.h"
#include "ui/messages.h"
#include "ui/window_calls.h"
#include "view/view_state.h"

// Stores the answer in DarkTheme as well as returning it: a value of 0 gives 1, while any other
// value, or none at all, gives 0.
bool IsDarkTheme() {
  const std::optional<unsigned> value = ReadThemeValue();
  DarkTheme = value && *value == 0 ? 1 : 0;
  return DarkTheme != 0;
}

void ApplyDarkTheme() {
  BackColour = platform::RGB(0, 0, 0);
  ColourScheme = 4;
  ApplyDarkColours();
  ThemeGrey = platform::RGB(72, 72, 72);
}

void InitApplication() {
  // Entry i holds 4 * i, so the last, 499, is 1996 and fits int16_t.
  for (int i = 0; i < 500; ++i)
    SqrTable[i] = static_cast<int16_t>(4 * i);
  ColourScheme = 0;
  ThemeGrey = platform::RGB(255, 255, 255);
  DarkTheme = 0;
  try {
    IsDarkTheme();
  } catch (...) {
    DarkTheme = 0; // a theme that cannot be read is the light theme
  }
  ModalShown = 0;
  ModalWait = 0;
  NetDxfExport = 0;
  LibraryFolderKey.clear();
  PatternEntryCheck = 0;
  SavedPlaybackSteps = 15;
  SavedPlaybackInterval = 100;
  BackColour = platform::RGB(242, 255, 255);
  // Has to follow the light values, since it overwrites BackColour, ColourScheme and ThemeGrey,
  // and to precede SetCanvasBackground, which is given the resulting colour.
  if (DarkTheme != 0)
    ApplyDarkTheme();
  SetCanvasBackground(BackColour);
  FrameLinesOff = 0;
  UncheckFrameLinesItem();
  AppPath = ProgramFolder();
  SetMainDialogFolder(AppPath);
  ModelName.clear();
  PatternListPath.clear();
  PatternListChanged = 0;
  ModelChanged = 0;
  BalanceTest = 0;
  ContinuousPrint = 1;
  SetGuideLabelFontSize(11);

  // Without its system pattern list the installation is unusable. A check that itself failed
  // proves nothing missing: start-up goes on, and loading the list finds what there is.
  const int systemList = CheckFileExists(AppPath + QStringLiteral("/moyou/system.ttx"));
  if (systemList == -1 || systemList == -2) {
    ShowMessage(kMsgInstallProperly);
    // The handler may come back, hence the return; the settings below and the installation record
    // are then left undone.
    EndProgram(0);
    return;
  }

  PatternListPath = SystemPatternListPath(AppPath);
  PatternListFolder.clear();
  LoadPatternList();
  PatternPage = 0;
  ShowPatternPage();
  PatternPageSynced = 0;
  NetOutputPath.clear();
  SaveNetsToFile = 0;
  platform::SetWorkingFolder(AppPath);

  ResetStartSettings();
  SetDefaultColourPresets();

  GifExportRunning = 0;
  GifFrameFile = QStringLiteral("_tmp_frame_.bmp");
  StrongFolds = 1;
  FileStamp.clear();
  platform::DoEvents();
  LibraryPage = 0;
  LibraryPageDrawing = 0;
  LibraryDeleteMode = 0;
  LoadLibraryWindow();
  SectionOn = 0;
  CoordinatesOn = 0;
  ModelDxfExport = 0;
  PatternListEdited = 0;
  ShowLibraryButtons();
  ForcedRootFace = 0;
  TabletPenWidth = 1;
  TabletFillMode = 0;
  LastPreviewFace = -1;
  PatternApplyPending = 0;
  PrintQualityWidth = 16000;
  WriteInstallationRecord(AppPath);
}

void LoadMainWindow() {
  InitApplication();
  if (ProgramEnded)
    return;
  // Copies the theme's grey, 72 a channel when dark and 255 when light, so InitApplication must
  // have run.
  CanvasGrey = ThemeGrey;
  AltFaceColour = platform::RGB(210, 210, 210);
  OutlinePenColour = platform::RGB(0, 200, 0);
  CanvasAxisColour = platform::RGB(255, 0, 0);
  GridColour = platform::RGB(180, 240, 255);
  RowsPerSolid = 800;
  MaxSolids = kModelSolids;
  DisplayMode = 1;
  ApplyEditModePen();
}

bool Main(const QString &commandLine) {
  // Comes first so that a second copy leaves before it reaches the clearing of the temporary
  // folder, which the running copy may be using.
  if (!AcquireSingleInstance()) {
    platform::MsgBox(QStringLiteral("仕様により２つ出せません"),
                     platform::kExclamation | platform::kOkOnly);
    return false;
  }
  AnimationFlags.Present = 0;
  const ScreenMetrics screen = ReadScreen();
  TwipsPerPixelX = screen.twipsPerPixelX;
  TwipsPerPixelY = screen.twipsPerPixelY;

  LoadMainWindowForm();
  if (ProgramEnded)
    return false;
  const WindowSpot spot = PlaceMainWindow(screen, MainWindowWidth(), MainWindowHeight());
  MoveMainWindow(spot.left, spot.top);
  // Replaces the 16000 from InitApplication, so it must stay after the form's loading.
  PrintQualityWidth = 13100;
  if (NarrowModelWindow(screen))
    NarrowModelWindowTo6000();
  GuideEnabled = 1;
  ShowGuide(kGuideWaiting);
  PlaceToolWindows(screen);
  AnimationFlags.Playing = 0;
  ShowMainWindow();
  platform::DoEvents();

  StatusCode = 99;
  FullMemoryMode = 1;
  ZBuffer.assign(11, 0); // the model view's depth buffer, elements 0 to 10
  ZoomHalf = 0;
  if (!commandLine.isEmpty())
    OpenPathByType(commandLine);
  ShowGuide(kGuideGreeting);
  TempFolder = TempFolderOf(AppPath) + QLatin1Char('/');
  AnimFrameBound = 256;
  PrintFinishedPicture = 1;
  MakeTempFolderPrivate(TempFolder);
  ResetTempFolder(AppPath);
  ClearModelFolderLeftovers(AppPath);
  FinishRecordedReplacements();
  // Tested again because events have been handled since the last test, and quitting through one of
  // them sets the flag.
  return !ProgramEnded;
}
