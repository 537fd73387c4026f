// The pattern list: reading the list file, the pattern window's page, opening a list and going
// back to the system list.
#pragma once

#include <QString>
#include <cstdint>

// Empties the pattern list and reads the file PatternListPath into it.
void LoadPatternList();
// Fills the pattern window's ten pictures with the entries of PatternPage.
void ShowPatternPage();
// Opens a pattern list: mode 99 opens `path`, any other mode asks with the open dialog first.
void OpenPatternList(int16_t mode, QString &path);
// Writes every non-empty entry to PatternListPath & ".ttx"; false when it could not be written
// (the old file stays).
bool SavePatternList();
// Empties the pattern list and reads the system list again.
void ResetPatternListToSystem();
