// How the steps of one key or one command shape what a screen reader hears of the guide line's
// texts (see GuideTextShown in guide_line.h).
#pragma once

// The guide label's text is heard again when events next run, as it stands, although it is the
// text heard last: a key whose step leaves the text as it was is still answered.
void HearGuideAgain();
// While one lives, the guide label's new texts are not heard as they come: the steps of one key
// or one command are heard as what stands when they are done, not one by one. With `drop`, a text
// shown meanwhile is not heard at all (the steps a command makes on the user's behalf); without
// it, the text left standing is heard when the last hold ends, unless the key's own report has
// taken it (WithStandingGuide).
class GuideSpeechHold {
public:
  explicit GuideSpeechHold(bool drop = false);
  ~GuideSpeechHold();
  GuideSpeechHold(const GuideSpeechHold &) = delete;
  GuideSpeechHold &operator=(const GuideSpeechHold &) = delete;

private:
  bool drop_;
  int shownAtStart_;
};
// The guide text that waits to be heard is told by a key's own report in other words: it is not
// heard as well.
void StandingGuideTold();
