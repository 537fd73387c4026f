#include "patterns/pattern_list.h"

void LoadPatternList() {} // will read the list file line by line into PatternList

void ShowPatternPage() {} // will draw the page's ten pattern pictures into TexWin

void OpenPatternList(int16_t, QString &) {} // will choose, read and show a pattern list file

void ResetPatternListToSystem() {} // will hide the pattern windows and read the system list

bool SavePatternList() { return false; } // will write the list whole beside the old file, then rename it over
