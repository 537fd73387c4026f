/*
 * Turns the facts about a net into coloured text runs and prints them on a page. ComposeNetCaption
 * settles wording, colours and line ends without touching a surface; PrintNetCaption then sets the
 * start position once and lets each run follow on from the one before.
 */
#include "nets/net_captions.h"

#include "nets/net_state.h"
#include "platform/basic.h"
#include "platform/forms.h"
#include "platform/picture.h"

namespace {
constexpr int32_t kBlue = platform::RGB(0, 0, 255);
constexpr int32_t kGreen = platform::RGB(0, 150, 0);
constexpr int32_t kRed = platform::RGB(255, 0, 0);
} // namespace

std::vector<CaptionRun> ComposeNetCaption(const CaptionFacts &f) {
  using platform::NumText;
  std::vector<CaptionRun> runs;
  // One net a page (or the first net of a sheet): sheet and name on a line of their own.
  const bool ownLines = f.paperSavingOff || f.placement == 0;
  if (ownLines) {
    // From 100 up the sheet number is left out, and further down the page count too.
    if (f.viewPart < 100)
      runs.push_back({kBlue, NumText(f.sheet) + QStringLiteral("枚目 "), false});
    runs.push_back({kGreen, f.name, true});
  } else {
    runs.push_back({kGreen, f.name + QStringLiteral("/"), false});
  }
  if (f.hasParent) {
    if (ownLines)
      runs.push_back({kRed, f.parentName + QStringLiteral("に接続"), true});
    else
      runs.push_back({kRed, f.parentName, true});
  }
  if (f.paperSavingOff) {
    // The factor becomes a percentage: 1.5 is printed as 150.
    const QString scale = platform::NumTextSingle(f.scale * 100.0f);
    if (f.viewPart >= 100)
      runs.push_back({kBlue, QStringLiteral("  ［大きさ］") + scale, true});
    else
      runs.push_back({kBlue,
                      QStringLiteral("  ［No］") + NumText(f.page) + QStringLiteral("/") +
                          NumText(f.pageCount) + QStringLiteral("  ［SIZE］") + scale,
                      true});
  }
  return runs;
}

void PrintNetCaption(platform::Surface &page, const std::vector<CaptionRun> &runs, double x,
                     double y) {
  page.SetCurrentX(static_cast<float>(x));
  page.SetCurrentY(static_cast<float>(y));
  for (const CaptionRun &run : runs) {
    page.SetDrawForeColor(run.colour);
    // Print moves to the next line, while PrintOn leaves the position behind the text, so x holds
    // for the first line only.
    if (run.lineBreak)
      page.Print(run.text);
    else
      page.PrintOn(run.text);
  }
}
