// What a screen reader user meets beyond the controls' names: the guide line's new texts told
// without the focus moving, a busy period that changes each control's state once each way and
// gives the focus back where it was, and windows that open with the focus on a control.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "app/form1_commands.h"
#include "app/startup.h"
#include "app/touroku.h"
#include "editor/atsusa.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/hineri.h"
#include "editor/name_dialog.h"
#include "editor/size_dialog.h"
#include "editor/solid_list.h"
#include "geometry/geometry_state.h"
#include "nets/confwin.h"
#include "nets/net_page.h"
#include "nets/ten1.h"
#include "platform/dialogs.h"
#include "platform/program_end.h"
#include "scratch_installation.h"
#include "support/notifications.h"
#include "test_model_file_support.h"
#include "ui/guide_line.h"
#include "view/model_view.h"
#include "view/model_window.h"

namespace {

// The enabled state's changes of every widget, while a test counts them.
class EnabledChanges : public QObject {
public:
  EnabledChanges() { qApp->installEventFilter(this); }
  ~EnabledChanges() override { qApp->removeEventFilter(this); }
  // Per widget, the changes to disabled and to enabled.
  std::map<QObject *, std::pair<int, int>> counts;

protected:
  bool eventFilter(QObject *o, QEvent *e) override {
    if (e->type() == QEvent::EnabledChange)
      if (auto *w = qobject_cast<QWidget *>(o))
        ++(w->isEnabled() ? counts[o].second : counts[o].first);
    return false;
  }
};

// The notification the main window shows now, the last one it announced.
testsupport::Notification ShownNotification() {
  return testsupport::ShownNotification(TheForm1().Window());
}

// What the main window announced after the notification `before` (null: all it still keeps), in
// order, once the guide text left standing has been heard.
std::vector<QString> HeardSince(QObject *before) {
  EXPECT_TRUE(QTest::qWaitFor([] { return !GuideTextWaits(); }, 5000));
  return testsupport::NotificationsSince(TheForm1().Window(), before);
}

// Gives the control of the main window the keys, as the window manager activates windows: in
// its own time.
bool FocusOn(platform::Control &c) {
  TheForm1().Window()->activateWindow();
  if (!QTest::qWaitForWindowActive(TheForm1().Window()))
    return false;
  c.SetFocus();
  return QTest::qWaitFor([&] {
    if (QApplication::focusWidget() != c.Widget())
      c.SetFocus();
    return QApplication::focusWidget() == c.Widget();
  });
}

// The program started as the user starts it, with a solid in the list.
class ScreenReader : public ::testing::Test {
protected:
  void SetUp() override {
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    install.Make(QStringLiteral("ScreenReader_") + QString::fromLatin1(info->name()),
                 {"moyou", "temp", "model"}, 1024, 768);
    platform::ProgramEndHandler() = [](int) {};
    ASSERT_TRUE(Main(QString()));
    mftest::AddSolid(1, QStringLiteral("Obj1"), mftest::SquarePrismRows());
    SolidList().SetListIndex(0);
    ASSERT_TRUE(QTest::qWaitForWindowActive(TheForm1().Window()));
  }
  void TearDown() override { install.Restore(); }
  apptest::ScratchInstallation install;
};

TEST_F(ScreenReader, NewGuideTextsAreAnnouncedWithoutMovingTheFocus) {
  Form1 &m = TheForm1();
  TheModel().Show(); // the road's other window
  ASSERT_TRUE(QTest::qWaitForWindowExposed(TheModel().Window()));
  ASSERT_TRUE(FocusOn(m.Command1));
  QWidget *focused = QApplication::focusWidget();
  const char *const waiting = "☆おまちください☆ 「処理中」です。 状況は( 1/ 3)です。";
  const struct Step {
    const char *what;
    std::function<void()> step;
    bool announced;   // a new notification came
    const char *text; // what the notification shown says
  } steps[] = {
      {"a guide text", [] { ShowGuide(1); }, true,
       "面を作れます。適当なところでクリックしてください。"},
      {"the same text again", [] { ShowGuide(1); }, false,
       "面を作れます。適当なところでクリックしてください。"},
      {"the busy state's waiting text",
       [] {
         ProgressTotal = 3;
         ProgressDone = 1;
         SetBusyState(11);
       },
       true, waiting},
      {"its blink", [] { SetBusyState(11); }, false, waiting},
      {"the idle state clears the line", [] { SetBusyState(0); }, false, waiting},
      {"a text of two lines", [] { ShowGuide(5); }, true,
       "線を引きました。つづけてどうぞ 残り 12点"},
      {"the stop", [] { ShowGuide(12); }, true, "中止しました。"},
  };
  ClearAnswer = 0;
  DrawnOutlineLength = 0;
  for (const Step &s : steps) {
    SCOPED_TRACE(s.what);
    const testsupport::Notification before = ShownNotification();
    s.step();
    HeardSince(before.object);
    const testsupport::Notification after = ShownNotification();
    EXPECT_EQ(after.object != before.object, s.announced);
    EXPECT_EQ(after.text.toStdString(), s.text);
    EXPECT_EQ(QApplication::focusWidget(), focused);
  }
}

// A key on the focused canvas is heard in one notification: where the cursor is and what lies
// there, after the guide text the key made appear (a later notification would cut an earlier
// one short).
TEST_F(ScreenReader, ACanvasKeyIsHeardInOneNotificationAfterItsGuideText) {
  Form1 &m = TheForm1();
  TheModel().Show(); // the road's other window
  ASSERT_TRUE(QTest::qWaitForWindowExposed(TheModel().Window()));
  ASSERT_TRUE(FocusOn(m.Picture4));
  HeardSince(nullptr);          // the greeting, heard once the focus has settled
  SolidList().SetListIndex(-1); // Enter on the empty canvas starts a shape
  const struct Step {
    const char *what;
    Qt::Key key;
    const char *text; // what the notification says
  } steps[] = {
      {"a step of the cursor", Qt::Key_Right, "座標 16, 0"},
      {"a click that starts a shape", Qt::Key_Return,
       "面を作れます。適当なところでクリックしてください。　座標 16, 0、置いた点 0"},
      {"the first point", Qt::Key_Return,
       "場所を決めました。マウスを動かして辺を作ってください。　座標 16, 0、始点、置いた点 1"},
  };
  for (const Step &s : steps) {
    SCOPED_TRACE(s.what);
    const testsupport::Notification before = ShownNotification();
    QTest::keyClick(m.Picture4.Widget(), s.key);
    const testsupport::Notification after = ShownNotification();
    EXPECT_NE(after.object, before.object);
    EXPECT_EQ(after.text.toStdString(), s.text);
    EXPECT_EQ(QApplication::focusWidget(), m.Picture4.Widget());
  }
  // The shape is given up, as the right button's question is answered yes.
  platform::DialogSeam::ScriptReply(platform::kYes);
  QTest::keyClick(m.Picture4.Widget(), Qt::Key_Menu);
  EXPECT_EQ(EditState, 0);
}

// What one event makes is heard once, as it stands when events next run: a guide text that the
// same event replaces is not spoken (a refused click is heard as its refusal alone, Enter in the
// name dialog as the solid's registration alone), a text shown again without another between is no
// new text, and a text that comes back after another one is (the same refusal of a second click).
TEST_F(ScreenReader, TheGuideTextLeftStandingIsHeardOnce) {
  Form1 &m = TheForm1();
  SolidList().SetListIndex(-1);
  auto click = [&m](int x, int y) {
    m.Picture4.DeliverMouse(0, platform::kLeftButton, 0, x, y);
    m.Picture4.DeliverMouse(2, platform::kLeftButton, 0, x, y);
  };
  const struct Step {
    const char *what;
    std::function<void()> step;
    std::vector<QString> heard;
  } steps[] = {
      {"a new shape",
       [&m] { m.Command1.PerformClick(); },
       {"面を作れます。適当なところでクリックしてください。"}},
      {"its first point",
       [&] { click(50, 50); },
       {"場所を決めました。マウスを動かして辺を作ってください。"}},
      {"a click on the same point",
       [&] { click(50, 50); },
       {"同じ所でクリックしたか、線が短すぎます。少し長い線にしてください。"}},
      {"the same refusal again, a new result",
       [&] { click(50, 50); },
       {"同じ所でクリックしたか、線が短すぎます。少し長い線にしてください。"}},
      {"an edge",
       [&] { click(50, 178); },
       {"線を引きました。つづけて辺を作っていき形を描いてください。"}},
      {"the next edge", [&] { click(178, 178); }, {"線を引きました。つづけてどうぞ 残り 10点"}},
      {"the last edge", [&] { click(178, 50); }, {"線を引きました。つづけてどうぞ 残り 9点"}},
      {"a text shown twice in one event",
       [] {
         ShowGuide(12);
         ShowGuide(12);
       },
       {"中止しました。"}},
      {"a text that comes back after another",
       [] {
         ShowGuide(11);
         ShowGuide(12);
       },
       {"中止しました。"}},
      {"closing the square and Enter in the name dialog",
       [&] {
         platform::DialogSeam::ScriptReply(platform::kYes); // "立体にしますか？"
         platform::DialogSeam::ScriptModal([](platform::Form &) {
           MOJIIN &d = TheMOJIIN();
           d.Text1.SetText(QStringLiteral("Obj10"));
           QTest::keyClick(d.Text1.Widget(), Qt::Key_Return);
         });
         click(50, 50);
       },
       {"立体をモデル画面へ登録しました。"}},
  };
  HeardSince(nullptr);
  for (const Step &s : steps) {
    SCOPED_TRACE(s.what);
    const testsupport::Notification before = ShownNotification();
    s.step();
    const std::vector<QString> heard = HeardSince(before.object);
    EXPECT_EQ(heard, s.heard);
    if (heard != s.heard)
      for (const QString &h : heard)
        ADD_FAILURE() << "heard: " << h.toStdString();
  }
  EXPECT_EQ(GuideLabel().trimmed(), QStringLiteral("立体をモデル画面へ登録しました。"));
}

// While it lives, message boxes are put on the screen and each is answered by its いいえ button
// once the guide line has decided what to make of the text standing beside it; what the main window
// told until then and the box's text are kept.
class NoAnswersBoxesOnScreen {
public:
  NoAnswersBoxesOnScreen() {
    platform::DialogSeam::SetHeadless(false);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start(20);
  }
  ~NoAnswersBoxesOnScreen() { platform::DialogSeam::SetHeadless(true); }
  NoAnswersBoxesOnScreen(const NoAnswersBoxesOnScreen &) = delete;
  NoAnswersBoxesOnScreen &operator=(const NoAnswersBoxesOnScreen &) = delete;

  QObject *before = nullptr;  // the notification shown before the command
  QString box;                // the text of the box answered
  std::vector<QString> heard; // what the main window told while it was up

private:
  void Look() {
    auto *shown = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!shown || shown == answered_ || !shown->isVisible() || GuideTextWaits())
      return;
    QWidget *focus = QApplication::focusWidget();
    if (!focus || focus->window() != shown)
      return; // not yet active
    for (QAbstractButton *b : shown->buttons())
      if (b->text() == QStringLiteral("いいえ")) {
        answered_ = shown;
        box = shown->text();
        heard = testsupport::NotificationsSince(TheForm1().Window(), before);
        b->click();
        return;
      }
  }

  QTimer timer_;
  QPointer<QMessageBox> answered_;
};

// What one command is heard as while its question is up: the guide line's text is not heard when
// the question says the same words (the box is heard), and a ready-made shape, which places its
// points through the canvas's own clicks, is heard as its closing question alone, not as its
// clicks' texts. A guide whose words differ from its box's is heard beside it.
TEST_F(ScreenReader, ACommandIsHeardOnceBesideItsQuestion) {
  Form1 &m = TheForm1();
  auto click = [&m](int x, int y) {
    m.Picture4.DeliverMouse(0, platform::kLeftButton, 0, x, y);
    m.Picture4.DeliverMouse(2, platform::kLeftButton, 0, x, y);
  };
  const QString makeSolid = QStringLiteral("立体にしますか？");
  const struct Case {
    const char *what;
    std::function<void()> prepare, command;
    QString box;
    std::vector<QString> heard;
  } cases[] = {
      {"Dravex 四角", [] {}, [&m] { m.Command14.PerformClick(); }, makeSolid, {}},
      {"Dravex 円", [] {}, [&m] { m.Command6.PerformClick(); }, makeSolid, {}},
      {"Dravex 小さい円", [] {}, [&m] { m.Command9.PerformClick(); }, makeSolid, {}},
      {"Dravex 軸受け", [] {}, [&m] { m.Command16.PerformClick(); }, makeSolid, {}},
      {"Dravex 小さい軸受け", [] {}, [&m] { m.Command17.PerformClick(); }, makeSolid, {}},
      {"the closing click of a square drawn by clicks",
       [&] {
         m.Command1.PerformClick();
         click(50, 50);
         click(50, 178);
         click(178, 178);
         click(178, 50);
       },
       [&] { click(50, 50); },
       makeSolid,
       {}},
      {"deleting the solid",
       [] { SolidList().SetListIndex(0); },
       [] { DeleteSelectedSolid(); },
       QStringLiteral("立体を消していいですか？"),
       {QStringLiteral("立体を消しますか？消すなら「はい」をクリックです。")}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EditState = 0;
    DrawStep = 0;
    DrawnOutlineLength = 0;
    SolidList().SetListIndex(-1);
    c.prepare();
    HeardSince(nullptr);
    NoAnswersBoxesOnScreen boxes;
    boxes.before = ShownNotification().object;
    c.command();
    EXPECT_EQ(boxes.box, c.box);
    EXPECT_EQ(boxes.heard, c.heard);
    if (boxes.heard != c.heard)
      for (const QString &h : boxes.heard)
        ADD_FAILURE() << "heard: " << h.toStdString();
  }
  EditState = 0;
  DrawStep = 0;
}

// A text left standing (events ran since it was shown) that waits for the keys to settle in a
// question is heard although the waiting text of the job its answer began takes the guide line;
// a text that the busy call of its own handler replaces is not.
TEST_F(ScreenReader, ATextLeftStandingIsHeardBeforeTheWaitingTextAfterIt) {
  const QString start =
      QStringLiteral("印刷を始めます。やめるときは「キャンセル」を選んでください。");
  const QString waiting =
      QStringLiteral("★おまちください★ 「処理中」です。 Escキーで中止できます。");
  const struct Case {
    const char *what;
    bool asked; // a question comes in between
    std::vector<QString> heard;
  } cases[] = {
      {"left standing while a question came", true, {start}},
      {"replaced in its own handler", false, {waiting}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    HeardSince(nullptr);
    ASSERT_TRUE(FocusOn(TheForm1().Command1));
    const testsupport::Notification before = ShownNotification();
    ClearAnswer = 1;
    ProgressTotal = kProgressEscapeHint;
    ShowGuide(61);
    if (c.asked) {
      platform::DialogSeam::ScriptReply(platform::kYes);
      platform::MsgBox(QStringLiteral("最大で 2枚印刷します。"), platform::kYesNo);
      QTest::qWait(150);
      ASSERT_TRUE(GuideTextWaits()) << "it waits for the question to take the keys";
    }
    SetBusyState(11);
    EXPECT_EQ(HeardSince(before.object), c.heard);
    SetBusyState(0);
  }
}

// A job makes a busy call for every sheet and goes idle for its questions. The busy state
// disables the windows themselves: no control changes its enabled state for it, the windows and
// the model window's buttons stand as the busy state gives them when events run after each call,
// and the focus stays where it was. Only the angle buttons that a lock had disabled are enabled,
// once, by the first busy call.
TEST_F(ScreenReader, BusyPeriodsChangeNoControlAndKeepTheFocus) {
  Form1 &m = TheForm1();
  Model &model = TheModel();
  model.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(model.Window()));
  ASSERT_TRUE(FocusOn(m.Command1));
  LockModelWindow(1); // the angle buttons locked: the busy state enables them again
  const std::set<QObject *> locked = {model.a_up.Widget(), model.a_down.Widget(),
                                      model.a_left.Widget(), model.a_right.Widget()};
  const std::vector<std::vector<int>> periods = {{11, 11, 11, 100}, {11, 11, 0}, {11, 0}};
  bool first = true;
  for (const std::vector<int> &calls : periods) {
    EnabledChanges changes;
    for (int p : calls) {
      SetBusyState(p);
      platform::DoEvents();
      const bool busy = p == 11;
      EXPECT_EQ(m.Enabled(), !busy);
      EXPECT_EQ(model.Enabled(), !busy);
      EXPECT_TRUE(static_cast<QMainWindow *>(m.Window())->centralWidget()->isEnabled());
      EXPECT_TRUE(model.a_up.Enabled());
      EXPECT_TRUE(model.M_BTN5.Enabled());
      EXPECT_EQ(QApplication::focusWidget(), m.Command1.Widget())
          << "the focus stayed, not on "
          << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                          : "nothing")
          << " in "
          << (QApplication::activeWindow() ? qPrintable(QApplication::activeWindow()->windowTitle())
                                           : "no window");
    }
    // The controls that changed, a button's caption labels counted as their button.
    std::set<QObject *> changed;
    for (const auto &[widget, count] : changes.counts) {
      SCOPED_TRACE(widget->metaObject()->className());
      EXPECT_EQ(count.first, 0);
      EXPECT_LE(count.second, 1);
      QObject *control = widget;
      while (control && !locked.count(control))
        control = control->parent();
      changed.insert(control ? control : widget);
    }
    EXPECT_EQ(changed, first ? locked : std::set<QObject *>{});
    first = false;
  }
}

// Each window opens with the focus on the control a user acts on first, not on its inside.
TEST_F(ScreenReader, WindowsOpenWithTheFocusOnAControl) {
  const struct Case {
    const char *window;
    std::function<void()> open;
    std::function<platform::Form &()> form;
    std::function<platform::Control &()> focused;
  } cases[] = {
      {"settings window", [] { TheCONFWIN().Show(); },
       []() -> platform::Form & { return TheCONFWIN(); },
       []() -> platform::Control & { return TheCONFWIN().Check1; }},
      {"About", [] { ShowAboutWindow(); }, []() -> platform::Form & { return Thetouroku(); },
       []() -> platform::Control & { return Thetouroku().Command1; }},
      {"net window", [] { ShowNetWindow(); }, []() -> platform::Form & { return Theten1(); },
       []() -> platform::Control & { return Theten1().TP1; }},
      {"angle dialog", [] { OpenTwistDialog(); }, []() -> platform::Form & { return TheHINERI(); },
       []() -> platform::Control & { return TheHINERI().Text1; }},
      {"thickness dialog", [] { OpenThicknessDialog(); },
       []() -> platform::Form & { return TheAtsusa(); },
       []() -> platform::Control & { return TheAtsusa().Text1; }},
      {"size dialog", [] { OpenSizeDialog(); }, []() -> platform::Form & { return Thesize(); },
       []() -> platform::Control & { return Thesize().Text1; }},
      {"model window", [] { TheModel().Show(); }, []() -> platform::Form & { return TheModel(); },
       []() -> platform::Control & { return TheModel().medit; }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.window);
    TheForm1().SetFocus();
    c.open();
    platform::Form &f = c.form();
    ASSERT_TRUE(f.Visible());
    ASSERT_NE(f.Window(), nullptr);
    EXPECT_EQ(f.Window()->focusWidget(), c.focused().Widget());
    f.Hide();
  }
}

// The main window's inside, which takes the keys after a click beside the controls, is heard as
// the window's panel by its title.
TEST_F(ScreenReader, TheWindowsInsideIsANamedPanel) {
  QWidget *inside = static_cast<QMainWindow *>(TheForm1().Window())->centralWidget();
  QAccessibleInterface *a = QAccessible::queryAccessibleInterface(inside);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->role(), QAccessible::Pane);
  EXPECT_EQ(a->text(QAccessible::Name), TheForm1().Window()->windowTitle());
}

} // namespace
