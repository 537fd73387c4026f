#include "ui/guide_line.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <utility>

#include "core/guide_texts.h"
#include "core/message_catalogue.h"
#include "core/model_store.h"
#include "core/settings.h"
#include "core/shared_state.h"
#include "geometry/geometry_state.h"
#include "platform/basic.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/long_job.h"
#include "platform/shown_boxes.h"
#include "ui/guide_speech.h"
#include "ui/messages.h"
#include "ui/window_calls.h"

int16_t GuideEnabled = 0;
int16_t StatusCode = 0;
int16_t ProgressTotal = 0;
int16_t ProgressDone = 0;
uint8_t ClearAnswer = 0;
int16_t PatternOffsetX = 0, PatternOffsetY = 0;
int16_t DebugDisplay = 0;
int16_t BusyPointer = 0;

const char *const kMakerSiteAddress = "https://www.korvell.example/kaminagi/";

namespace {
QString g_label;

const QString kCrLf = QStringLiteral("\r\n");
const QString kLfCr = QStringLiteral("\n\r");
const QString kIdeographicSpace = QStringLiteral("　");

QString HourGreeting(int h) {
  if (h == 23 || h <= 1)
    return QStringLiteral("夜ですね");
  if (h <= 3)
    return QStringLiteral("うしみつどき");
  if (h == 4)
    return QStringLiteral("徹夜ですか？");
  if (h <= 9)
    return QStringLiteral("朝ですね");
  if (h <= 16)
    return QStringLiteral("こんにちは");
  if (h <= 18)
    return QStringLiteral("夕方ですね");
  return QStringLiteral("こんばんは");
}

// The waiting text's first words in its two blink states.
const QString kWaitingStarOn = QStringLiteral("★おまちください★");
const QString kWaitingStarOff = QStringLiteral("☆おまちください☆");

QString WaitingText() {
  QString t;
  if (ClearAnswer != 0) {
    ClearAnswer = 0;
    t = kWaitingStarOn;
  } else {
    ClearAnswer = 1;
    t = kWaitingStarOff;
  }
  t += kCrLf + QStringLiteral("「処理中」です。");
  if (ProgressTotal != 0) {
    t += kCrLf;
    if (ProgressTotal == kProgressEscapeHint)
      t += QStringLiteral("Escキーで中止できます。");
    else
      t += QStringLiteral("状況は(") + platform::NumText(ProgressDone) + QStringLiteral("/") +
           platform::NumText(ProgressTotal) + QStringLiteral(")です。");
  }
  return t;
}
} // namespace

void SetGuideLabel(const QString &text) {
  g_label = text;
  ShowGuideLabelText(text);
}

QString GuideLabel() { return g_label; }

QString GreetingText(const QDateTime &now) {
  const QDate d = now.date();
  // The date written as month and day without leading zeros reads "11" only on 1 January.
  if (QString::number(d.month()) + QString::number(d.day()) == QStringLiteral("11"))
    return QStringLiteral("○謹賀新年○") + kCrLf + QStringLiteral("本年も「かみなぎ」") + kCrLf +
           QStringLiteral("どうぞよろしくおねがいいたします。");
  return HourGreeting(now.time().hour()) + QStringLiteral(" 紙凪(かみなぎ)起動♪") + kCrLf +
         QStringLiteral("「開く」からモデルを選び、桃色ボタンで図面を印刷して工作できます。");
}

QString ComposeGuide(int code, const QDateTime &now) {
  QString line1, line2;
  switch (code) {
  case 0:
    line1 = GreetingText(now);
    break;
  case 5:
    line1 = QStringLiteral("線を引きました。つづけてどうぞ") + kCrLf + QStringLiteral("残り") +
            platform::NumText(12.0 - DrawnOutlineLength / 2.0) + QStringLiteral("点");
    break;
  case 42:
    line1 = WaitingText();
    break;
  case 44:
    line1 = SaveNetsToFile == 1 ? QStringLiteral("ファイル名を入力してください。")
                                : QStringLiteral("印刷中です。マウスやキーに触れずお待ちください。"
                                                 "画面がみだれても大丈夫です。");
    break;
  case 2525:
    line1 = QStringLiteral("もようの位置調整 (") + platform::NumText(PatternOffsetX) +
            QStringLiteral(",") + platform::NumText(PatternOffsetY) + QStringLiteral(") ") + kCrLf +
            QStringLiteral("「右」クリックで形(画像)をクリップボードへコピー。"
                           "矢印キーで位置調整もできます。");
    break;
  case 7742:
    line1 = QStringLiteral("公式サイトは") + kCrLf + QString::fromUtf8(kMakerSiteAddress) + kCrLf +
            QStringLiteral("です。最新情報はこちらへ");
    break;
  default:
    if (const GuideRow *row = FindGuideRow(code)) {
      line1 = QString::fromUtf8(row->line1);
      line2 = QString::fromUtf8(row->line2);
    }
    break;
  }
  return kIdeographicSpace + line1 + line2;
}

void ShowGuide(int code) {
  if (GuideEnabled == 0)
    return;
  QString text;
  if (code >= 0)
    text = ComposeGuide(code, QDateTime::currentDateTime());
  if (code == -1)
    SetGuideLabel(QString());
  if (StatusCode == 99)
    FocusMainWindow();
  StatusCode = 0;
  if (code >= 0)
    SetGuideLabel(text);
}

void SetBusyState(int p) {
  const int pointer = p == 100 ? 0 : p;
  BusyPointer = static_cast<int16_t>(pointer);
  const bool busy = p == 11;
  platform::SetBusyJob(busy);
  ApplyBusyToWindows(pointer, busy);
  ApplyBusyToToolWindows(pointer, busy);
  if (busy) {
    ShowGuide(kGuideWaiting);
    platform::DoEvents();
  } else if (p == 0) {
    ShowGuide(kGuideClear);
    ProgressTotal = 0;
  } else if (p == 100) {
    SetGuideLabel(QString());
  }
}

namespace {
// The waiting text (guide 42) with its star in one of its two blink states.
bool IsWaitingText(const QString &text) {
  return text.startsWith(kIdeographicSpace + kWaitingStarOn) ||
         text.startsWith(kIdeographicSpace + kWaitingStarOff);
}
} // namespace

bool GuideSpeech::Heard(const QString &text, bool progressComplete, qint64 nowMs) {
  if (!IsWaitingText(text)) {
    waiting_ = false;
    const QString shown = text.trimmed();
    if (shown == last_)
      return false;
    last_ = shown;
    return !shown.isEmpty();
  }
  QString steady = text;
  steady.replace(QStringLiteral("★"), QStringLiteral("☆"));
  const bool starts = !waiting_;
  waiting_ = true;
  if (!starts &&
      (steady == last_ || (!progressComplete && nowMs - waitingHeardAt_ < kWaitingGapMs)))
    return false;
  last_ = steady;
  waitingHeardAt_ = nowMs;
  return true;
}

void GuideSpeech::Shown(const QString &text) {
  if (!IsWaitingText(text) && text.trimmed() != last_)
    last_.clear();
}

namespace {
int g_guideTextsHeard = 0;
GuideSpeech g_speech;
} // namespace

bool GuideTextHeard(const QString &text) {
  GuideSpeech &speech = g_speech;
  static QElapsedTimer clock;
  if (!clock.isValid())
    clock.start();
  const bool complete =
      ProgressTotal > 0 && ProgressTotal != kProgressEscapeHint && ProgressDone >= ProgressTotal;
  const bool heard = speech.Heard(text, complete, clock.elapsed());
  if (heard)
    ++g_guideTextsHeard;
  return heard;
}

int GuideTextsHeardCount() { return g_guideTextsHeard; }

namespace {
// The guide label's last text, whether it still waits to be heard, and whether it was left
// standing (events ran since it was shown) and waits only for the keys to settle.
QString g_standing;
bool g_standingWaits = false;
bool g_standingLeft = false;
// The window and the control that had the keys when the text was shown, the count of dialogs
// opened by then, and how long ago the keys last moved.
QPointer<QWindow> g_keysAtShow;
QPointer<QObject> g_focusAtShow;
int g_openingsAtShow = 0;
QElapsedTimer g_keysMoved;
QElapsedTimer g_waitingSince;
// The message boxes shown by the time the standing text was shown, how many texts have been
// shown so far, and how many holds keep the texts from being heard.
int g_boxesAtShow = 0;
int g_textsShown = 0;
int g_holds = 0;
// How long the keys stay in one window before a text that waited for them is heard, and how long
// a text waits for a window to take the keys when none has them (a window has just closed) or
// when a dialog opened has not yet taken them.
constexpr int kKeysSettleMs = 500;
constexpr int kNoKeysWaitMs = 2000;
constexpr int kNoKeysPollMs = 100;

bool HaveWindows() { return qobject_cast<QGuiApplication *>(QCoreApplication::instance()); }

void WatchTheKeys() {
  static bool watching = false;
  if (watching || !HaveWindows())
    return;
  watching = true;
  g_keysMoved.start();
  QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qGuiApp,
                   [](QWindow *) { g_keysMoved.restart(); });
  QObject::connect(qGuiApp, &QGuiApplication::focusObjectChanged, qGuiApp,
                   [](QObject *) { g_keysMoved.restart(); });
}

// A message box shown while the text stood says the same words: the box is heard, and the guide
// line would only say its text again.
bool SaidByTheBox(const QString &text) {
  return platform::MessageBoxesShown() != g_boxesAtShow &&
         platform::LastMessageBoxText().trimmed() == text.trimmed();
}

void HearStandingGuide() {
  if (!g_standingWaits || g_holds > 0)
    return;
  g_standingLeft = true;
  if (HaveWindows()) {
    QWindow *keys = QGuiApplication::focusWindow();
    const bool dialogComing = platform::ModalOpenings() != g_openingsAtShow && keys == g_keysAtShow;
    if ((!keys || dialogComing) && g_waitingSince.elapsed() < kNoKeysWaitMs) {
      QTimer::singleShot(kNoKeysPollMs, qApp, &HearStandingGuide);
      return;
    }
    const bool moved = keys != g_keysAtShow || QGuiApplication::focusObject() != g_focusAtShow;
    if (moved && g_keysMoved.elapsed() < kKeysSettleMs) {
      QTimer::singleShot(kKeysSettleMs - static_cast<int>(g_keysMoved.elapsed()), qApp,
                         &HearStandingGuide);
      return;
    }
  }
  g_standingWaits = false;
  if (SaidByTheBox(g_standing))
    return;
  if (GuideTextHeard(g_standing))
    AnnounceGuideText(g_standing);
}

void HearStandingGuideWhenEventsRun() {
  if (QCoreApplication::instance())
    QMetaObject::invokeMethod(QCoreApplication::instance(), &HearStandingGuide,
                              Qt::QueuedConnection);
  else
    HearStandingGuide();
}
} // namespace

void GuideTextShown(const QString &text) {
  g_speech.Shown(text);
  // A text left standing that waits for the keys to settle is still heard when the waiting text
  // comes after it: a job the next key started says only that it runs, and the text before it
  // (how to stop the job) would otherwise go unheard.
  if (g_standingWaits && g_standingLeft && IsWaitingText(text) && !IsWaitingText(g_standing))
    return;
  g_standing = text;
  g_standingLeft = false;
  g_boxesAtShow = platform::MessageBoxesShown();
  ++g_textsShown;
  if (std::exchange(g_standingWaits, true))
    return;
  g_waitingSince.start();
  if (!QCoreApplication::instance()) {
    HearStandingGuide();
    return;
  }
  WatchTheKeys();
  g_keysAtShow = HaveWindows() ? QGuiApplication::focusWindow() : nullptr;
  g_focusAtShow = HaveWindows() ? QGuiApplication::focusObject() : nullptr;
  g_openingsAtShow = platform::ModalOpenings();
  QMetaObject::invokeMethod(QCoreApplication::instance(), &HearStandingGuide, Qt::QueuedConnection);
}

bool GuideTextWaits() { return g_standingWaits; }

void HearGuideAgain() {
  g_speech.Shown(QString());
  GuideTextShown(g_label);
}

GuideSpeechHold::GuideSpeechHold(bool drop) : drop_(drop), shownAtStart_(g_textsShown) {
  ++g_holds;
}

GuideSpeechHold::~GuideSpeechHold() {
  if (--g_holds > 0 || !g_standingWaits)
    return;
  if (drop_ && g_textsShown != shownAtStart_) {
    g_standingWaits = false;
    return;
  }
  HearStandingGuideWhenEventsRun();
}

QString WithStandingGuide(const QString &text) {
  if (!std::exchange(g_standingWaits, false) || SaidByTheBox(g_standing) ||
      !GuideTextHeard(g_standing))
    return text;
  const QString guide = g_standing.trimmed();
  return text.isEmpty() ? guide : guide + QStringLiteral("　") + text;
}

void StandingGuideTold() { g_standingWaits = false; }

void ShowModelInfo() {
  CurrentSolid = -1;
  if (ModelName.isEmpty()) {
    ShowGuide(kGuideNoModelName);
    return;
  }
  int parts = 0;
  for (int p = 0; p < kModelParts; ++p)
    if (PartsTable(p, kPartSolid) > 0)
      ++parts;
  QString t;
  if (DebugDisplay == 1)
    t += QStringLiteral("★デバッグMODE") + kLfCr;
  t += QStringLiteral("  ○モデル情報○") + kLfCr;
  t += QStringLiteral("   部品の数：") + platform::NumText(parts) + QStringLiteral("個") + kLfCr;
  SetGuideLabel(t);
}
