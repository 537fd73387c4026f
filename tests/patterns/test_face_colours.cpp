// Face colours: their encoding in the face attributes, the guide text that shows them, and the
// colour command with its questions.
#include <gtest/gtest.h>

#include "core/model_store.h"
#include "core/shared_state.h"
#include "editor/form1.h"
#include "patterns/face_colours.h"
#include "platform/dialogs.h"
#include "support/box_keys.h"
#include "ui/guide_line.h"
#include "view/view_fixtures.h"

namespace {

using platform::DialogSeam;

TEST(FaceColourAttrs, EncodingAndTheGuideText) {
  const struct {
    const char *name;
    int r, g, b;
    int16_t a1, a2;
    const char *shown; // red, green, blue as the guide text writes them
  } cases[] = {
      {"pure black is stored with red 8", 0, 0, 0, 0, 8, " 8| 0| 0"},
      {"blue of 128 or more makes the word negative", 0, 0, 200, 51200 - 65536, 0, " 0| 0| 200"},
      {"red alone is a colour", 10, 0, 0, 0, 10, " 10| 0| 0"},
      {"white", 255, 255, 255, -1, 255, " 255| 255| 255"},
      {"green and blue share the word", 1, 2, 3, 2 + 256 * 3, 1, " 1| 2| 3"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const FaceColourAttrs a = EncodeFaceColour(c.r, c.g, c.b);
    EXPECT_EQ(a.attr1, c.a1);
    EXPECT_EQ(a.attr2, c.a2);
    const QStringList parts = QString::fromUtf8(c.shown).split(QLatin1Char('|'));
    EXPECT_EQ(FaceColourText(a.attr1, a.attr2),
              QStringLiteral(" 色をクリックしてください。\n\r・現在の色は…\n\r赤(R)：") + parts[0] +
                  QStringLiteral("\n\r緑(G)：") + parts[1] + QStringLiteral("\n\r青(B)：") +
                  parts[2] + QStringLiteral("\n\r"));
  }
}

class FaceColourCommand : public ::testing::Test {
protected:
  void SetUp() override {
    ResetModelStore();
    GuideEnabled = 1;
    form = &TheForm1();
    SolidList().Clear();
    viewtest::MakeCube(1, 20);
    SolidList().AddItem(QStringLiteral("箱"));
    SolidList().SetItemData(0, 1);
    SlotListIndex[1] = 1;
    SolidList().SetListIndex(0);
    for (int f = 0; f < 6; ++f)
      SetColour(f, kOld);
    PreviewSelectedFace = 2;
    DialogSeam::Reset();
  }
  void TearDown() override {
    SolidList().Clear();
    ResetModelStore();
    PreviewSelectedFace = -1;
    GuideEnabled = 0;
  }
  void SetColour(int face, FaceColourAttrs a) {
    CurrentSolid = 1;
    SetFaceAttr(face, 1, a.attr1);
    SetFaceAttr(face, 2, a.attr2);
  }
  FaceColourAttrs Colour(int face) {
    CurrentSolid = 1;
    return {GetFaceAttr(face, 1), GetFaceAttr(face, 2)};
  }
  // A case's start: every face in the old colour, the colour dialog's answer (-1 cancels it)
  // and the questions' replies scripted.
  void StartCase(int colour, const std::vector<int> &replies) {
    for (int f = 0; f < 6; ++f)
      SetColour(f, kOld);
    DialogSeam::Reset();
    DialogSeam::ScriptColour(colour);
    for (int r : replies)
      DialogSeam::ScriptReply(r);
  }
  // The picked face (2) in `face`, the others in `others`.
  void ExpectColours(FaceColourAttrs face, FaceColourAttrs others) {
    EXPECT_EQ(Colour(2).attr1, face.attr1);
    EXPECT_EQ(Colour(2).attr2, face.attr2);
    for (int f : {0, 1, 5}) {
      EXPECT_EQ(Colour(f).attr1, others.attr1) << "face " << f;
      EXPECT_EQ(Colour(f).attr2, others.attr2) << "face " << f;
    }
  }
  const FaceColourAttrs kOld = EncodeFaceColour(5, 6, 7);
  Form1 *form = nullptr;
};

TEST_F(FaceColourCommand, ChosenClearedOrKept) {
  const FaceColourAttrs none{0, 0};
  const struct {
    const char *name;
    int colour; // -1 cancels the dialog
    std::vector<int> replies;
    FaceColourAttrs face, others;
  } cases[] = {
      {"black on one face", 0, {platform::kNo}, {0, 8}, kOld},
      {"blue on every face", 200 << 16, {platform::kYes}, {-14336, 0}, {-14336, 0}},
      {"cancelled, the face cleared", -1, {platform::kYes, platform::kNo}, none, kOld},
      {"cancelled, every face cleared", -1, {platform::kYes, platform::kYes}, none, none},
      {"cancelled, nothing cleared", -1, {platform::kNo}, kOld, kOld},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    StartCase(c.colour, c.replies);
    SetFaceColour();
    ExpectColours(c.face, c.others);
    EXPECT_EQ(DialogSeam::Unanswered(), 0);
    EXPECT_TRUE(GuideLabel().isEmpty());
  }
}

// Each question of the colour command opens on its default button, and Enter alone gives that
// answer: Yes to colouring every face and to clearing every face, No to clearing the face's
// colour (Enter cleared it while every box opened on はい). A box answered before the one looked at
// takes a scripted reply.
TEST_F(FaceColourCommand, EnterAloneAnswersEachQuestionWithItsDefault) {
  const FaceColourAttrs none{0, 0};
  const struct {
    const char *box;
    int colour;              // -1 cancels the dialog
    std::vector<int> before; // replies to the boxes before it
    const char *focused;
    FaceColourAttrs face, others;
  } cases[] = {
      {"すべての面に色をつけますか？", 0, {}, "はい", {0, 8}, {0, 8}},
      {"面の色を消しますか？", -1, {}, "いいえ", kOld, kOld},
      {"すべての面に色を消しますか？", -1, {platform::kYes}, "はい", none, none},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.box);
    StartCase(c.colour, c.before);
    {
      testsupport::EnterAnswersBoxes enter;
      SetFaceColour();
      ASSERT_EQ(enter.Met().size(), 1u);
      EXPECT_EQ(enter.Met()[0].text, QString::fromUtf8(c.box));
      EXPECT_EQ(enter.Met()[0].focused, QString::fromUtf8(c.focused));
    }
    ExpectColours(c.face, c.others);
  }
}

TEST_F(FaceColourCommand, TheGuideLineShowsTheFacesColourOrAsksForOne) {
  DialogSeam::ScriptColour(-1);
  DialogSeam::ScriptReply(platform::kNo);
  SetColour(2, {0, 0});
  SetFaceColour();
  // A face without a colour asks which colour it should have (guide 87) first.
  ASSERT_GE(DialogSeam::Shown().size(), 1u);
  EXPECT_EQ(DialogSeam::Shown()[0].kind, QStringLiteral("colour"));
  int16_t a1 = 0, a2 = 0;
  ShowFaceColourInfo(a1, a2);
  EXPECT_TRUE(GuideLabel().contains(QStringLiteral("何色にしますか？クリックしてください。")));
  a2 = 8;
  ShowFaceColourInfo(a1, a2);
  EXPECT_TRUE(GuideLabel().contains(QStringLiteral("赤(R)： 8")));
}

TEST_F(FaceColourCommand, WithoutASelectionNothingChanges) {
  SolidList().SetListIndex(-1);
  DialogSeam::Reset();
  DialogSeam::ScriptReply(platform::kOk);
  SetFaceColour();
  ASSERT_EQ(DialogSeam::Shown().size(), 1u);
  EXPECT_EQ(DialogSeam::Shown()[0].prompt, QStringLiteral("モデルがありません"));
  EXPECT_EQ(Colour(2).attr2, kOld.attr2);
}

} // namespace
