// The guide line (the main window's label Form1.Label1) and the busy state.
#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>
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

// Which of the guide label's texts a screen reader is given, so that a listener hears what the
// program asks for next without being flooded: a text is heard once as it appears (the label
// showing it again is no new text); the waiting text when it starts, when its progress is
// complete and, while it goes on, at most once every kWaitingGapMs (its blinking star is no new
// text). An empty label is not heard.
class GuideSpeech {
public:
  static constexpr qint64 kWaitingGapMs = 5000;
  // `text` is the label's new text, `progressComplete` whether the waiting text's progress has
  // come to its total, `nowMs` a steady clock.
  bool Heard(const QString &text, bool progressComplete, qint64 nowMs);
  // The label shows `text`, heard or not: a text that comes back after another one is new again.
  void Shown(const QString &text);

private:
  QString last_;
  bool waiting_ = false;
  qint64 waitingHeardAt_ = 0;
};
// The label's new text as heard now (the guide line's own GuideSpeech and clock).
bool GuideTextHeard(const QString &text);
// How many guide texts a screen reader has been given so far.
int GuideTextsHeardCount();
// The guide label now shows `text`. What one key or one event makes is heard once, as it stands
// when events next run: a text that the same handler replaces is never spoken. When a window
// opens, closes or takes the keys meanwhile, the text waits until the keys have settled, so
// that it comes after the screen reader has told of the window instead of being cut short.
void GuideTextShown(const QString &text);
// Whether the guide label's text still waits to be heard.
bool GuideTextWaits();
// What a key's own report `text` is to be heard as: after the guide text the key left standing,
// when that text still waits to be heard (it is heard here then, not again). A screen reader
// cuts a notification short when the next one comes, so one notification holds both.
QString WithStandingGuide(const QString &text);

// Writes the model summary into the guide line.
void ShowModelInfo();
