// The paper-saving print job: the nets of all parts packed several to a sheet, largest first,
// printed (or saved as pictures) sheet by sheet. A dry pass counts the sheets from the measured
// net sizes; the printing pass also reads the drawn page and so can fit more nets into blank
// corners, and the job then reports the paper it saved.
#pragma once

#include <cstdint>
#include <vector>

#include "core/model_store.h"

// Part p + 100 while part p still waits for a place on a sheet, 0 once placed or not printed.
extern CheckedArray<int16_t, kModelParts> PendingPrintParts;
extern int16_t NetPrintAbort; // 1 when Escape was pressed during the last printed sheet

// A net laid out on a sheet: the part and the placement code the net is drawn at.
struct SheetNet {
  int part = 0;
  int code = 0;
  bool operator==(const SheetNet &) const = default;
};

// The dry pass over the measured net sizes for a page of w x h pixels at the scale: every sheet
// with the nets it holds, in the order they are placed.
std::vector<std::vector<SheetNet>> PlanSheetsBySize(int w, int h, double scale);

// The whole job, from the print-size dialog's OK.
void PrintNets();
