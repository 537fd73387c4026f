// The genre dialog and the main window's save and open commands.
#include "app/genre_dialog.h"
#include "app/model_file.h"
#include "app/package_open.h"
#include "app/package_save.h"
#include "editor/form1.h"
#include "platform/colour.h"
#include "test_package_support.h"
#include "view/model_window.h"

namespace {

using platform::DialogSeam;

TEST(GenreDialog, OkKeepsTheChoiceAndTheCloseBoxDiscardsIt) {
  if (platform::IsLoaded<Genre>())
    TheGenre().Unload(); // a fresh dialog, nothing chosen yet
  const auto answer = [](int pick, bool closeBox) {
    DialogSeam::ScriptModal([=](platform::Form &form) {
      Genre &g = static_cast<Genre &>(form);
      if (pick >= 0)
        g.Combo1.SetListIndex(pick);
      if (closeBox)
        g.Unload(platform::kCloseBox);
      else
        g.Command1.PerformClick();
    });
    return ChooseGenre();
  };
  EXPECT_EQ(TheGenre().Caption(), QStringLiteral("ジャンル"));
  ASSERT_EQ(TheGenre().Combo1.ListCount(), 8);
  EXPECT_EQ(answer(-1, false), -1); // OK with nothing chosen
  EXPECT_EQ(answer(6, false), 8);   // 建物
  EXPECT_EQ(answer(-1, false), 8);  // the list keeps the last choice
  EXPECT_EQ(answer(7, true), -1);   // the close box: no genre
  EXPECT_EQ(answer(-1, false), -1); // and the next save starts with none chosen
  EXPECT_EQ(answer(1, false), 2);   // 乗り物
  EXPECT_EQ(TheGenre().Combo1.List(1), QStringLiteral("乗り物"));
  if (platform::IsLoaded<Genre>())
    TheGenre().Unload();
}

class MainCommandsTest : public pkgtest::PackageTest {};

TEST_F(MainCommandsTest, SaveAndOpenDrawTheViewsAsFacesMeanwhile) {
  // The canvas's pen tells the display mode it was last set for.
  platform::PictureBox &canvas = TheForm1().Picture4;
  MakeModel();
  DisplayMode = 0;
  // While the save asks for the genre, the views are drawn as faces.
  int16_t modeDuringSave = -1;
  int penDuringSave = -1;
  DialogSeam::ScriptModal([&](platform::Form &) {
    modeDuringSave = DisplayMode;
    penDuringSave = canvas.ForeColor();
    TheGenre().Combo1.SetListIndex(2); // 動物, genre 3
    TheGenre().Command1.PerformClick();
  });
  DialogSeam::ScriptText(Inst(QStringLiteral("original/robo.jpg")));
  SaveModelCommand();
  EXPECT_EQ(modeDuringSave, 1);
  EXPECT_EQ(penDuringSave, platform::RGB(255, 100, 0));
  EXPECT_TRUE(QFile::exists(Inst(QStringLiteral("original/robo+3.lzh"))));
  EXPECT_EQ(DisplayMode, 0);
  EXPECT_EQ(canvas.FillStyle(), platform::kFillTransparent);
  EXPECT_EQ(canvas.ForeColor(), OutlinePenColour);
  EXPECT_TRUE(GuideShows(45));

  ResetModelStore();
  ModelName.clear();
  SetGuideLabel(QString());
  DisplayMode = 2;
  DialogSeam::ScriptText(Inst(QStringLiteral("original/robo+3.lzh")));
  OpenModelCommand();
  EXPECT_EQ(ModelName, QStringLiteral("robo"));
  EXPECT_EQ(SolidList().ListCount(), 1);
  EXPECT_EQ(DisplayMode, 2);
  EXPECT_EQ(canvas.FillStyle(), platform::kFillSolid);
  EXPECT_EQ(canvas.ForeColor(), platform::RGB(255, 100, 0));
  EXPECT_TRUE(GuideShows(103));
}

} // namespace

namespace {

TEST_F(MainCommandsTest, ThumbnailComesFromTheModelWindowWhichIsPutBack) {
  genre = 4;
  AnswerGenre();
  MakeModel();
  Model &window = TheModel();
  const int width = window.Width(), height = window.Height();
  DisplayMode = 1;
  DialogSeam::ScriptText(Inst(QStringLiteral("original/walker.jpg")));
  ASSERT_TRUE(SaveModelPackage());
  const QImage thumb(Inst(QStringLiteral("original/walker+4.jpg")));
  ASSERT_FALSE(thumb.isNull());
  EXPECT_LT(thumb.width(), window.medit.Image().width()); // taken from the narrowed window
  EXPECT_EQ(window.Width(), width);
  EXPECT_EQ(window.Height(), height);
  EXPECT_EQ(DisplayMode, 1);
  UnloadModelWindow();
}

} // namespace
