// The guide line: the fixed and composed texts, the greeting by the hour, the waiting text,
// the focus request, the busy state and the model summary.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/model_store.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "geometry/geometry_state.h"
#include "patterns/ttest.h"
#include "ui/guide_line.h"
#include "ui/messages.h"
#include "view/model_window.h"

namespace {

// Decodes a UTF-8 literal, so that the tables below can keep their Japanese texts as plain `const
// char *`.
QString U(const char *s) { return QString::fromUtf8(s); }
// The ideographic space (U+3000) that ShowGuide and ComposeGuide put before a text. The expected
// strings add it themselves, so the tables hold the bare texts; the model summary does not start
// with it.
const QString kSp = QStringLiteral("　");

// A guide code whose text is the same at every call, whatever the counters and settings are.
struct Fixed {
  int code;
  const char *text; // line 1 and line 2 joined
};
// Codes whose text is built from state are left out and have tests of their own: 0 (hour and
// date), 5 (points left), 42 (progress), 44 (printer or file), 2525 (pattern offset) and 7742
// (site address). Literals that stand next to each other in an entry join into one text, so a
// comma between them would break the entry.
const Fixed kFixedTexts[] = {
    {1, "面を作れます。適当なところでクリックしてください。"},
    {3, "場所を決めました。マウスを動かして辺を作ってください。"},
    {4, "線を引きました。つづけて辺を作っていき形を描いてください。"},
    {6, "立体にしますか？"},
    {7, "立体の厚みを決めます。わからないときはそのままＯＫをクリックです。"},
    {8, "立体にしますか？"},
    {9, "作業をやめますか？"},
    {10, "作業を中止しました。"},
    {11, "つづけてどうぞ。"},
    {12, "中止しました。"},
    {13, "名前を変えられます。新しい名前を入力してください。国際対応の場合は半角英数字で。"},
    {14, "立体の厚みを変えることができます。"},
    {15, "大きさを変えられます。"},
    {16, "白くなっている面とつなぎますか？（つなぐ位置は後で動かします）"},
    {17, "今作っているデータは消えます。保存するときは「いいえ」をクリックしてください。"},
    {18,
     "「頂点」に矢印を合わせます。そして左ボタンを押しながらマウスを動かせば形を変えられます。"},
    {19, "変形をおわりました。"},
    {20, "作った立体につける名前を入力してください。国際対応の場合は半角英数字にしてください。"},
    {21, "細かく動かせるようになりました。"},
    {22, "マス目単位で頂点を指定できるようにしました。"},
    {23, "立体を消しますか？消すなら「はい」をクリックです。"},
    {24, "線が重なっています。重ならないようにしてください！！"},
    {25, "その方向へは、これ以上変形できません！！"},
    {26, "「辺」を指定します。黒いところはつかえません！"},
    {27, "立体ができました。大きさ、ひねりなども変化できます。"},
    {28, "作ったもようや「モデルにあったファイル」をえらんでください。"},
    {29, "あなたが新規登録や変更した、もようデータ情報を保存します。"},
    {30, "短すぎる辺があります！！短い辺を長くしてください！"},
    {31, "もようを「リストから削除」します。通常は行ないません。よろしいですか？"},
    {32, "このままおわると、編集しているモデルは消えます。変更点を保存するなら「はい」をクリックで"
         "す。"},
    {33, "つなぎたい相手の「面」をクリックしてください。"},
    {34, "今作っているデータは消えます。やめるときは「いいえ」をクリックします。"},
    {35, "モデルの展開図を印刷できます。「設定」で紙の大きさなどを指示できます。"},
    {36, "立体の大きさを指示できます。何もせず「ＯＫ」をクリックして問題ありません。"},
    {37, "プリンタの設定です。印刷する紙の大きさや画質などを決められます。"},
    {38, "画面のモデルを印刷しますか？"},
    {39, "立体のすべての面にもようをつけますか？"},
    {40, "立体のもようをすべて消します。"},
    {41, "モデルがワクの外にでます！その方向への変形はできません！！"},
    {43, "もようをすべて、元通りにできます。"},
    {45, "モデルを保存しました。"},
    {46, "立体１つを保存しました。"},
    {47, "もようのデータを保存しました。"},
    {48, "立体がワクの外に出ます！！"},
    {49, "たいへん！！モデルをワクの中まで動かして！！！"},
    {50, "もう大丈夫……かな"},
    {51, "線を長くする、角度を変えるなどで、点の位置を変えてください！"},
    {52, "モデルがある「フォルダ」をダブルクリックし、モデル名をクリックして「開く」をクリック。"},
    {53, "立体を１つ読み込めます。読み込んだ立体は追加登録されます。"},
    {54, "コピーしました。"},
    {55, "ぬりたい色をクリックしてください。"},
    {56,
     "貼りたい「もよう」をクリックで選べます｡ 確認画面をクリックすれば、位置の調整ができます。"},
    {57, "画像を登録(貼り付け)できます。"},
    {58, "モデルのがワクの外に出てます！ ワクの中へ動かしてください！！"},
    {59, "印刷時にメッセージを出しません。紙を多くセットしておけば、自動的に印刷できます。"},
    {60, "１枚印刷するごとにメッセージを出します。そのあいだに紙をセットできます。"},
    {61, "印刷を始めます。やめるときは「キャンセル」を選んでください。"},
    {62, "水平テストのワクを出しました。いらないときは、もう１度クリックしてください。"},
    {63, "モデル全体を動かせる「基本立体」を選びました。"},
    {64, "モデルを保存します。名前を入力して「保存」をクリックです。"},
    {65, "表示されている立体１つを保存できます。"},
    {66, "画面の目玉のもようを印刷しますか？"},
    {67, "立体の縦横方向に、角度をつけることができます。"},
    {68, "模様色"},
    {69, "通常の模様"},
    {70, "モデルの絵をファイルに保存します。"},
    {71, "アニメーションのデータを白紙に戻しますか？"},
    {72, "アニメーションデータを保存します。"},
    {73, "アニメーションデータを読み込みます。"},
    {80, "節約印刷をやめました。１枚の紙に１つの展開図のみ印刷されます。"},
    {81, "十分な余白があれば、１枚の紙に複数の展開図を印刷できます。こちらが標準です。"},
    {82, "「○○に接続」などの文字を印刷するか決めます。"},
    {84, "プリンタに異常！プリンタは印刷可能な状態ですか？"},
    {85, "メモリを節約します。精密描写でも面の前後関係が狂う場合があります。"},
    {86, "普通はこちらを選んでおきます（推奨）。"},
    {87, "何色にしますか？クリックしてください。"},
    {88, "展開図を「印刷せず」画像ファイルとして保存します。"},
    {89, "展開図をプリンタで「印刷する」ようにしました。"},
    {90, "赤いフチの面と同じもようや色の面を、どう変えますか？選んでください。"},
    {91, "もようや色の、貼りかえができました。"},
    {92, "通常はこちらです。"},
    {93, "美しく印刷できますが、メモリが必要です。ご注意ください。"},
    {94, "メモリやディスクを必要とします。ご注意ください。"},
    {95, "全部の面に色をつけるときは「はい」、１つの面だけならば「いいえ」を。"},
    {96, "モデルの全部の面に、このもようをつけますか？"},
    {97, "４枚の紙を１枚の紙として印刷するモードです。つないで工作すると巨大モデルができます。"},
    {98, "手間と時間と紙代をかければ巨大なモデルにできるモードです。通常は使用しません！"},
    {99, "通常の何倍も紙がいる巨大印刷モードです！本当によろしいですか？！"},
    {100, "同じ所でクリックしたか、線が短すぎます。少し長い線にしてください。"},
    {101, "設定を初期状態に戻しました。これが標準の設定です。"},
    {102, "設定しました。"},
    {103, "画面のモデルを印刷するときは「印刷する」をクリックしてください。"},
    {104, "「編集」をクリックしないと、移動や回転などの操作はできません。"},
    {105, "「編集」をクリックすれば、メニューの切り替えができます。"},
    {108, "展開図のギザギザを軽減する処理です（推奨）"},
    {109, "地平線を表示するか設定できます。"},
    {110, "モデルに影をつけます。"},
    {111, "読み込みました。"},
    {112, "もようが変更されています。もようリストを保存しますか？"},
    {113, "立体をモデル画面へ登録しました。"},
    {114, "折り目をハッキリと印刷するか設定できます（推奨）。"},
    {115, "モデルの断面を表示しています。いらないときは、もう１度クリックしてください。"},
    {1199, "リセットしました。"},
    {1212, "モデル画面のアングルです。"},
    {1234, "短い辺や線がある？ 「大きく」マウスを動かせば変形できるときもあります。"},
    {2005, "作業中です。しばらくお待ちください"},
    {2007, "モデルを自作もしくはアニメーションさせてからもう１度実行してください。"},
    {2008, "モデルの名前と説明、そして作者名を入力して「ＯＫ」をクリックです"},
    {2009, "出したいモデルをクリックしてください。"},
    {2011, "「自分で描いた絵」をモデルに貼り付けてないときや「アニメ」を使っていないなら「はい」を"
           "クリックです。"},
    {2530, "左ボタンを押しながらマウスを動かし､貼り付けたい部分を囲んでください｡ボタンを離すと貼り"
           "つきます｡ \""},
    {3000, "さようなら。"},
    {3222, "モデルをDXF形式で保存します。（ＤＸＦ形式の読み込みはできません）"},
    {3232, "展開図をDXF形式で保存します。「オブジェクト数だけ」ファイルが連番で保存されます。"},
    {4000, "モデルの横回転アニメファイルを自動作成します。わかりやすい名前を入力してください。SNSに"
           "も投稿できるファイルです。"},
    {4001, "アニメーションを作成中 お待ちください。 "},
    {4002, "作成したアニメファイルを、SNS等に投稿して披露しませんか☆"},
    {4444, "消したいモデルをクリックしてください。"},
    {4445, "まず、面を選んでください。"},
    {4446, "モデルを開くか、立体を作成してください。"},
    {7740, "紙凪。ちゃ、ちゃんと動いていますか？"},
    {7741, "印刷中は、ソフトの操作やクリックなどはしないでください。"},
};

// The guide works on global variables, which outlive a test. The fixture resets the ones most
// tests here depend on; a test that sets others, such as DrawnOutlineLength or DebugDisplay, has
// to put them back itself.
class GuideTest : public ::testing::Test {
protected:
  void SetUp() override {
    // With 0 here ShowGuide changes neither the label nor StatusCode, and the tests below would
    // read back an empty label.
    GuideEnabled = 1;
    StatusCode = 0;
    // A total of 0 gives the waiting text no progress line, which the first three checks of the
    // blink test rely on.
    ProgressTotal = ProgressDone = 0;
    ClearAnswer = 0;
    SetGuideLabel(QString());
  }
  // Leaves the guide silent for whatever test runs next in this program.
  void TearDown() override { GuideEnabled = 0; }
};

// A time at half past the given hour, well inside it, so that a case tests the hour's own greeting
// and not the moment it changes.
QDateTime At(int year, int month, int day, int hour) {
  return QDateTime(QDate(year, month, day), QTime(hour, 30));
}

// The label is not cleared between codes, so this also shows that each text replaces the one
// before it instead of being added to it.
TEST_F(GuideTest, FixedTextsShowAfterAnIdeographicSpace) {
  for (const Fixed &f : kFixedTexts) {
    ShowGuide(f.code);
    EXPECT_EQ(GuideLabel(), kSp + U(f.text)) << f.code;
  }
}

TEST_F(GuideTest, CodesWithoutTextLeaveOnlyTheSpace) {
  for (int code : {2, 74, 79, 83, 106, 107, 999, 2001, 2004, 2006, 2010, 116, 32000}) {
    // A text planted beforehand tells a label set to the bare space from one that ShowGuide left
    // alone.
    SetGuideLabel(QStringLiteral("x"));
    ShowGuide(code);
    EXPECT_EQ(GuideLabel(), kSp) << code;
  }
}

// The cases hold the first and last hour of each span: 23 to 1, 2 to 3, 4 alone, 5 to 9, 10 to 16,
// 17 to 18 and 19 to 22. When a span is moved, both of its ends must move here.
TEST_F(GuideTest, GreetingByTheHour) {
  const struct {
    int hour;
    const char *greeting;
  } cases[] = {{0, "夜ですね"},     {1, "夜ですね"},    {2, "うしみつどき"}, {3, "うしみつどき"},
               {4, "徹夜ですか？"}, {5, "朝ですね"},    {9, "朝ですね"},     {10, "こんにちは"},
               {16, "こんにちは"},  {17, "夕方ですね"}, {18, "夕方ですね"},  {19, "こんばんは"},
               {22, "こんばんは"},  {23, "夜ですね"}};
  const QString tail =
      QStringLiteral(" 紙凪(かみなぎ)起動♪\r\n"
                     "「開く」からモデルを選び、桃色ボタンで図面を印刷して工作できます。");
  // ComposeGuide takes the time as an argument and returns the text, so the result does not depend
  // on the clock. The day is an ordinary one, since 1 January has a greeting that ignores the
  // hour.
  for (const auto &c : cases)
    EXPECT_EQ(ComposeGuide(0, At(2026, 5, 12, c.hour)), kSp + U(c.greeting) + tail) << c.hour;
}

TEST_F(GuideTest, NewYearGreetingOnlyOnTheFirstOfJanuary) {
  const QString newYear = kSp + QStringLiteral("○謹賀新年○\r\n本年も「かみなぎ」\r\n"
                                               "どうぞよろしくおねがいいたします。");
  // Hours 3 and 23 have different greetings on other days; on this date both give the New Year
  // text, which replaces the start-up line too.
  EXPECT_EQ(ComposeGuide(0, At(2027, 1, 1, 3)), newYear);
  EXPECT_EQ(ComposeGuide(0, At(2027, 1, 1, 23)), newYear);
  // 11 January and 1 November both read "111".
  for (const QDateTime &t : {At(2027, 1, 11, 12), At(2027, 11, 1, 12), At(2027, 1, 2, 12)})
    EXPECT_TRUE(ComposeGuide(0, t).startsWith(kSp + QStringLiteral("こんにちは 紙凪")))
        << t.toString().toStdString();
}

TEST_F(GuideTest, PointsLeftWhileDrawing) {
  const struct {
    int length;
    const char *left;
  } cases[] = {{0, " 12"}, {4, " 10"}, {24, " 0"}, {26, "-1"}};
  // The outline length grows by two for each point and there is room for 12, so the text shows 12
  // - length / 2: length 4 leaves 10, 24 leaves 0 and 26 gives -1. A number that is not negative
  // has a blank where the minus sign would stand, hence " 12" but "-1".
  for (const auto &c : cases) {
    DrawnOutlineLength = static_cast<int16_t>(c.length);
    ShowGuide(5);
    EXPECT_EQ(GuideLabel(), kSp + QStringLiteral("線を引きました。つづけてどうぞ\r\n残り") +
                                U(c.left) + QStringLiteral("点"))
        << c.length;
  }
  // SetUp does not reset this one.
  DrawnOutlineLength = 0;
}

TEST_F(GuideTest, WaitingTextBlinksAndShowsProgress) {
  const QString base = QStringLiteral("おまちください☆\r\n「処理中」です。");
  // Each call with 42 swaps the stars, so the three calls and their checks must stay in this
  // order: white, black, white.
  ShowGuide(42);
  EXPECT_EQ(GuideLabel(), kSp + QStringLiteral("☆") + base);
  ShowGuide(42);
  EXPECT_EQ(GuideLabel(), kSp + QStringLiteral("★おまちください★\r\n「処理中」です。"));
  ShowGuide(42);
  EXPECT_EQ(GuideLabel(), kSp + QStringLiteral("☆") + base);

  // A total of 20 shows the count, 9999 shows the Esc hint in place of a count, and 0 shows
  // nothing more even though 7 are done.
  const struct {
    int total, done;
    const char *tail;
  } cases[] = {
      {20, 3, "\r\n状況は( 3/ 20)です。"}, {9999, 5, "\r\nEscキーで中止できます。"}, {0, 7, ""}};
  for (const auto &c : cases) {
    ProgressTotal = static_cast<int16_t>(c.total);
    ProgressDone = static_cast<int16_t>(c.done);
    ShowGuide(42);
    // Only the end is compared, because the stars at the front change with every call.
    EXPECT_TRUE(GuideLabel().endsWith(QStringLiteral("「処理中」です。") + U(c.tail))) << c.total;
  }
}

TEST_F(GuideTest, ComposedTexts) {
  // This setting chooses between two texts for the same code 44: one asks for a file name, the
  // other says that printing is going on.
  SaveNetsToFile = 1;
  ShowGuide(44);
  EXPECT_EQ(GuideLabel(), kSp + QStringLiteral("ファイル名を入力してください。"));
  SaveNetsToFile = 0;
  ShowGuide(44);
  EXPECT_EQ(GuideLabel(), kSp + QStringLiteral("印刷中です。マウスやキーに触れずお待ちください。"
                                               "画面がみだれても大丈夫です。"));
  // One negative and one positive offset, so that the text shows how each sign is written: (-4,
  // 12).
  PatternOffsetX = -4;
  PatternOffsetY = 12;
  ShowGuide(2525);
  EXPECT_EQ(GuideLabel(), kSp + QStringLiteral("もようの位置調整 (-4, 12) \r\n"
                                               "「右」クリックで形(画像)をクリップボードへコピー。"
                                               "矢印キーで位置調整もできます。"));
  // The address comes from the program's own constant, so a change of it needs no change here.
  ShowGuide(7742);
  EXPECT_EQ(GuideLabel(), kSp + QStringLiteral("公式サイトは\r\n") + U(kMakerSiteAddress) +
                              QStringLiteral("\r\nです。最新情報はこちらへ"));
}

TEST_F(GuideTest, ClearingAndNegativeCodes) {
  SetGuideLabel(QStringLiteral("x"));
  StatusCode = 5;
  // The two negative codes do different things: -2 sets StatusCode back to 0 and keeps the label,
  // while -1 empties the label without even the ideographic space.
  ShowGuide(-2);
  EXPECT_EQ(GuideLabel(), QStringLiteral("x"));
  EXPECT_EQ(StatusCode, 0);
  ShowGuide(-1);
  EXPECT_EQ(GuideLabel(), QString());
}

TEST_F(GuideTest, SilentBeforeStartUpEnablesIt) {
  GuideEnabled = 0;
  StatusCode = 99;
  // Once enabled, code 0 would write the greeting and -1 would empty the label, so an untouched
  // "x" shows that neither call got through.
  SetGuideLabel(QStringLiteral("x"));
  ShowGuide(0);
  ShowGuide(-1);
  EXPECT_EQ(GuideLabel(), QStringLiteral("x"));
  EXPECT_EQ(StatusCode, 99);
}

TEST_F(GuideTest, BusyStateSetsThePointerAndTheWaitingText) {
  // A total other than 0 is what tells the two ways of ending apart: state 100 keeps it, state 0
  // clears it. Both empty the label and end the busy state.
  ProgressTotal = 20;
  SetBusyState(11);
  EXPECT_TRUE(IsBusy());
  EXPECT_TRUE(GuideLabel().contains(QStringLiteral("おまちください")));
  SetBusyState(100);
  EXPECT_FALSE(IsBusy());
  EXPECT_EQ(GuideLabel(), QString());
  EXPECT_EQ(ProgressTotal, 20); // the quiet idle keeps the progress values
  SetBusyState(11);
  SetBusyState(0);
  EXPECT_EQ(BusyPointer, 0);
  EXPECT_EQ(GuideLabel(), QString());
  EXPECT_EQ(ProgressTotal, 0);
}

TEST_F(GuideTest, BusyGuardEndsTheBusyStateWhenTheWorkFails) {
  try {
    BusyGuard busy;
    EXPECT_TRUE(IsBusy());
    // Leaves the block without a call to End, so it is the guard's destructor that ends the busy
    // state while the exception passes through.
    throw std::runtime_error("failed");
  } catch (const std::runtime_error &) {
  }
  EXPECT_FALSE(IsBusy());
  {
    BusyGuard busy(100);
    // End finishes the guard early and its destructor then does nothing. Otherwise the state set
    // two lines below would be gone after the block, and work begun in the meantime would lose its
    // busy pointer.
    busy.End();
    EXPECT_FALSE(IsBusy());
    SetBusyState(11); // a later busy state is not ended by the finished guard
  }
  EXPECT_TRUE(IsBusy());
  // No guard owns this busy state, and the fixture does not end it either.
  SetBusyState(0);
}

TEST_F(GuideTest, BusyStateGuardsTheModelWindowAndShowsThePointers) {
  Model &model = TheModel();
  // Called once before the guard, so that the pattern window is already there when the busy state
  // begins and gets its pointer.
  Thettest();
  try {
    BusyGuard busy;
    EXPECT_FALSE(model.Enabled());
    EXPECT_EQ(model.MousePointer(), 11);
    EXPECT_EQ(model.medit.MousePointer(), 11);
    EXPECT_EQ(Thettest().MousePointer(), 11);
    throw std::runtime_error("the guarded work failed");
  } catch (const std::runtime_error &) {
  }
  // The exception has ended the guard, so the model window takes input again and all three
  // pointers are back to 0.
  EXPECT_TRUE(model.Enabled());
  EXPECT_EQ(model.MousePointer(), 0);
  EXPECT_EQ(model.medit.MousePointer(), 0);
  EXPECT_EQ(Thettest().MousePointer(), 0);
  // Asking for the quiet idle state when nothing is busy must not leave the model window disabled.
  SetBusyState(100);
  EXPECT_TRUE(model.Enabled());
  UnloadModelWindow();
}

TEST_F(GuideTest, ModelSummary) {
  ResetModelStore();
  // Without a model name ShowModelInfo shows the fixed text of code 7740 instead of a summary.
  ModelName.clear();
  ShowModelInfo();
  EXPECT_EQ(GuideLabel(), kSp + QStringLiteral("紙凪。ちゃ、ちゃんと動いていますか？"));
  ModelName = QStringLiteral("kuruma");
  // Parts 0, 5 and 198 are given a solid and counted, which makes the 3 in the summary; part 199
  // below has one too, and would make it 4 if the count went that far.
  for (int p : {0, 5, 198})
    PartsTable(p, kPartSolid) = 3;
  PartsTable(199, kPartSolid) = 4; // beyond the parts the model walks
  // Any value but -1 will do: it shows that ShowModelInfo also drops the current solid, a side
  // effect its callers must expect.
  CurrentSolid = 2;
  ShowModelInfo();
  EXPECT_EQ(CurrentSolid, -1);
  EXPECT_EQ(GuideLabel(), QStringLiteral("  ○モデル情報○\n\r   部品の数： 3個\n\r"));
  // Debug display puts a line of its own before the summary. Only the start is compared, so what
  // else it may show is left open.
  DebugDisplay = 1;
  ShowModelInfo();
  EXPECT_TRUE(GuideLabel().startsWith(QStringLiteral("★デバッグMODE\n\r  ○モデル情報○")));
  DebugDisplay = 0;
  ModelName.clear();
  ResetModelStore();
}

} // namespace

// What a listener is told of the label's texts, one step after the other: each new text once,
// the waiting text when it starts, when its progress is complete and at most every few seconds
// while it blinks and counts.
TEST(GuideSpeechTest, EachNewTextOnceAndTheWaitingTextWithoutItsBlink) {
  // The waiting texts come in pairs that differ in their stars alone, and the numbers tell how far
  // the progress is. Together they separate a mere blink, which is never heard, from real
  // progress, which may be.
  const QString waiting1 = U("　☆おまちください☆\r\n「処理中」です。\r\n状況は( 1/ 3)です。");
  const QString waiting1Blink = U("　★おまちください★\r\n「処理中」です。\r\n状況は( 1/ 3)です。");
  const QString waiting2 = U("　★おまちください★\r\n「処理中」です。\r\n状況は( 2/ 3)です。");
  const QString waiting2Blink = U("　☆おまちください☆\r\n「処理中」です。\r\n状況は( 2/ 3)です。");
  const QString waiting3 = U("　☆おまちください☆\r\n「処理中」です。\r\n状況は( 3/ 3)です。");
  const QString guide1 = U("　面を作れます。適当なところでクリックしてください。");
  // One call of Heard and the answer expected of it. The time is passed in, so the gap between
  // spoken texts is tested without waiting.
  const struct Step {
    const char *what;
    QString text;
    bool complete;
    qint64 atMs;
    bool heard;
  } steps[] = {
      {"a guide text appears", guide1, false, 0, true},
      {"the label shows it again", guide1, false, 10, false},
      {"the label is cleared", QString(), false, 20, false},
      {"the same text appears again", guide1, false, 30, true},
      {"a code without text leaves the ideographic space", kSp, false, 40, false},
      {"the waiting text starts", waiting1, false, 1000, true},
      {"its star blinks", waiting1Blink, false, 1100, false},
      {"its progress moves soon after", waiting2, false, 1200, false},
      {"its progress, a while later", waiting2, false, 1000 + GuideSpeech::kWaitingGapMs, true},
      {"its star blinks, a while later", waiting2Blink, false,
       1000 + 2 * GuideSpeech::kWaitingGapMs, false},
      {"its progress is complete", waiting3, true, 1100 + 2 * GuideSpeech::kWaitingGapMs, true},
      {"the job's report", U("　☆印刷に使う紙 4枚を 2枚に節約できました..."), false, 20000, true},
      {"the waiting text starts anew", waiting1, false, 20100, true},
      {"the progress text", waiting1Blink, false, 20200, false},
      {"the line is cleared at the end", QString(), false, 20300, false},
  };
  // One object goes through all the steps, since each answer depends on what was heard before:
  // guide1 is silent at 10 ms as a repeat, but heard at 30 ms because the label was cleared at 20.
  // Steps cannot be reordered or taken out alone. Likewise waiting2 is silent 200 ms after the
  // waiting text started and heard once kWaitingGapMs has passed.
  GuideSpeech speech;
  for (const Step &s : steps)
    EXPECT_EQ(speech.Heard(s.text, s.complete, s.atMs), s.heard) << s.what;
}
