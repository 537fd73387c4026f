// The message catalogue: every entry's guide lines, box, icon and title, and the way a call
// fills and clears the guide line.
#include <gtest/gtest.h>

#include "core/model_store.h"
#include "platform/dialogs.h"
#include "ui/guide_line.h"
#include "ui/messages.h"

using platform::DialogSeam;

namespace {

// Holds a table of codes with the texts each must produce, and runs every row through
// LookUpMessage and ShowMessage. Boxes are read back from DialogSeam and the guide line from
// GuideLabel. Both are global state that outlives a call, so the fixture puts a leftover text into
// the guide line before each test, and the table test sets up both anew for each row. Smaller
// tests cover the composed heading, the quit answer in ProcResult, codes without a row and a guide
// line that is not enabled.
struct Expected {
  int code;
  // Neither line may be null: the table test dereferences both pointers to see whether a row has
  // guide text, so an absent line is written as an empty string.
  const char *line1;
  const char *line2;
  // Null also decides what the guide line must hold afterwards: a row with text and no box leaves
  // its text there, any other row leaves it empty.
  const char *box; // nullptr: no box
};

// The whole catalogue.
const Expected kCatalogue[] = {
    {1, "既に面があります。新しく作るには", "新規作成を選んでください。", "面は作られています"},
    {2, "すいません...これ以上、立体を登録できません。", "いらない立体を消してください。",
     "これ以上は登録できません"},
    {3, "消す立体がありません。", "", "消す立体がありません"},
    {4, "同じ名前の立体がもうあります。", "別の名前を入力してください。",
     "同じ名前の立体があります"},
    {5, "立体を選んでから実行してください", "", "立体を選んでください"},
    {6, "あまり複雑な形はあつかえません。辺を減らしてください。", "", "辺の数が多すぎます！"},
    {7, "立体を選んでから実行してください。", "", "立体がありません"},
    {8, "！？！？（面として登録されています）",
     "データが異常です！この立体は「消して」ください！！", "立体のデータが異常です！"},
    {9, "ごめんなさい！！ソフトに問題が出ました・・終了してください", "",
     "ERROR9(システムエラー）"},
    {10, "ファイルが見つかりません。", "名前を確認してください。", "ファイルが見つかりません"},
    {11, "立体がありません。", "立体を作ってから、実行してください", "立体がありません"},
    {12, "同じ名前のファイルがもうあります！",
     "すでにあるファイルがいらないなら[はい]を選んでください", nullptr},
    {13, "不具合発生！復帰しない場合強制的におわらせてください。ごめんなさい", "",
     "ERROR13(polytest buff.over)"},
    {14, "同じ名前の立体がすでにあります。", "名前の変更をおすすめします",
     "同じ名前の立体があります"},
    {15, "すいません。あまり複雑な形はあつかえません・・", "", "頂点の数が多すぎます"},
    {16, "モデルに使える立体は127個までです。", "オーバーしました。", "立体の数が多すぎます"},
    {17, "もうモデルで使われています。", "[操作]→[コピー]を行なった後、実行してください。",
     "もうモデルで使われてます"},
    {18, "エラーがでましたが、大丈夫です。「ＯＫ」をクリックしてください。", "",
     "SYSERR!モデル番号が不明！"},
    {19, "つなぎたい立体をクリックしてください。", "", "立体をクリックしてください"},
    {20, "つなぐ相手がありません。", "あと１つ立体を作ってからやってみてください。",
     "つなぐ立体がありません"},
    {21, "このソフトのモデルではありません。", "", "ファイル形式が違います"},
    {22, "この立体は、どの立体ともつながっていません。", "", "これは「基本立体」です"},
    {23, "データにおかしな点がみつかりました。なおしてみます。", "", "データ異常あり！"},
    {24, "この立体はもう、つながっています。つなげられません。", "", "もう接続されています"},
    {25, "この立体は接続されています。接続をやめてから、実行してください。", "",
     "すでに接続してます"},
    {26, "保存すべき模様のデータがありません。", "", "データがありません"},
    {27, "線が短すぎます！もう少し長い線にしてください。", "", "辺が短すぎます！"},
    {28, "つなぐスペースがありません。十分なスペースを空けてから実行してください。", "",
     "スペースがありません"},
    {29, "使うもようをクリックしてから、実行してください。", "", "もようを選んでください"},
    {30, "自分自身や自分自身につながる立体にはつなげられません。", "",
     "自分自身には接続できません"},
    {31, "システムのもようデータが読めません。正しくインストールしてください。", "",
     "システムのもようデータが読めません"},
    {32, "自分自身につながっている立体にはつなげられません。", "", "相手の立体は「自分」に接続中"},
    {101, "データの数が多すぎます。", "これ以上、登録できません。", "これ以上登録できません"},
    {102, "もようのデータがすでに登録してあります。", "", "登録済です"},
    {103, "もようの貼りつけに使うデータがおかしいです。", "", "データ異常です"},
    {104, "もようの画像データとして使えません。", "", "使用できません"},
    {105, "もようの大きさは横350 縦350ピクセルまでです。", "", "もようの画像が大きすぎます"},
    {106, "これ以上データを記録できません。すいません。", "", "これ以上記録できません"},
    {107, "", "", nullptr},
    {108, "", "", nullptr},
    {109, "もようや色など操りたい面をクリックしてから実行してください。", "",
     "先に面を選んでください"},
    {110, "巨大な印刷モードではファイルへの保存はできません。", "",
     "このモードではファイルへの保存はできません"},
    {111, "つなぐ元の面をクリックしてから実行してください。", "",
     "つなぐ元の面をクリックしてください"},
    {250, "とんでもないエラーが出てしまいました。ソフトをおわらせてください。", "",
     "とんでもない 250エラー発生。ごめんなさい"},
    {251, "とんでもないエラーが出てしまいました。ソフトをおわらせてください。", "",
     "とんでもない 251エラー発生。ごめんなさい"},
    {252, "とんでもないエラーが出てしまいました。ソフトをおわらせてください。", "",
     "とんでもない 252エラー発生。ごめんなさい"},
    {253, "とんでもないエラーが出てしまいました。ソフトをおわらせてください。", "",
     "とんでもない 253エラー発生。ごめんなさい"},
    {254, "とんでもないエラーが出てしまいました。ソフトをおわらせてください。", "",
     "とんでもない 254エラー発生。ごめんなさい"},
    {255, "とんでもないエラーが出てしまいました。ソフトをおわらせてください。", "",
     "とんでもない 255エラー発生。ごめんなさい"},
    {260, "", "", "！展開異常発生！強制終了してください。すいません"},
    {261, "システムで使っている名前です。ＳＹＳＴＥＭ以外の名前にして下さい。", "",
     "システムで使用している名前です"},
    {300,
     "すいません。展開図にできません！立体を少し「変形」するか、右回りで描くか、消してください。",
     "", "本バージョンでは展開図にできません。右回りで描いてお試しを"},
    {301, "展開図にできない立体がありました。",
     "その立体を少し「変形」させるか、右回りで描くか、消してください。", nullptr},
    {302, "すいません。展開できない立体です。",
     "あとで立体を消すか、右回りで描くか、変形させてみてください。",
     "本バージョンでは展開図にできない立体です。右回りで描いてお試しを"},
    {303, "展開できない立体を消すか変形して、実行してください。", "",
     "本バージョンでは展開できない立体あり！中止します"},
    {304, "もようのデータがないものがありました。そのもようは使えません。", "",
     "行方不明のもよう画像がありました"},
    {305, "目玉のファイルがありません。正しくインストールしてください", "",
     "目玉もようのファイルがありません"},
    {306, "名前は６文字までにしてください", "", "６文字以内にしてください"},
    {307, "モデルを開くかモデル画面に登録してから実行してください。", "", "モデルを開いてください"},
    {404, "保存するモデルが画面にありません。", "", "モデルが画面にありません"},
    {1000, "モデルの保存をしたあと、終了してください。", "", "保存操作をしてください"},
    {1001, "モデル、その他、もようリストの保存とクリックしていきます。", "",
     "もようリストの保存をしてください。"},
    {2003, "", "", nullptr},
    {2004, "", "", nullptr},
    {2006, "まずは、作ったモデルを表示させてください。", "", "作ったモデルを表示させてください"},
    {2007, "半角の英数字(abcABC...）で入力してください。", "", "半角の英数字でお願いします"},
    {2008, "クリップボードのデータはもようとして使えません。", "",
     "クリップボードのデータは利用不能"},
    {2009, "もようをクリックしてから実行してください。", "", "先にもようの欄を選んでください"},
    {4000, "プリンタを印刷できる状態にしてください。印刷できません", "", "プリンタ関係の問題"},
    {4001, "正しくインストール後、利用してください。", "", "正しくインストールしてください。"},
    {7777, "「紙凪」を終了しますか？", "", "終了しますか？"},
    {8765,
     "800×600ピクセル以上の画面での使用をおすすめします。変更後は、本ソフトウェアの再起動を！", "",
     "大きな画面モードをおすすめします"},
    {9991, "", "", nullptr},
};

QString U(const char *s) { return QString::fromUtf8(s); }

// Two rows depart from the exclamation mark with an OK button, so they are named here instead of
// giving the table another column. The flags are compared as one value: 7777 needs the question
// icon and the Yes/No buttons together, 307 the button flag with no icon flag.
int ExpectedStyle(int code) {
  if (code == 307)
    return platform::kOkOnly;
  if (code == 7777)
    return platform::kQuestion | platform::kYesNo;
  return platform::kExclamation | platform::kOkOnly;
}

// The codes that differ in style differ in title too. For 307 the expectation follows whatever
// AppTitle returns; the other titles are fixed texts.
QString ExpectedTitle(int code) {
  if (code == 307)
    return platform::AppTitle();
  if (code == 7777)
    return QStringLiteral("確認");
  return QStringLiteral("紙凪");
}

class MessagesTest : public ::testing::Test {
protected:
  // A call that did not clear the guide line would leave this text behind and fail the comparison
  // with an empty string.
  void SetUp() override { SetGuideLabel(QStringLiteral("前の案内")); }
};

TEST_F(MessagesTest, EveryEntryShowsItsBoxAndLeavesTheGuideLineAsItShould) {
  for (const Expected &e : kCatalogue) {
    // All rows share one test, so the code is attached to each failure; otherwise a mismatch would
    // not tell its row.
    SCOPED_TRACE(e.code);
    // Boxes recorded for the row before must go first, as the checks below want one box or none
    // from this row alone.
    DialogSeam::Reset();
    SetGuideLabel(QStringLiteral("前の案内"));
    // The quit question is the one box with a choice, and its reply has to be scripted before
    // ShowMessage asks for it.
    if (e.box && e.code == 7777)
      DialogSeam::ScriptReply(platform::kYes);

    // The lines are compared straight from the lookup because ShowMessage leaves the guide line
    // empty for a row with a box, where a wrong text would go unseen.
    const CatalogueMessage m = LookUpMessage(e.code);
    EXPECT_EQ(m.line1, U(e.line1));
    EXPECT_EQ(m.line2, U(e.line2));

    ShowMessage(e.code);
    const auto &shown = DialogSeam::Shown();
    if (!e.box) {
      EXPECT_TRUE(shown.empty());
    } else {
      // A wrong count has to stop the test here, since shown[0] does not exist in an empty list.
      // The rows after it are then not run.
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].prompt, U(e.box));
      EXPECT_EQ(shown[0].style, ExpectedStyle(e.code));
      EXPECT_EQ(shown[0].title, ExpectedTitle(e.code));
    }
    // Code 12 has text and no box, so its two lines stay in the guide line. Code 107 has neither
    // and code 3 has a box, so both must leave it empty.
    const bool guideOnly = !e.box && (*e.line1 || *e.line2);
    if (guideOnly)
      EXPECT_EQ(GuideLabel(), QStringLiteral("　　　★メッセージ★\n\r　") + U(e.line1) + U(e.line2));
    else
      EXPECT_EQ(GuideLabel(), QString());
  }
}

TEST_F(MessagesTest, ComposedHeadingOfAOneLineEntry) {
  // The second line is a null QString and must add nothing, neither a break nor a space.
  EXPECT_EQ(MessageGuideText(U("消す立体がありません。"), QString()),
            QStringLiteral("　　　★メッセージ★\n\r　消す立体がありません。"));
}

TEST_F(MessagesTest, QuitQuestionHandsBackTheAnswer) {
  for (int reply : {platform::kYes, platform::kNo}) {
    // ProcResult outlives each test, so a Yes left by an earlier call could otherwise satisfy the
    // first pass.
    ProcResult = 0;
    DialogSeam::ScriptReply(reply);
    ShowMessage(7777);
    EXPECT_EQ(ProcResult, reply);
  }
}

TEST_F(MessagesTest, CodesOutsideTheCatalogueOnlyClearTheGuideLine) {
  // These sit at the edges and in the gaps of the table: 0 and 33 on either side of 1 to 32, 100
  // just before 101, 249 and 256 around 250 to 255, and 9999 above the last code, 9991.
  for (int code : {42, 100, -1, 0, 33, 249, 256, 9999, -32768}) {
    SetGuideLabel(QStringLiteral("x"));
    ShowMessage(code);
    EXPECT_EQ(GuideLabel(), QString()) << code;
  }
  // The loop never resets the record, so a box from any one of the codes would still be in it.
  EXPECT_TRUE(DialogSeam::Shown().empty());
}

TEST_F(MessagesTest, WorksBeforeTheGuideLineIsEnabled) {
  GuideEnabled = 0;
  ShowMessage(4001);
  ASSERT_EQ(DialogSeam::Shown().size(), 1u);
  EXPECT_EQ(DialogSeam::Shown()[0].prompt, QStringLiteral("正しくインストールしてください。"));
}

} // namespace
