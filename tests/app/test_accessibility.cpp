// Every window as a screen reader reads it, through the toolkit's accessibility interfaces: each
// control that Tab reaches has a role of its own (not the bare "client" of a painted widget) and a
// name, picture buttons keep the names of their captions, option buttons are radio buttons, fields
// are named by their labels, thumbnails are the items of a list whose focused child follows the
// mark, and the About window's link is a link that opens its page.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

#include "app/genre_dialog.h"
#include "app/library.h"
#include "app/startup.h"
#include "app/touroku.h"
#include "core/app_state.h"
#include "core/settings.h"
#include "editor/atsusa.h"
#include "editor/form1.h"
#include "editor/hineri.h"
#include "editor/name_dialog.h"
#include "editor/size_dialog.h"
#include "editor/solid_list.h"
#include "nets/confwin.h"
#include "nets/pr_size.h"
#include "nets/ten1.h"
#include "nets/tmenu.h"
#include "patterns/pattern_list.h"
#include "patterns/texwin.h"
#include "platform/program_end.h"
#include "platform/shell.h"
#include "scratch_installation.h"
#include "tab_stops.h"
#include "test_model_file_support.h"
#include "view/model_window.h"

namespace {

using Role = QAccessible::Role;

QAccessibleInterface *Accessible(platform::Control &c) {
  return c.Widget() ? QAccessible::queryAccessibleInterface(c.Widget()) : nullptr;
}

// What a screen reader hears first of a control: its role and its name.
QString Heard(QAccessibleInterface *a) {
  if (!a)
    return QStringLiteral("(nothing)");
  return QString::number(int(a->role()), 16) + QStringLiteral(" \"") + a->text(QAccessible::Name) +
         QLatin1Char('"');
}

// The events the accessibility layer sends, while a test listens.
std::vector<std::pair<QAccessible::Event, QString>> g_events;
void Listen(QAccessibleEvent *e) {
  QAccessibleInterface *a = e->accessibleInterface();
  g_events.emplace_back(e->type(), a ? a->text(QAccessible::Name) : QString());
}

// Each control that Tab reaches in the shown window `f`, once round, has a role of its own and a
// name.
void ExpectEveryStopHeard(platform::Form &f) {
  int stops = 0;
  for (platform::Control *stop : apptest::TabStops(f)) {
    if (!stop)
      continue;
    ++stops;
    QAccessibleInterface *a = Accessible(*stop);
    SCOPED_TRACE(Heard(a).toStdString());
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a->role(), Role::Client) << "a bare widget";
    EXPECT_NE(a->role(), Role::NoRole);
    EXPECT_FALSE(a->text(QAccessible::Name).trimmed().isEmpty()) << "no name";
  }
  EXPECT_GT(stops, 0);
}

// The program started as the user starts it, with a model in the library, a named pattern in the
// pattern list and a solid to put it on.
class Accessibility : public ::testing::Test {
protected:
  void SetUp() override {
    // A folder of each test's own, as the tests may run side by side.
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    install.Make(QStringLiteral("Accessibility_") + QString::fromLatin1(info->name()),
                 {"moyou", "temp", "model"}, 1024, 768);
    QImage thumbnail(341, 317, QImage::Format_RGB32);
    thumbnail.fill(Qt::darkCyan);
    ASSERT_TRUE(thumbnail.save(install.app + QStringLiteral("/model/car+2.jpg"), "JPEG"));
    ASSERT_TRUE(thumbnail.save(install.app + QStringLiteral("/model/house+8.jpg"), "JPEG"));
    ASSERT_TRUE(thumbnail.save(install.app + QStringLiteral("/moyou/wood.bmp"), "BMP"));
    platform::ProgramEndHandler() = [](int) {};
    ASSERT_TRUE(Main(QString()));
    PatternList[0] = QStringLiteral("1,") + install.app + QStringLiteral("/moyou/wood.bmp,木目");
    mftest::AddSolid(1, QStringLiteral("Obj1"), mftest::SquarePrismRows());
    SolidList().SetListIndex(0);
  }
  void TearDown() override {
    QAccessible::installUpdateHandler(nullptr);
    if (platform::IsLoaded<VIEW>())
      TheVIEW().Unload(); // its listing, the next test's library
    install.Restore();
  }
  apptest::ScratchInstallation install;
};

TEST_F(Accessibility, EveryTabStopHasARoleAndANameAndEveryNamedControlItsOwn) {
  Form1 &m = TheForm1();
  struct Named {
    std::function<platform::Control &()> control;
    Role role;
    const char *name; // null: any name
  };
  const struct Window {
    const char *window;
    std::function<platform::Form &()> form;
    std::function<void()> before; // what the window shows first
    std::vector<Named> named;
  } windows[] = {
      {"main window",
       [&]() -> platform::Form & { return m; },
       [] {},
       {{[&]() -> platform::Control & { return m.OBJHIDARI; }, Role::Button, "アングル変更(左)"},
        {[&]() -> platform::Control & { return m.OBJUE; }, Role::Button, "アングル変更(上)"},
        {[&]() -> platform::Control & { return m.PBJMIGI; }, Role::Button, "アングル変更(右)"},
        {[&]() -> platform::Control & { return m.OBJSITA; }, Role::Button, "アングル変更(下)"},
        {[&]() -> platform::Control & { return m.me3; }, Role::Button,
         "図面作成(図面を印刷しよう)"},
        {[&]() -> platform::Control & { return m.Command6; }, Role::Button, "Dravex 円を描く"},
        {[&]() -> platform::Control & { return m.Command9; }, Role::Button, "Dravex 小さい円"},
        {[&]() -> platform::Control & { return m.Command14; }, Role::Button, "Dravex 四角"},
        {[&]() -> platform::Control & { return m.Command16; }, Role::Button, "Dravex 軸受けを描く"},
        {[&]() -> platform::Control & { return m.Command17; }, Role::Button, "Dravex 小さい軸受け"},
        {[&]() -> platform::Control & { return m.olist; }, Role::List, nullptr}}},
      {"model window",
       []() -> platform::Form & { return TheModel(); },
       [] {},
       {{[]() -> platform::Control & { return TheModel().medit; }, Role::Graphic, nullptr},
        {[]() -> platform::Control & { return TheModel().Command7; }, Role::Button,
         "小さく動かす(上)"},
        {[]() -> platform::Control & { return TheModel().Command9; }, Role::Button,
         "小さく動かす(左)"},
        {[]() -> platform::Control & { return TheModel().a_right; }, Role::Button,
         "アングル/回転(右)"},
        {[]() -> platform::Control & { return TheModel().a_down; }, Role::Button,
         "アングル/回転(下)"},
        {[]() -> platform::Control & { return TheModel().Command11; }, Role::Button,
         "アングルと設定のリセット(困ったとき)"},
        {[]() -> platform::Control & { return TheModel().Command13; }, Role::Button,
         "モデルのアニメ作成(投稿してみる？)"},
        {[]() -> platform::Control & { return TheModel().Vbar; }, Role::ScrollBar, nullptr},
        {[]() -> platform::Control & { return TheModel().Check1; }, Role::CheckBox, "x2"},
        {[]() -> platform::Control & { return TheModel().tex[0]; }, Role::ListItem, "色 白"},
        {[]() -> platform::Control & { return TheModel().tex[8]; }, Role::ListItem, nullptr}}},
      {"print menu",
       []() -> platform::Form & { return TheTMENU(); },
       [] {},
       {{[]() -> platform::Control & { return TheTMENU().Command1; }, Role::Button, "１つずつ見る"},
        {[]() -> platform::Control & { return TheTMENU().Command2; }, Role::Button, "全部印刷"},
        {[]() -> platform::Control & { return TheTMENU().Command3; }, Role::Button,
         "プリンタの設定"}}},
      {"net window",
       []() -> platform::Form & { return Theten1(); },
       [] {},
       {{[]() -> platform::Control & { return Theten1().TP1; }, Role::Graphic, nullptr},
        {[]() -> platform::Control & { return Theten1().Command1; }, Role::Button, nullptr},
        {[]() -> platform::Control & { return Theten1().Combo1; }, Role::ComboBox, nullptr}}},
      {"print-size dialog",
       []() -> platform::Form & { return ThePr_Size(); },
       [] {},
       {{[]() -> platform::Control & { return ThePr_Size().Pbar; }, Role::ScrollBar,
         "展開図の大きさ(最大推奨）"},
        {[]() -> platform::Control & { return ThePr_Size().Text1; }, Role::EditableText,
         "展開図の大きさ(最大推奨）"}}},
      {"settings window",
       []() -> platform::Form & { return TheCONFWIN(); },
       [] {},
       {{[]() -> platform::Control & { return TheCONFWIN().Check1; }, Role::CheckBox, "もよう"},
        {[]() -> platform::Control & { return TheCONFWIN().Option1; }, Role::RadioButton,
         "中品質印刷"},
        {[]() -> platform::Control & { return TheCONFWIN().Option2; }, Role::RadioButton, "高品質"},
        {[]() -> platform::Control & { return TheCONFWIN().Option3; }, Role::RadioButton,
         "最高品質"},
        {[]() -> platform::Control & { return TheCONFWIN().Option4; }, Role::RadioButton,
         "×１（通常）"},
        {[]() -> platform::Control & { return TheCONFWIN().Option5; }, Role::RadioButton,
         "×4(注意)"},
        {[]() -> platform::Control & { return TheCONFWIN().Option6; }, Role::RadioButton,
         "×16(注意)"}}},
      {"library",
       []() -> platform::Form & { return TheVIEW(); },
       [] {
         ScanModelLibrary(QString(), QString());
         ShowLibraryPage(0);
       },
       {{[]() -> platform::Control & { return *TheVIEW().pr[0]; }, Role::ListItem, "car（乗り物）"},
        {[]() -> platform::Control & { return TheVIEW().Combo3; }, Role::ComboBox,
         "ジャンルを選択"},
        {[]() -> platform::Control & { return TheVIEW().Combo1; }, Role::ComboBox, "年"},
        {[]() -> platform::Control & { return TheVIEW().Combo2; }, Role::ComboBox, "月"}}},
      {"pattern menu",
       []() -> platform::Form & { return TheTexWin(); },
       [] { ShowPatternPage(); },
       {{[]() -> platform::Control & { return TheTexWin().tex[0]; }, Role::ListItem, "木目"},
        {[]() -> platform::Control & { return TheTexWin().bar1; }, Role::ScrollBar, nullptr},
        {[]() -> platform::Control & { return TheTexWin().page; }, Role::EditableText, nullptr},
        {[]() -> platform::Control & { return TheTexWin().info; }, Role::EditableText, nullptr}}},
      {"About window",
       []() -> platform::Form & { return Thetouroku(); },
       [] {},
       {{[]() -> platform::Control & { return Thetouroku().Label6; }, Role::Link, nullptr}}},
      {"angle dialog",
       []() -> platform::Form & { return TheHINERI(); },
       [] {},
       {{[]() -> platform::Control & { return TheHINERI().Text1; }, Role::EditableText,
         "縦の角度（数字を入れて Enter）"},
        {[]() -> platform::Control & { return TheHINERI().bar1; }, Role::ScrollBar, "縦の角度"},
        {[]() -> platform::Control & { return TheHINERI().Command3; }, Role::Button,
         "縦の角度を戻す"},
        {[]() -> platform::Control & { return TheHINERI().Text2; }, Role::EditableText,
         "横の角度（数字を入れて Enter）"},
        {[]() -> platform::Control & { return TheHINERI().Bar2; }, Role::ScrollBar, "横の角度"},
        {[]() -> platform::Control & { return TheHINERI().Command4; }, Role::Button,
         "横の角度を戻す"}}},
      {"thickness dialog",
       []() -> platform::Form & { return TheAtsusa(); },
       [] {},
       {{[]() -> platform::Control & { return TheAtsusa().Text1; }, Role::EditableText,
         "厚み（数字を入れて Enter）"},
        {[]() -> platform::Control & { return TheAtsusa().bar1; }, Role::ScrollBar, "厚み"}}},
      {"size dialog",
       []() -> platform::Form & { return Thesize(); },
       [] {},
       {{[]() -> platform::Control & { return Thesize().Text1; }, Role::EditableText,
         "大きさ（数字を入れて Enter）"},
        {[]() -> platform::Control & { return Thesize().bar1; }, Role::ScrollBar, "大きさ"}}},
      {"genre dialog",
       []() -> platform::Form & { return TheGenre(); },
       [] {},
       {{[]() -> platform::Control & { return TheGenre().Combo1; }, Role::ComboBox,
         "保存する作品のジャンルを選んで[OK]をクリックしてください"}}},
  };
  for (const Window &w : windows) {
    SCOPED_TRACE(w.window);
    platform::Form &f = w.form();
    w.before();
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.Window()));
    ExpectEveryStopHeard(f);
    for (const Named &n : w.named) {
      QAccessibleInterface *a = Accessible(n.control());
      SCOPED_TRACE(Heard(a).toStdString());
      ASSERT_NE(a, nullptr);
      EXPECT_EQ(a->role(), n.role);
      if (n.name)
        EXPECT_EQ(a->text(QAccessible::Name).toStdString(), n.name);
      else
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty());
      if (n.role == Role::Button) {
        EXPECT_EQ(a->childCount(), 0) << "its caption told again by its labels";
      }
    }
    f.Hide();
  }
}

// The name dialog, as its openers show it: its field is named by the label above it.
TEST_F(Accessibility, TheNameDialogsFieldIsNamedByItsLabel) {
  QString heard;
  platform::DialogSeam::ScriptModal([&](platform::Form &form) {
    MOJIIN &d = static_cast<MOJIIN &>(form);
    // The window itself, not its owner: a window that belongs to another counts as active while
    // its owner is.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == d.Window(); }));
    ExpectEveryStopHeard(d);
    QAccessibleInterface *a = Accessible(d.Text1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), Role::EditableText);
    heard = a->text(QAccessible::Name);
    d.Hide();
  });
  ShowNameDialogForNewSolid();
  EXPECT_EQ(heard, QStringLiteral("名前をつけてください"));
}

// The option buttons are heard as radio buttons with their state: the one a screen reader's
// action chooses, as a click does, is heard checked, the one going off not (their own behaviour
// is the form layer's).
TEST_F(Accessibility, OptionButtonsAreRadioButtonsWithTheirCheckedState) {
  CONFWIN &w = TheCONFWIN();
  w.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.Window()));
  QAccessibleInterface *chosen = Accessible(w.Option5);
  ASSERT_NE(chosen, nullptr);
  ASSERT_NE(chosen->actionInterface(), nullptr);
  chosen->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_EQ(GiantPrintFactor, 0) << "chosen, not yet stored";
  const struct {
    platform::OptionButton &option;
    bool checked;
  } cases[] = {{w.Option4, false}, {w.Option5, true}, {w.Option6, false}};
  for (const auto &c : cases) {
    QAccessibleInterface *a = Accessible(c.option);
    ASSERT_NE(a, nullptr);
    SCOPED_TRACE(Heard(a).toStdString());
    EXPECT_EQ(a->role(), Role::RadioButton);
    EXPECT_TRUE(a->state().checkable);
    EXPECT_EQ(bool(a->state().checked), c.checked);
  }
  w.Hide();
}

// A check box is heard as a check box named by its caption, with its checked state. A screen
// reader's toggle works as a click does: the value follows and the box's handler runs.
TEST_F(Accessibility, CheckBoxesAreHeardWithTheirStateAndToggledAsByAClick) {
  CONFWIN &w = TheCONFWIN();
  w.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.Window()));
  QAccessibleInterface *a = Accessible(w.Check1);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->role(), Role::CheckBox);
  EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("もよう"));
  EXPECT_TRUE(a->state().checkable);
  int clicks = 0;
  w.Check1.Click = [&] { ++clicks; };
  const struct Step {
    const char *what;
    std::function<void()> run;
    int value;
    bool checked;
    int clicks;
  } steps[] = {
      {"set from code", [&] { w.Check1.SetValue(0); }, 0, false, 1},
      {"toggled by a screen reader",
       [&] {
         ASSERT_NE(a->actionInterface(), nullptr);
         a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
       },
       1, true, 2},
      {"toggled again",
       [&] { a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction()); }, 0,
       false, 3},
  };
  for (const Step &step : steps) {
    SCOPED_TRACE(step.what);
    step.run();
    EXPECT_EQ(w.Check1.Value(), step.value);
    EXPECT_EQ(bool(a->state().checked), step.checked);
    EXPECT_EQ(clicks, step.clicks);
  }
  w.Hide();
  w.Unload();
}

// The settings window's Tab order visits each of its groups once, in the order the window shows
// them, and then its buttons.
TEST_F(Accessibility, TheSettingsWindowsTabOrderGoesGroupByGroup) {
  CONFWIN &w = TheCONFWIN();
  w.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.Window()));
  w.Check1.SetFocus();
  std::vector<QString> visited;
  for (platform::Control *stop : apptest::TabStops(w)) {
    ASSERT_NE(stop, nullptr);
    auto *frame = dynamic_cast<platform::Frame *>(stop->Container());
    const QString where = frame ? frame->Caption() : QStringLiteral("buttons");
    if (visited.empty() || visited.back() != where)
      visited.push_back(where);
  }
  const std::vector<QString> expected = {
      QStringLiteral("展開図と表示"), QStringLiteral("印刷"), QStringLiteral("その他"),
      QStringLiteral("展開図の印刷倍率(注意)"), QStringLiteral("buttons")};
  EXPECT_EQ(visited, expected);
  w.Hide();
}

// A window shown modal keeps the user in it until it is answered: a screen reader hears it as a
// dialog; the same window shown modeless is a frame.
TEST_F(Accessibility, AModalWindowIsADialog) {
  TMENU &menu = TheTMENU();
  Role shownModal = Role::NoRole;
  platform::DialogSeam::ScriptModal([&](platform::Form &f) {
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(f.Window());
    ASSERT_NE(a, nullptr);
    shownModal = a->role();
    f.Hide();
  });
  menu.Show(1);
  EXPECT_EQ(shownModal, Role::Dialog);
  menu.Show();
  QAccessibleInterface *a = QAccessible::queryAccessibleInterface(menu.Window());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->role(), Role::Window);
  menu.Hide();
}

// The library's thumbnails are a list: the marked box is its focused child, and moving the mark
// with the arrow keys moves the focused child and is heard by the next box's name.
TEST_F(Accessibility, TheFocusedThumbnailFollowsTheMark) {
  QAccessible::installUpdateHandler(Listen);
  ScanModelLibrary(QString(), QString());
  ShowLibraryPage(0);
  VIEW &v = TheVIEW();
  v.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(v.Window()));
  v.pr[0]->Widget()->setFocus(Qt::TabFocusReason);
  QAccessibleInterface *first = Accessible(*v.pr[0]), *second = Accessible(*v.pr[1]);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  QAccessibleInterface *list = first->parent();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->role(), Role::List);
  // Its items are the page's models, not its empty boxes.
  EXPECT_EQ(list->childCount(), 2);
  EXPECT_EQ(list->indexOfChild(second), 1);
  EXPECT_EQ(list->focusChild(), first);
  EXPECT_TRUE(first->state().focused);
  g_events.clear();
  QTest::keyClick(v.pr[0]->Widget(), Qt::Key_Right);
  EXPECT_EQ(list->focusChild(), second);
  EXPECT_EQ(second->text(QAccessible::Name), QStringLiteral("house（建物）"));
  // The toolkit sends the focus event of the box the mark comes to while a screen reader listens
  // (never under the offscreen platform): it names that box.
  if (QAccessible::isActive()) {
    const auto focus = std::find_if(g_events.begin(), g_events.end(),
                                    [](const auto &e) { return e.first == QAccessible::Focus; });
    ASSERT_NE(focus, g_events.end());
    EXPECT_EQ(focus->second, QStringLiteral("house（建物）"));
  }
  EXPECT_EQ(QApplication::focusWidget(), v.pr[1]->Widget());
  QAccessibleInterface *parent = list->parent();
  ASSERT_NE(parent, nullptr);
  EXPECT_GE(parent->indexOfChild(list), 0) << "the list stands in the window's tree";
  EXPECT_LT(parent->indexOfChild(first), 0) << "its boxes only inside the list";
  v.Hide();
}

// The About window's link is pressed as Enter presses it, and the main window's solid list
// tells its current entry as its focused child.
TEST_F(Accessibility, TheLinkOpensItsPageAndTheSolidListTellsItsEntry) {
  touroku &about = Thetouroku();
  about.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(about.Window()));
  std::vector<QUrl> opened;
  platform::ShellSeam::SetRecorder([&](const QUrl &u) {
    opened.push_back(u);
    return true;
  });
  QAccessibleInterface *link = Accessible(about.Label6);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->role(), Role::Link);
  QAccessibleActionInterface *actions = link->actionInterface();
  ASSERT_NE(actions, nullptr);
  ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
  actions->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(opened.size(), 1u);
  platform::ShellSeam::Clear();
  about.Hide();

  Form1 &m = TheForm1();
  m.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(m.Window()));
  mftest::AddSolid(2, QStringLiteral("Obj2"), mftest::SquarePrismRows());
  m.olist.Widget()->setFocus(Qt::TabFocusReason);
  m.olist.SetListIndex(m.olist.ListCount() - 1);
  QAccessibleInterface *list = Accessible(m.olist);
  ASSERT_NE(list, nullptr);
  QAccessibleInterface *entry = list->focusChild();
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->text(QAccessible::Name), QStringLiteral("Obj2"));
}

} // namespace
