// The guide line (the main window's label Form1.Label1) and the busy state.
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>

extern int16_t GuideEnabled;  // 0 until start-up enables the guide line
extern int16_t StatusCode;    // 99: the next guide text focuses the main window
extern int16_t ProgressTotal; // progress of guide 42; 0 none, 9999 the Escape hint
inline constexpr int16_t kProgressEscapeHint = 9999; // ProgressTotal: "Esc stops it" instead
extern int16_t ProgressDone;
extern uint8_t ClearAnswer;                    // blink state of guide 42
extern int16_t PatternOffsetX, PatternOffsetY; // shown by guide 2525
extern int16_t DebugDisplay;                   // 1 adds the debug line to the model summary
extern int16_t BusyPointer; // the pointer of the guarded windows: 11 busy, 0 default

// The address of the maker's web site shown by guide 7742.
extern const char *const kMakerSiteAddress;

// The guide label's text. Writes go to the main window's label once it exists.
void SetGuideLabel(const QString &text);
QString GuideLabel();

// The label text ShowGuide composes for a code of 0 or more at the time `now`. Guide 42
// flips the blink state.
QString ComposeGuide(int code, const QDateTime &now);
// The greeting line of guide 0 for the time `now`.
QString GreetingText(const QDateTime &now);

// 11 = busy (hourglass, main and model windows disabled), 0 = idle, 100 = idle and quiet.
void SetBusyState(int p);
inline bool IsBusy() { return BusyPointer == 11; }

// Holds the busy state for a scope: busy on construction, idle again on leaving the scope
// whichever way it is left.
class BusyGuard {
public:
  explicit BusyGuard(int idleState = 0) : idle_(idleState) { SetBusyState(11); }
  ~BusyGuard() { End(); }
  void End() {
    if (active_) {
      active_ = false;
      SetBusyState(idle_);
    }
  }
  BusyGuard(const BusyGuard &) = delete;
  BusyGuard &operator=(const BusyGuard &) = delete;

private:
  int idle_;
  bool active_ = true;
};

// Writes the model summary into the guide line.
void ShowModelInfo();
