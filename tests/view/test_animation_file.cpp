// The animation file: its exact bytes, reading it back, refusing bad files, and the animation
// window's save and open buttons.
#include <gtest/gtest.h>

#include <QDir>
#include <memory>

#include "core/app_state.h"
#include "platform/dialogs.h"
#include "support/disk_limit.h"
#include "support/file_bytes.h"
#include "support/grab.h"
#include "ui/guide_line.h"
#include "view/animation.h"
#include "view/animation_file.h"
#include "view/anime.h"
#include "view_fixtures.h"

namespace {

using platform::DialogSeam;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

// Packs the values as 16-bit words, low byte first, as the animation file stores them. A negative
// value goes in as its two's complement: -200 is 0xFF38 and comes out as 38 FF.
QByteArray Le(std::initializer_list<int> values) {
  QByteArray out;
  for (int v : values) {
    // The step through uint16_t keeps the shift below free of sign extension, so the high byte of
    // a negative value is exact.
    const auto u = static_cast<uint16_t>(static_cast<int16_t>(v));
    out.append(static_cast<char>(u & 0xFF));
    out.append(static_cast<char>(u >> 8));
  }
  return out;
}

// Marks a pose that was not recorded. In the expected bytes it stands only in a part's first
// channel; the other channels of such a pose are 0.
constexpr int N = kNoKeyPose;

// Gives each test two cubes, an empty animation and a scratch folder. The key poses, the guide
// switch and the animation window are global, so they are set back after each test and nothing
// recorded here reaches the next one.
class AnimationFile : public viewtest::ViewTest {
protected:
  void SetUp() override {
    ViewTest::SetUp();
    GuideEnabled = 1;
    dir = testsupport::TestScratch();
    viewtest::MakeCube(1, 10);
    viewtest::MakeCube(2, 10);
    ClearAnimation();
  }
  void TearDown() override {
    ClearAnimation();
    TheANIME().Unload();
    GuideEnabled = 0;
    ViewTest::TearDown();
  }
  QString Path(const char *name) const { return QDir(dir).filePath(QLatin1String(name)); }

  // Three poses of the free part 1 and of part 2, which is joined to it.
  void RecordThreePoses() {
    viewtest::PlacePart(1, 1, 0, 0, 0);
    viewtest::PlacePart(2, 2, 0, 0, 0);
    // Being joined changes what is recorded for part 2: the two joint offsets and the joint angle
    // fill its first three channels in place of a position, and its last two stay 0.
    PartsTable(2, kPartParent) = 1;
    // RecordKeyPose takes what the tables and the view hold at that moment, so each round sets
    // every value first and records last. The values differ from pose to pose and from channel to
    // channel, so swapped channels or poses show up in the bytes.
    for (int i = 0; i < 3; ++i) {
      PartsTable(1, kPartX) = static_cast<int16_t>(100 + i);
      PartsTable(1, kPartY) = static_cast<int16_t>(-200 - i);
      PartsTable(1, kPartZ) = static_cast<int16_t>(i);
      PartsTable(1, kPartAngle1) = static_cast<int16_t>(350 + i);
      PartsTable(1, kPartAngle2) = static_cast<int16_t>(10 * i);
      PartsTable(2, kPartJointOffset1) = static_cast<int16_t>(5 + i);
      PartsTable(2, kPartJointOffset2) = static_cast<int16_t>(-5 - i);
      PartsTable(2, kPartJointAngle) = static_cast<int16_t>(90 * i);
      ViewElevation = static_cast<int16_t>(20 + i);
      ViewAzimuth = static_cast<int16_t>(300 + i);
      ZoomDivisor = 1.5 + i; // 2, 2, 4 after rounding halves to even
      ColourScheme = static_cast<int16_t>(i);
      RecordKeyPose();
    }
  }

  QString dir;
};

TEST_F(AnimationFile, WritesTheHandWorkedBytesOfThreePoses) {
  RecordThreePoses();
  const QByteArray bytes = AnimationFileBytes(LeadingPoseCount(kSteppedParts - 1));
  // Each row has two entries more than there are poses, here 3 + 2 = 5. The header takes 7 bytes,
  // each of the 100 parts 2 + 5 channels * 5 entries * 2 = 52, the views 5 * 5 * 2 = 50, and the
  // two end marks 2 each: 7 + 5200 + 2 + 50 + 2 = 5261.
  ASSERT_EQ(bytes.size(), 5261);
  // clang-format off
  QByteArray expected = QByteArray("TOA\x03\x00", 5) + Le({1234});
  // Part 0 has no poses but still gets a full block, so a part's place in the file depends only on
  // its number and the pose count.
  expected += Le({0}) + Le({N, N, N, N, N}) + Le({0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                  0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  expected += Le({1})                                    // part 1, free: x, y, z, two angles
              + Le({100, 101, 102, N, N}) + Le({-200, -201, -202, 0, 0}) + Le({0, 1, 2, 0, 0})
              + Le({350, 351, 352, 0, 0}) + Le({0, 10, 20, 0, 0});
  expected += Le({2})                                    // part 2, joined: its joint
              + Le({5, 6, 7, N, N}) + Le({-5, -6, -7, 0, 0}) + Le({0, 90, 180, 0, 0})
              + Le({0, 0, 0, 0, 0}) + Le({0, 0, 0, 0, 0});
  // The 40 zero bytes are the four remaining channels of 5 entries, 2 bytes each.
  for (int p = 3; p < 100; ++p)
    expected += Le({p}) + Le({N, N, N, N, N}) + QByteArray(40, '\0');
  expected += Le({-1});
  // Views are grouped by pose, unlike the parts, which are grouped by channel: azimuth and
  // elevation come first, zoom and colour scheme last. The two spare poses are plain zeros,
  // without the mark used for parts.
  expected += Le({300, 20, 0, 2, 0}) + Le({301, 21, 0, 2, 1}) + Le({302, 22, 0, 4, 2})
              + Le({0, 0, 0, 0, 0}) + Le({0, 0, 0, 0, 0});
  expected += Le({-1});
  // clang-format on
  EXPECT_EQ(bytes.toHex(), expected.toHex());
}

TEST_F(AnimationFile, ReadsBackWhatItWroteAndShowsTheFirstPose) {
  RecordThreePoses();
  viewtest::PlacePart(60, 1, 0, 0, 0); // above 49: written and read, not counted
  AnimationKeyframes(60, 0, 0) = 11;
  ASSERT_TRUE(WriteAnimationFile(Path("walk.toa"), 3));
  // Must be copied before ClearAnimation empties the table it is compared with.
  const auto before = std::make_unique<KeyframeTableType>(AnimationKeyframes);
  const auto views = KeyframeView;
  ClearAnimation();
  // Recording left 102 here. With 0 in its place, the 100 expected below can only come from the
  // loaded pose 0.
  PartsTable(1, kPartX) = 0;
  LoadAnimationFile(Path("walk.toa"));
  for (int p = 0; p < kAnimatedParts; ++p)
    for (int c = 0; c < kKeyChannels; ++c)
      for (int f = 0; f < 5; ++f)
        ASSERT_EQ(AnimationKeyframes(p, c, f), (*before)(p, c, f)) << p << " " << c << " " << f;
  for (int f = 0; f < 5; ++f) {
    EXPECT_EQ(KeyframeView[f].azimuth, views[f].azimuth);
    EXPECT_EQ(KeyframeView[f].elevation, views[f].elevation);
    EXPECT_EQ(KeyframeView[f].zoom, views[f].zoom);
    EXPECT_EQ(KeyframeView[f].scheme, views[f].scheme);
  }
  // Pose 0 is applied to every part up to 99 and to the view.
  EXPECT_EQ(PartsTable(1, kPartX), 100);
  EXPECT_EQ(PartsTable(1, kPartAngle1), 350);
  EXPECT_EQ(PartsTable(2, kPartJointOffset2), -5);
  EXPECT_EQ(PartsTable(60, kPartX), 11);
  EXPECT_EQ(ViewAzimuth, 300);
  EXPECT_EQ(ViewElevation, 20);
  // The pose was recorded with a divisor of 1.5; the file holds whole numbers, so the view comes
  // back at 2.
  EXPECT_EQ(ZoomDivisor, 2);
  // Loading leaves the recording position at the start, not behind the three poses it read.
  EXPECT_EQ(KeyframeCount, 0);
  EXPECT_EQ(AnimationFlags.Present, 1);
  EXPECT_TRUE(TheModel().anime_play.Enabled());
  EXPECT_EQ(TheANIME().Label1.Caption(), QStringLiteral(" 1/50"));
  // Recording now overwrites pose 0.
  PartsTable(1, kPartX) = 55;
  RecordKeyPose();
  EXPECT_EQ(AnimationKeyframes(1, 0, 0), 55);
}

// Every malformed file maps to one code; a refused file leaves the key poses in memory alone.
TEST_F(AnimationFile, RefusesWhatIsNotAnAnimationFile) {
  // The length is given because the header contains a zero byte, which would otherwise end the
  // literal. The fourth byte is the pose count, here 1.
  const QByteArray whole = QByteArray("TOA\x01\x00", 5) + Le({1234}) + QByteArray(3030, '\x07');
  // Only the third letter and the pose count decide whether a file is refused: 50 poses is the
  // limit, and neither the first two letters nor the file's length matters.
  struct Case {
    const char *name;
    QByteArray bytes;
    AnimationFileCode code;
  } cases[] = {
      {"empty", QByteArray(), AnimationFileCode::kNotAnimation},
      {"third letter not A", "TOB" + whole.mid(3), AnimationFileCode::kNotAnimation},
      {"51 poses", "TOA\x33" + whole.mid(4), AnimationFileCode::kTooManyPoses},
      {"255 poses", "TOA\xff" + whole.mid(4), AnimationFileCode::kTooManyPoses},
      {"first two letters anything", "xyA" + whole.mid(3), AnimationFileCode::kOk},
      {"cut short", QByteArray("TOA\x01", 4), AnimationFileCode::kOk},
      {"longer than its layout", whole + QByteArray(100, '\x01'), AnimationFileCode::kOk},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Path("bad.toa"), c.bytes);
    AnimationFileImage image;
    EXPECT_EQ(ReadAnimationFile(Path("bad.toa"), image), c.code);
    if (c.code != AnimationFileCode::kOk) {
      // A value no test file contains at this place, so it survives only if the refused load
      // leaves the table untouched.
      AnimationKeyframes(0, 0, 0) = 42;
      LoadAnimationFile(Path("bad.toa"));
      EXPECT_EQ(AnimationKeyframes(0, 0, 0), 42);
    }
  }
  // A short file reads as zeros beyond its end.
  AnimationFileImage image;
  // After the header come the word 1234, part number 0 and the first two entries of its first
  // channel, 7 and 8.
  WriteBytes(Path("short.toa"), QByteArray("TOA\x01\x00", 5) + Le({1234, 0, 7, 8}));
  ASSERT_EQ(ReadAnimationFile(Path("short.toa"), image), AnimationFileCode::kOk);
  EXPECT_EQ(image.Channel(0, 0, 0), 7);
  EXPECT_EQ(image.Channel(0, 0, 1), 8);
  EXPECT_EQ(image.Channel(0, 0, 2), 0);
  EXPECT_EQ(image.Channel(99, 4, 2), 0);
  // One pose plus the two spare ones.
  ASSERT_EQ(image.views.size(), 3u);
  EXPECT_EQ(image.views[2].azimuth, 0);
  EXPECT_EQ(ReadAnimationFile(Path("missing.toa"), image), AnimationFileCode::kReadFailed);
}

TEST_F(AnimationFile, LoadingAMissingFileSaysSo) {
  DialogSeam::ScriptReply(platform::kOk);
  LoadAnimationFile(Path("missing.toa"));
  ASSERT_EQ(DialogSeam::Shown().size(), 1u);
  EXPECT_EQ(DialogSeam::Shown()[0].prompt, QStringLiteral("ファイルが見つかりません"));
  LoadAnimationFile(QString()); // an empty name ends quietly
  EXPECT_EQ(DialogSeam::Shown().size(), 1u);
}

TEST_F(AnimationFile, TheCountIsTheFilmsLengthCappedAtFifty) {
  // Only a part above 49 is recorded: the count would find no end below 50.
  viewtest::PlacePart(60, 1, 0, 0, 0);
  RecordKeyPose();
  RecordKeyPose();
  // Two poses exist, but part 60 lies outside the counted range, so the search runs to its cap.
  EXPECT_EQ(LeadingPoseCount(kSteppedParts - 1), 50);
  DialogSeam::ScriptText(Path("high.toa"));
  TheANIME().Command5.PerformClick();
  const QByteArray bytes = ReadBytes(Path("high.toa"));
  EXPECT_EQ(bytes.size(), AnimationFileSize(50));
  EXPECT_EQ(KeyframeCount, 50);
  AnimationFileImage image;
  EXPECT_EQ(ReadAnimationFile(Path("high.toa"), image), AnimationFileCode::kOk);

  // A part added after recording has no pose 0 and does not shorten the count.
  ClearAnimation();
  viewtest::PlacePart(1, 1, 0, 0, 0);
  RecordKeyPose();
  RecordKeyPose();
  RecordKeyPose();
  viewtest::PlacePart(2, 2, 0, 0, 0);
  // Part 2 is empty from pose 0 on; if it counted, the length would be 0.
  EXPECT_EQ(LeadingPoseCount(kSteppedParts - 1), 3);
}

TEST_F(AnimationFile, TheSaveButtonAsksForANameAndKeepsAnOldFileWhenTold) {
  // Nothing recorded: no dialog, nothing written.
  viewtest::PlacePart(1, 1, 0, 0, 0);
  TheANIME().Command5.PerformClick();
  EXPECT_TRUE(DialogSeam::Shown().empty());

  RecordThreePoses();
  DialogSeam::ScriptText(Path("walk.toa"));
  TheANIME().Command5.PerformClick();
  // Only the file dialog appears, since walk.toa does not exist yet and there is nothing to ask
  // about overwriting.
  ASSERT_EQ(DialogSeam::Shown().size(), 1u);
  EXPECT_EQ(DialogSeam::Shown()[0].prompt, QStringLiteral("アニメデータの保存"));
  EXPECT_EQ(DialogSeam::Shown()[0].filter,
            QStringLiteral("紙凪アニメファイル (*.toa)|*.toa|すべてのファイル (*.*)|*.*"));
  EXPECT_EQ(ReadBytes(Path("walk.toa")), AnimationFileBytes(3));
  EXPECT_TRUE(GuideLabel().contains(QStringLiteral("アニメーションデータを保存します。")));

  // Over an existing file: No keeps it, Yes replaces it.
  WriteBytes(Path("old.toa"), "old");
  for (int reply : {platform::kNo, platform::kYes}) {
    // One click opens two dialogs, so both answers are queued first: the name for the file dialog,
    // then the reply to the overwrite question, which is the last one shown.
    DialogSeam::ScriptText(Path("old.toa"));
    DialogSeam::ScriptReply(reply);
    TheANIME().Command5.PerformClick();
    EXPECT_EQ(DialogSeam::Shown().back().prompt, QStringLiteral("上書きしてよろしいですか？"));
  }
  EXPECT_EQ(ReadBytes(Path("old.toa")), AnimationFileBytes(3));

  // Cancelled, or a name that cannot be written: the guide says it stopped.
  for (const QString &name : {QString(), Path("no/such/folder/a.toa")}) {
    DialogSeam::ScriptText(name);
    TheANIME().Command5.PerformClick();
    EXPECT_TRUE(GuideLabel().contains(QStringLiteral("中止しました。"))) << name.toStdString();
  }
  EXPECT_FALSE(QFile::exists(Path("no/such/folder/a.toa")));
}

// A save that cannot be written whole keeps the old file and shows guide 12, not the text
// the save shows when it is done.
TEST_F(AnimationFile, AFailedSaveKeepsTheOldFileAndSaysItStopped) {
  RecordThreePoses();
  const QString target = Path("out/walk.toa"); // 4,251 bytes when whole
  const testsupport::FailingWriter writer{
      "animation file", target, 1000,
      [&] {
        // Drops dialogs and answers left from an earlier run, so this click meets exactly the two
        // answers queued below.
        DialogSeam::Reset();
        // Emptied so that the texts checked afterwards come from this save and not from a previous
        // one.
        SetGuideLabel(QString());
        DialogSeam::ScriptText(target);
        DialogSeam::ScriptReply(platform::kYes); // replace the old file
        TheANIME().Command5.PerformClick();
      },
      [] {
        EXPECT_TRUE(GuideLabel().contains(QStringLiteral("中止しました。")));
        EXPECT_FALSE(GuideLabel().contains(QStringLiteral("アニメーションデータを保存します。")));
      }};
  testsupport::ExpectFailedWritesKeepTheOldFile(writer);
}

TEST_F(AnimationFile, TheOpenButtonReadsTheChosenFile) {
  RecordThreePoses();
  ASSERT_TRUE(WriteAnimationFile(Path("walk.toa"), 3));
  ClearAnimation();
  DialogSeam::ScriptText(Path("walk.toa"));
  TheANIME().Command6.PerformClick();
  EXPECT_EQ(DialogSeam::Shown().back().prompt, QStringLiteral("アニメデータの読み込み"));
  // Channel 0 of part 1 at pose 2 is its x: 100 + 2.
  EXPECT_EQ(AnimationKeyframes(1, 0, 2), 102);
  EXPECT_EQ(AnimationFlags.Present, 1);
  DialogSeam::ScriptText(QString());
  TheANIME().Command6.PerformClick();
  EXPECT_TRUE(GuideLabel().contains(QStringLiteral("中止しました。")));
}

} // namespace
