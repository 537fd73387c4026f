// Key-pose animation: recording, stepping, playback with in-between poses, loops, stops and
// clearing, driven through the animation window and the model window's play button.
#include <gtest/gtest.h>

#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "core/app_state.h"
#include "platform/dialogs.h"
#include "ui/guide_line.h"
#include "view/animation.h"
#include "view/anime.h"
#include "view_fixtures.h"

namespace {

using platform::DialogSeam;

// What the model and the view show at one step of a playback.
struct Frame {
  int x, angle, azimuth, elevation;
  bool operator==(const Frame &) const = default;
};
std::ostream &operator<<(std::ostream &os, const Frame &f) {
  return os << "{x " << f.x << ", angle " << f.angle << ", azimuth " << f.azimuth << ", elev "
            << f.elevation << "}";
}

class Animation : public viewtest::ViewTest {
protected:
  void SetUp() override {
    ViewTest::SetUp();
    GuideEnabled = 1;
    viewtest::MakeCube(1, 10);
    viewtest::MakeCube(2, 10);
    viewtest::PlacePart(0, 1, 0, 0, 0);
    ClearAnimation();
    ANIME &a = TheANIME();
    a.Check1.SetValue(1);
    a.Check2.SetValue(0);
    a.Text1.SetText(QStringLiteral("15"));
    a.Text2.SetText(QStringLiteral("1"));
    // Every tick of the playback's timer ends one step: the frame is taken there.
    a.Timer1.Tick = [this] {
      frames.push_back(
          {PartsTable(0, kPartX), PartsTable(0, kPartAngle1), ViewAzimuth, ViewElevation});
      labels.push_back(TheANIME().Label1.Caption());
      if (onTick)
        onTick();
      PlaybackWait = 0;
    };
  }
  void TearDown() override {
    ClearAnimation();
    TheANIME().Unload();
    SavedPlaybackSteps = 15;
    SavedPlaybackInterval = 100;
    GuideEnabled = 0;
    ViewTest::TearDown();
  }
  // Poses part 0 and the view and records the pose.
  void Record(int x, int angle, int azimuth, int elevation = 0) {
    PartsTable(0, kPartX) = static_cast<int16_t>(x);
    PartsTable(0, kPartAngle1) = static_cast<int16_t>(angle);
    ViewAzimuth = static_cast<int16_t>(azimuth);
    ViewElevation = static_cast<int16_t>(elevation);
    TheANIME().Command4.PerformClick();
  }
  void Steps(int n) { TheANIME().Text1.SetText(QString::number(n)); }
  QString Label() { return TheANIME().Label1.Caption(); }

  std::vector<Frame> frames;
  std::vector<QString> labels;
  std::function<void()> onTick;
};

TEST_F(Animation, RecordingCountsPosesAndAFullPlaybackEndsAfterTheLast) {
  EXPECT_EQ(Label(), QStringLiteral(" 1/50"));
  const QString counts[] = {QStringLiteral(" 2/50"), QStringLiteral(" 3/50"),
                            QStringLiteral(" 4/50")};
  for (int i = 0; i < 3; ++i) {
    Record(10 * i, 0, 0);
    EXPECT_EQ(Label(), counts[i]);
  }
  EXPECT_EQ(AnimationFlags.Present, 1);
  EXPECT_TRUE(TheModel().anime_play.Enabled());
  EXPECT_TRUE(TheModel().animebtn.Enabled());
  Steps(2);
  TheANIME().Command2.PerformClick();
  EXPECT_EQ(KeyframeCount, 3);
  EXPECT_EQ(Label(), QStringLiteral(" 4/50"));
  EXPECT_EQ(AnimationFlags.Playing, 0);
  EXPECT_EQ(TheANIME().Command2.Caption(), QStringLiteral("ｽﾀｰﾄ"));
  EXPECT_FALSE(TheANIME().Timer1.Enabled());
  // While it played, the button read "■".
  EXPECT_EQ(frames.size(), 6u);
  // The next pose recorded follows the last one.
  Record(99, 0, 0);
  EXPECT_EQ(AnimationKeyframes(0, 0, 3), 99);
}

// The in-between poses of a two-pose film: angles go the short way round, positions straight.
TEST_F(Animation, InBetweenPosesOfOneSegment) {
  struct Case {
    const char *what;
    Frame from, to;
    int steps;
    bool inBetween;
    std::vector<Frame> played;
  } cases[] = {
      {"position in thirds",
       {0, 0, 0, 0},
       {30, 0, 0, 0},
       3,
       true,
       {{0, 0, 0, 0}, {10, 0, 0, 0}, {20, 0, 0, 0}, {30, 0, 0, 0}}},
      // 350 to 10 passes 0 (+20); 360 itself is shown before the angle wraps.
      {"view azimuth through north",
       {0, 0, 350, 0},
       {0, 0, 10, 0},
       4,
       true,
       {{0, 0, 350, 0}, {0, 0, 355, 0}, {0, 0, 360, 0}, {0, 0, 5, 0}, {0, 0, 10, 0}}},
      {"view elevation the short way",
       {0, 0, 0, 20},
       {0, 0, 0, 340},
       2,
       true,
       {{0, 0, 0, 20}, {0, 0, 0, 0}, {0, 0, 0, 340}}},
      // A part angle from 10 to 350 turns by -20 through 0 and is not wrapped.
      {"part angle through 0",
       {0, 10, 0, 0},
       {0, 350, 0, 0},
       4,
       true,
       {{0, 10, 0, 0}, {0, 5, 0, 0}, {0, 0, 0, 0}, {0, -5, 0, 0}, {0, -10, 0, 0}}},
      {"halves round to even",
       {0, 0, 0, 0},
       {5, 0, 0, 0},
       2,
       true,
       {{0, 0, 0, 0}, {2, 0, 0, 0}, {5, 0, 0, 0}}},
      {"without in-between steps one jump",
       {0, 0, 0, 0},
       {30, 40, 50, 0},
       15,
       false,
       {{30, 40, 50, 0}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ClearAnimation();
    frames.clear();
    Record(c.from.x, c.from.angle, c.from.azimuth, c.from.elevation);
    Record(c.to.x, c.to.angle, c.to.azimuth, c.to.elevation);
    Steps(c.steps);
    TheANIME().Check1.SetValue(c.inBetween ? 1 : 0);
    PlayAnimation();
    EXPECT_EQ(frames, c.played);
    EXPECT_EQ(KeyframeCount, 2);
  }
}

TEST_F(Animation, ALoopReturnsFromTheLastPoseToTheFirstUntilStopped) {
  Record(0, 0, 0);
  Record(10, 0, 0);
  Record(20, 0, 0);
  Steps(1);
  TheANIME().Check2.SetValue(1);
  onTick = [this] {
    if (frames.size() == 10)
      TheANIME().Command2.PerformClick(); // the second click stops
  };
  TheANIME().Command2.PerformClick();
  const std::vector<int> xs = {0, 10, 10, 20, 20, 0, 0, 10, 10, 20};
  ASSERT_EQ(frames.size(), xs.size());
  for (size_t i = 0; i < xs.size(); ++i)
    EXPECT_EQ(frames[i].x, xs[i]) << "step " << i;
  // After the return to pose 0 the counter reads 0.
  EXPECT_EQ(labels[6], QStringLiteral(" 0/50"));
  EXPECT_EQ(AnimationFlags.Playing, 0);
  EXPECT_EQ(TheANIME().Command2.Caption(), QStringLiteral("ｽﾀｰﾄ"));
}

TEST_F(Animation, APartAddedAfterRecordingKeepsItsPlaceAndTheFilmStillPlays) {
  Record(0, 0, 0);
  Record(40, 0, 0);
  viewtest::PlacePart(1, 2, 77, 5, 3, 30, 0);
  Steps(2);
  std::vector<int> added;
  onTick = [&] { added.push_back(PartsTable(1, kPartX)); };
  PlayAnimation();
  EXPECT_EQ(frames.size(), 3u);
  EXPECT_EQ(added, (std::vector<int>{77, 77, 77}));
  EXPECT_EQ(PartsTable(1, kPartY), 5);
  // Its angles come from channels 3 and 4, which hold 0 after clearing.
  EXPECT_EQ(PartsTable(1, kPartAngle1), 0);
  EXPECT_EQ(KeyframeCount, 2);
}

// A film of one pose, or of none, plays nothing: even in a loop the playback ends.
TEST_F(Animation, AFilmWithoutASegmentEndsEvenInALoop) {
  for (int poses : {0, 1}) {
    SCOPED_TRACE(poses);
    ClearAnimation();
    frames.clear();
    if (poses == 1)
      Record(5, 0, 0);
    TheANIME().Check2.SetValue(1);
    PlayAnimation();
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(AnimationFlags.Playing, 0);
    EXPECT_EQ(KeyframeCount, 1);
  }
}

TEST_F(Animation, TheProgramStartsWithoutKeyPoses) {
  const auto fresh = std::make_unique<KeyframeTableType>();
  for (int p : {0, 99, 256})
    for (int f : {0, 1, 198})
      EXPECT_EQ((*fresh)(p, 0, f), kNoKeyPose) << p << " " << f;
  EXPECT_EQ((*fresh)(0, 1, 0), 0);
}

TEST_F(Animation, StopChangesTheCounterOnlyOfARunningPlayback) {
  Record(0, 0, 0);
  Record(10, 0, 0);
  StopAnimation();
  EXPECT_EQ(KeyframeCount, 2);
  EXPECT_EQ(TheANIME().Command2.Caption(), QStringLiteral("ｽﾀｰﾄ"));
}

// However a playback is stopped (its button, a press in the view, or another command stopping
// it before its own work), the segment it stood in counts on once and the stop once more.
TEST_F(Animation, EveryWayOfStoppingLeavesTheSameCounter) {
  struct Way {
    const char *what;
    std::function<void()> stop;
  } ways[] = {
      {"play button", [] { TheANIME().Command2.PerformClick(); }},
      {"press in the view", [] { TheModel().medit_MouseDown(platform::kLeftButton, 0, 1, 1); }},
      {"another command", [] { StopAnimation(); }},
  };
  struct Case {
    const char *what;
    size_t stopAtFrame;
    int counter;
    QString label;
  } cases[] = {
      // Segment 0 of the two-pose film (counter 0), at its last step.
      {"first segment", 2, 2, QStringLiteral(" 3/50")},
      // The loop's return segment from the last pose to pose 0 runs at counter -1.
      {"return segment", 3, 1, QStringLiteral(" 2/50")},
  };
  Record(0, 0, 0);
  Record(10, 0, 0);
  Steps(1);
  TheANIME().Check2.SetValue(1);
  for (const Way &w : ways)
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(w.what) + ", " + c.what);
      frames.clear();
      onTick = [&] {
        if (frames.size() == c.stopAtFrame)
          w.stop();
      };
      PlayAnimation();
      EXPECT_EQ(frames.size(), c.stopAtFrame);
      EXPECT_EQ(AnimationFlags.Playing, 0);
      EXPECT_EQ(KeyframeCount, c.counter);
      EXPECT_EQ(Label(), c.label);
      EXPECT_EQ(TheANIME().Command2.Caption(), QStringLiteral("ｽﾀｰﾄ"));
      EXPECT_FALSE(TheANIME().Timer1.Enabled());
    }
}

TEST_F(Animation, ClearingDuringAPlaybackEndsIt) {
  Record(0, 0, 0);
  Record(10, 20, 0);
  Steps(4);
  PartsTable(0, kPartAngle1) = 0;
  onTick = [this] {
    if (frames.size() == 2) {
      DialogSeam::ScriptReply(platform::kYes);
      TheANIME().Command7.PerformClick();
    }
  };
  PlayAnimation();
  EXPECT_EQ(frames.size(), 2u);
  // The cleared poses are not played on.
  EXPECT_EQ(PartsTable(0, kPartX), 2);
  EXPECT_EQ(PartsTable(0, kPartAngle1), 5);
  EXPECT_EQ(KeyframeCount, 0);
  EXPECT_EQ(AnimationFlags.Present, 0);
  EXPECT_FALSE(TheANIME().Timer1.Enabled());
  EXPECT_EQ(TheANIME().Command2.Caption(), QStringLiteral("スタート"));
}

TEST_F(Animation, ClosingTheWindowDuringAPlaybackEndsIt) {
  Record(0, 0, 0);
  Record(10, 0, 0);
  Steps(4);
  TheANIME().Check2.SetValue(1);
  onTick = [this] {
    if (frames.size() == 2)
      TheANIME().Unload();
  };
  PlayAnimation();
  EXPECT_EQ(frames.size(), 2u);
  EXPECT_EQ(AnimationFlags.Playing, 0);
}

TEST_F(Animation, StepsBackAndForwardThroughThePoses) {
  viewtest::PlacePart(1, 2, 0, 0, 0);
  for (int i = 0; i < 3; ++i) {
    PartsTable(1, kPartX) = static_cast<int16_t>(100 + i);
    Record(10 * i, i, 30 * i);
  }
  struct Case {
    int button;
    int count, x, part1x, azimuth;
  } cases[] = {
      {0, 2, 20, 102, 60},
      {0, 1, 10, 101, 30},
      {0, 0, 0, 100, 0},
      {0, 0, 0, 100, 0}, // nothing before pose 0
      {1, 1, 10, 101, 30},
      {1, 2, 20, 102, 60},
      // Forward tests the pose it stands on: onto the empty pose 3, whose view is all 0.
      {1, 3, 20, 102, 0},
      {1, 3, 20, 102, 0}, // part 0 has no pose 3: nothing
  };
  for (const Case &c : cases) {
    TheANIME().sea[c.button].PerformClick();
    EXPECT_EQ(KeyframeCount, c.count);
    EXPECT_EQ(PartsTable(0, kPartX), c.x);
    EXPECT_EQ(PartsTable(1, kPartX), c.part1x);
    EXPECT_EQ(ViewAzimuth, c.azimuth);
    EXPECT_EQ(Label(), platform::NumText(c.count + 1) + QStringLiteral("/50"));
  }
  // Stepping leaves parts 50 and above alone.
  viewtest::PlacePart(60, 2, 5, 0, 0);
  AnimationKeyframes(60, 0, 2) = 300;
  TheANIME().sea[0].PerformClick();
  EXPECT_EQ(PartsTable(60, kPartX), 5);
}

TEST_F(Animation, JoinedPartsRecordTheirJointAndFreePartsTheirPlace) {
  viewtest::PlacePart(1, 2, 1, 2, 3, 4, 5);
  PartsTable(1, kPartParent) = 1;
  for (int r : {kPartJointOffset1, kPartJointOffset2, kPartJointAngle})
    PartsTable(1, r) = static_cast<int16_t>(r * 10);
  Record(7, 8, 0);
  EXPECT_EQ(AnimationKeyframes(1, 0, 0), 130);
  EXPECT_EQ(AnimationKeyframes(1, 1, 0), 140);
  EXPECT_EQ(AnimationKeyframes(1, 2, 0), 150);
  EXPECT_EQ(AnimationKeyframes(1, 3, 0), 0); // not written for a joined part
  EXPECT_EQ(AnimationKeyframes(0, 0, 0), 7);
  EXPECT_EQ(AnimationKeyframes(0, 3, 0), 8);
  EXPECT_EQ(AnimationKeyframes(0, 0, 1), kNoKeyPose);
  EXPECT_EQ(AnimationKeyframes(1, 0, 1), kNoKeyPose);
}

TEST_F(Animation, RefusesAFiftyFirstPoseAndRecordingWithoutAModel) {
  for (int i = 0; i < kUsedKeyPoses; ++i)
    Record(i, 0, 0);
  EXPECT_EQ(KeyframeCount, 50);
  DialogSeam::ScriptReply(platform::kOk);
  Record(99, 0, 0);
  EXPECT_EQ(KeyframeCount, 50);
  ASSERT_FALSE(DialogSeam::Shown().empty());
  EXPECT_EQ(DialogSeam::Shown().back().prompt, QStringLiteral("これ以上記録できません"));
  // The 50th pose leaves the slot after it as it was.
  EXPECT_EQ(AnimationKeyframes(0, 0, 49), 49);

  ClearAnimation();
  PartsTable(0, kPartSolid) = 0;
  DialogSeam::ScriptReply(platform::kOk);
  Record(1, 0, 0);
  EXPECT_EQ(KeyframeCount, 0);
  EXPECT_EQ(DialogSeam::Shown().back().prompt, QStringLiteral("モデルを開いてください"));
  // Playing without a model stops the same way.
  DialogSeam::ScriptReply(platform::kOk);
  PlayAnimation();
  EXPECT_EQ(AnimationFlags.Playing, 0);
}

TEST_F(Animation, ClearingAsksFirst) {
  Record(0, 0, 0);
  Record(10, 0, 0);
  DialogSeam::ScriptReply(platform::kNo);
  TheANIME().Command7.PerformClick();
  EXPECT_EQ(DialogSeam::Shown().back().prompt,
            QStringLiteral("アニメデータをすべて削除しますか？"));
  EXPECT_EQ(DialogSeam::Shown().back().title, QStringLiteral("紙凪"));
  EXPECT_EQ(KeyframeCount, 2);
  EXPECT_EQ(ClearAnswer, 99);
  EXPECT_TRUE(GuideLabel().contains(QStringLiteral("中止しました。")));

  DialogSeam::ScriptReply(platform::kYes);
  TheANIME().Command7.PerformClick();
  EXPECT_EQ(ClearAnswer, 0);
  EXPECT_EQ(KeyframeCount, 0);
  EXPECT_EQ(AnimationKeyframes(0, 0, 0), kNoKeyPose);
  EXPECT_EQ(AnimationKeyframes(0, 0, 1), kNoKeyPose);
  EXPECT_EQ(KeyframeView[0].azimuth, 0);
  EXPECT_EQ(TheANIME().Command2.Caption(), QStringLiteral("スタート"));
  EXPECT_EQ(Label(), QStringLiteral(" 1/50"));
  EXPECT_FALSE(TheModel().anime_play.Enabled());
  EXPECT_FALSE(TheModel().animebtn.Enabled());
  // Clearing with nothing recorded still asks.
  DialogSeam::ScriptReply(platform::kYes);
  TheANIME().Command7.PerformClick();
  EXPECT_EQ(DialogSeam::Shown().size(), 3u);
}

TEST_F(Animation, TheFieldsCorrectValuesOutOfRange) {
  ANIME &a = TheANIME();
  struct Case {
    const char *typed;
    const char *steps;
    int playSteps;
  } steps[] = {{"45", "5", 5}, {"-1", "5", 5},     {"30", "30", 30},  {"0", "0", 15},
               {"", "", 15},   {"abc", "abc", 15}, {"&HA", "&HA", 10}};
  for (const Case &c : steps) {
    a.Text1.SetText(QString::fromUtf8(c.typed));
    EXPECT_EQ(a.Text1.Text(), QString::fromUtf8(c.steps)) << c.typed;
    EXPECT_EQ(PlaybackStepsFromField(), c.playSteps) << c.typed;
  }
  a.Text2.SetText(QStringLiteral("600"));
  EXPECT_EQ(a.Text2.Text(), QStringLiteral("100"));
  EXPECT_EQ(a.Timer1.Interval(), 100);
  a.Text2.SetText(QStringLiteral("250"));
  EXPECT_EQ(a.Timer1.Interval(), 250);
  AnimationFlags.Playing = 1;
  a.Text2.SetText(QStringLiteral("900"));
  EXPECT_EQ(a.Text2.Text(), QStringLiteral("900"));
  AnimationFlags.Playing = 0;
  // The fields keep their values while the window is closed.
  a.Text2.SetText(QStringLiteral("40"));
  a.Text1.SetText(QStringLiteral("7"));
  a.Unload();
  EXPECT_EQ(SavedPlaybackSteps, 7);
  EXPECT_EQ(SavedPlaybackInterval, 40);
  EXPECT_EQ(TheANIME().Text1.Text(), QStringLiteral("7"));
  EXPECT_EQ(TheANIME().Text2.Text(), QStringLiteral("40"));
}

TEST_F(Animation, AnIntervalOfZeroStillLetsAStopThrough) {
  Record(0, 0, 0);
  Record(10, 0, 0);
  ANIME &a = TheANIME();
  a.Text2.SetText(QStringLiteral("0"));
  a.Check2.SetValue(1);
  // Without a tick, the stop comes from a timer event, as a click would, once the film plays.
  bool clickedWhilePlaying = false;
  QTimer click;
  click.setInterval(0);
  QObject::connect(&click, &QTimer::timeout, [&] {
    if (clickedWhilePlaying || AnimationFlags.Playing != 1)
      return;
    clickedWhilePlaying = true;
    a.Command2.PerformClick();
  });
  click.start();
  PlayAnimation();
  EXPECT_TRUE(clickedWhilePlaying);
  EXPECT_EQ(AnimationFlags.Playing, 0);
  EXPECT_TRUE(frames.empty());
}

TEST_F(Animation, TheModelWindowsButtonPlaysInALoopUntilClickedAgain) {
  Record(0, 0, 0);
  Record(10, 0, 0);
  Steps(1);
  ASSERT_EQ(TheANIME().Check2.Value(), 0);
  int loopTicked = -1;
  onTick = [&] {
    loopTicked = TheANIME().Check2.Value();
    if (frames.size() == 6)
      TheModel().animebtn.PerformClick();
  };
  TheModel().animebtn.PerformClick();
  EXPECT_EQ(frames.size(), 6u); // past the end of the two-pose film: it looped
  EXPECT_EQ(loopTicked, 1);
  EXPECT_EQ(TheANIME().Check2.Value(), 0);
  EXPECT_EQ(AnimationFlags.Playing, 0);
  // The menu item does the same.
  frames.clear();
  TheModel().anime_play.PerformClick();
  EXPECT_EQ(frames.size(), 6u);
}

} // namespace
