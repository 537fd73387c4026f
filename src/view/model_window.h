// The model window `Model`: its 3-D view picture `medit`, the buttons that turn the view and the
// selected part, move the part in small steps, zoom, join and detach parts and reset the view, its
// menus of display switches and extras, and the hidden scratch pictures of the net and pattern
// code. The view's mouse, keys and drops are handled in model_view_input.cpp.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/forms.h"
#include "platform/picture_box.h"
#include "view/surface_target.h"

class Model : public platform::Form {
public:
  // The decorative picture behind the button column (made first, so it lies below the rest).
  platform::PictureBox columnPicture{this};
  platform::PictureBox medit{this}; // the 3-D view
  // Small moves: above, left, right, below the angle cross.
  platform::CommandButton Command7{this}, Command9{this}, Command10{this}, Command8{this};
  // The angle cross and its centre, the reset.
  platform::CommandButton a_up{this}, a_left{this}, a_right{this}, a_down{this};
  platform::CommandButton Command11{this};
  // Join, detach, the three preset angles.
  platform::CommandButton Command6{this}, Command5{this};
  platform::CommandButton Command2{this}, Command3{this}, Command4{this};
  platform::CommandButton animebtn{this}, M_BTN5{this};
  platform::CommandButton Command1{this}, Command13{this};
  // Zoom.
  platform::ScrollBar Vbar{this, false};
  platform::CheckBox Check1{this};
  platform::Label Label1{this};
  // The pattern palette.
  platform::CommandButton Command12{this};
  platform::ControlArray<platform::PictureBox> tex{this, 9};
  // The palette as one stop of the Tab order: the arrows go from swatch to swatch, Enter or
  // Space does the marked swatch's click.
  std::unique_ptr<platform::PictureGroup> texKeys;
  // Hidden scratch pictures of the net and pattern code.
  platform::PictureBox Bpic{this};
  platform::PictureBox Bpic2{this};
  platform::PictureBox Picture2{this};

  platform::Menu KIRIKAE{this, QStringLiteral("表示とテスト(&C)")};
  platform::Menu BASE_OBJ{&KIRIKAE, QStringLiteral("基本立体を選ぶ")};
  platform::Menu BG_White{&KIRIKAE, QStringLiteral("背景色を変える")};
  platform::Menu kirikaeSep1{&KIRIKAE, QStringLiteral("-")};
  platform::Menu SUIHEI{&KIRIKAE, QStringLiteral("バランステスト")};
  platform::Menu WAKU{&KIRIKAE, QStringLiteral("ワク線の表示")};
  platform::Menu XYZdraw{&KIRIKAE, QStringLiteral("座標(簡易表示)")};
  platform::Menu CT{&KIRIKAE, QStringLiteral("CT(断面表示)")};
  platform::Menu kirikaeSep2{&KIRIKAE, QStringLiteral("-")};
  platform::Menu M_TENKAI{&KIRIKAE, QStringLiteral("展開図を見る(&T)")};
  platform::Menu prepre{&KIRIKAE, QStringLiteral("簡易プレビュー")};
  platform::Menu menu1{this, QStringLiteral("印刷オマケ(&P)")};
  platform::Menu hardcopy{&menu1, QStringLiteral("画面を印刷する(&C)")};
  platform::Menu EYE_PRINT{&menu1, QStringLiteral("目玉を印刷する(&M)")};
  platform::Menu join_pr{&menu1, QStringLiteral("ジョイントを印刷する")};
  platform::Menu menu1Sep{&menu1, QStringLiteral("-")};
  platform::Menu PR_MENU{&menu1, QStringLiteral("印刷のメニュー(&S)")};
  platform::Menu GS{this, QStringLiteral("その他(&Q)")};
  platform::Menu GSAVE{&GS, QStringLiteral("画面をファイルに保存(&F)")};
  platform::Menu PIC_CLIP_COPY{&GS, QStringLiteral("クリップボードへコピー(&C)")};
  platform::Menu gsSep{&GS, QStringLiteral("-")};
  platform::Menu TEN_BMPON{&GS, QStringLiteral("色々な設定(&E)")};
  platform::Menu animetion{this, QStringLiteral("アニメーション(&A)")};
  platform::Menu anime_play{&animetion, QStringLiteral("見る(&P)")};
  platform::Menu anime_make{&animetion, QStringLiteral("作る<β版>(&M)")};
  platform::Menu AVI_MAKE{&animetion, QStringLiteral("動画ファイル(AVI)を保存する(&S)")};

  Model();
  ~Model() override;

  // The view picture as the face engine draws on it.
  SurfaceTarget &View() { return view_; }

  // Disables the window and its angle buttons for the length of a drawing with patterns.
  void SetLocked(bool on);
  bool AngleButtonsEnabled() const { return !locked_; }

  void Form_Load() override;
  void Form_Unload(int &cancel) override;
  // The size rule: height = width + 300 twips with the width held between 7000 and 10100,
  // the view filling the window less its margin, then the view redrawn.
  void Form_Resize() override;
  void Form_Activate() override;
  void Form_Paint() override;
  void Form_DblClick() override;
  void Form_MouseDown(int button, int shift, float x, float y) override;

  void a_up_Click();
  void a_down_Click();
  void a_left_Click();
  void a_right_Click();
  void Command7_Click();
  void Command8_Click();
  void Command9_Click();
  void Command10_Click();
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();
  void Vbar_Change();
  void Check1_Click();
  void Command11_Click();
  void Command6_Click();
  void Command5_Click();
  void Command1_Click();
  void animebtn_Click();
  void KIRIKAE_Click();
  void BASE_OBJ_Click();
  void BG_White_Click();
  void SUIHEI_Click();
  void WAKU_Click();
  void XYZdraw_Click();
  void CT_Click();
  void M_TENKAI_Click();
  void prepre_Click();
  void menu1_Click();
  void GS_Click();
  void TEN_BMPON_Click();
  void anime_play_Click();
  void anime_make_Click();
  // Printing the view, the eyes sheet, the joint picture and the print menu entry.
  void hardcopy_Click();
  void EYE_PRINT_Click();
  void join_pr_Click();
  void PR_MENU_Click();
  // Saving and copying the view, and the turning-model animation.
  void GSAVE_Click();
  void PIC_CLIP_COPY_Click();
  void Command13_Click();
  // The pattern commands.
  void M_BTN5_Click();
  void Command12_Click();
  void tex_Click(int index);
  // The view's mouse, keys and drops.
  void medit_MouseDown(int button, int shift, float x, float y);
  void medit_MouseMove(int button, int shift, float x, float y);
  void medit_MouseUp(int button, int shift, float x, float y);
  void medit_Click();
  void medit_DblClick();
  void medit_KeyDown(int &keyCode, int shift);
  void medit_OLEDragDrop(const QStringList &files, int button, int shift, float x, float y);

private:
  SurfaceTarget view_{medit};
  bool locked_ = false;
  bool columnDrawn_ = false; // the column picture is drawn when first painted
  bool resizing_ = false;
  int rememberedW_ = 0, rememberedH_ = 0; // the size the window last gave itself
};

// The model window, loaded on first use.
Model &TheModel();
// The loaded model window, or null while it is not loaded.
Model *LoadedModelWindow();
// Unloads the window (as its close box does); the next use loads it fresh.
void UnloadModelWindow();

// The window's first size in twips: its design client area of 8235 twips across within its
// borders, and the height the size rule gives that width.
inline constexpr int kModelFirstWidth = 8355;
inline constexpr int kModelFirstHeight = kModelFirstWidth + 300;

// The window as the other windows reach it; none of these loads it except the two that show it.
bool ModelWindowShown(); // loaded and visible
void ShowModelWindow();  // modeless, loaded on first use
// Shows the window with the model drawn in it, for callers that drew before showing: a drawing
// skips a hidden window, which still holds the picture it had when it was hidden (the earlier
// model, after a new one was started). A window loaded afresh is drawn by its first resize.
void ShowModelWindowDrawn();
void HideModelWindow();
void FocusModelWindow();    // when it is shown
void RefreshModelPicture(); // repaints the view picture
// Fill style and fore colour, and the background colour, of the view picture.
void SetModelViewPicturePen(int fillStyle, int32_t colour);
void SetModelViewBackColour(int32_t colour);

// The model window's size rule: the size (w, h) in twips the window takes when asked for
// (width, height), having last given itself (rememberedW, rememberedH).
struct ModelWindowSize {
  int w, h;
};
ModelWindowSize ModelSizeRule(int width, int height, int rememberedW, int rememberedH);

// Elevation after a step: held in 0..90 and 270..359, wrapping through 0.
int16_t StepElevation(int elevation, int step);
// An angle wrapped into 0..359.
int16_t WrapAngle(int angle);
