// The captions printed under a net during print runs: the sheet number, the part's name, the part
// it is joined to, and the page and scale line.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace platform {
class Surface;
}

struct CaptionRun {
  int32_t colour; // red + 256 green + 65536 blue
  QString text;
  bool lineBreak; // the run ends its line
};

struct CaptionFacts {
  QString name;       // the part's solid's name in the solid list
  QString parentName; // the parent's solid's name
  bool hasParent = false;
  bool paperSavingOff = false;
  int placement = 0;
  int viewPart = 0; // 100 and more: printing was started from the net window
  int sheet = 0, page = 0, pageCount = 0;
  float scale = 1; // picture pixels per net unit
};

// The caption runs for a net, in printing order.
std::vector<CaptionRun> ComposeNetCaption(const CaptionFacts &facts);
// Prints the runs from (x, y); a line break starts the next line at the page's left edge.
void PrintNetCaption(platform::Surface &page, const std::vector<CaptionRun> &runs, double x,
                     double y);
