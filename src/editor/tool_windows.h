// The tool windows around the main window as the main window hides, shows and asks about them.
// A window that is not loaded counts as hidden; only showing one loads it.
#pragma once

// The tool windows by the flag number that minimising the main window keeps for each.
enum ToolWindowFlag : int {
  kTwistDialogFlag = 1,
  kThicknessDialogFlag = 2,
  kModelWindowFlag = 3,
  kNameDialogFlag = 4,
  kPrintSizeFlag = 5,
  kSizeDialogFlag = 6,
  kNetWindowFlag = 7,
  kPatternWindowFlag = 8,
  kPrintMenuFlag = 9,
  kFacePreviewFlag = 10,
  kQuickPreviewFlag = 12,
  kSettingsWindowFlag = 13,
};
bool ToolWindowShown(int flag);
void HideToolWindow(int flag);
void ShowToolWindow(int flag);

// The thickness, size and twist dialogs.
void HideShapeDialogs();
// Hides the tool windows and closes the shape dialogs without writing anything back.
void HideToolWindows();
