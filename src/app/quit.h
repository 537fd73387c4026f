// Ending the program: the quit question, the save question and the goodbye.
#pragma once

// Asks "終了しますか？", offers to save a changed model and ends the program; or sets
// QuitCancelled to 1 and returns (the program goes on).
void QuitProgram();

// The main window's handlers: its activation closes a running net browse loop; its close
// box runs QuitProgram and is cancelled when the program stays.
void MainWindowActivated();
void MainWindowUnloading(int &cancel);

// What the save question leads to: whether the save runs and whether the program then ends.
enum class QuitSave { NotAsked, Yes, No, Cancel };
struct QuitDecision {
  bool runSave = false;
  bool ends = false;
};
// The decision after the quit question was answered Yes: `answer` is the save question's
// answer (NotAsked when the model is unchanged), `saved` whether a save that ran completed.
QuitDecision DecideQuit(QuitSave answer, bool saved);

// Ends the program at once with `code`. Start-up and QuitProgram end through it; tests
// replace the handler to see the end without leaving.
void EndProgram(int code = 0);
extern bool ProgramEnded; // set by EndProgram
