// The main window: the drawing canvas, the solid list, the guide line, the command buttons
// and the menu bar.
#pragma once

#include <cstdint>

#include "platform/forms.h"
#include "platform/picture_box.h"
#include "view/surface_target.h"

void LinkEditorToModelView(SurfaceTarget &canvas);

class Form1 : public platform::Form {
public:
  Form1();

  // Window size in twips; any other size snaps back.
  static constexpr int kWidth = 6200;
  static constexpr int kHeight = 7720;

  // Preview turning and angles.
  platform::CommandButton OBJHIDARI{this}, OBJUE{this}, PBJMIGI{this}, OBJSITA{this};
  platform::CommandButton Command3{this};
  // Model library, print menu, model save.
  platform::CommandButton me1{this}, me3{this}, Command15{this};
  // New shape and the ready-made shapes.
  platform::CommandButton Command1{this};
  platform::CommandButton Command6{this}, Command9{this}, Command14{this};
  platform::CommandButton Command16{this}, Command17{this};
  // Shape dialogs, fine deformation, painting.
  platform::CommandButton Command2{this}, Command4{this}, Command5{this}, Command7{this};
  platform::CommandButton Command8{this};
  // Display modes and undo.
  platform::CommandButton Command11{this}, Command12{this}, Command13{this}, Command10{this};
  platform::PictureBox Picture4{this};
  platform::Label Label1{this};
  platform::PictureBox logo{this};
  platform::ListBox olist{this}; // mirrors the store's SolidList()

  // Menu bar.
  platform::Menu file{this, QStringLiteral("ファイル(&F)")};
  platform::Menu model_save{&file, QStringLiteral("モデルの保存(&S)"), QStringLiteral("Ctrl+S")};
  platform::Menu fileSep1{&file, QStringLiteral("-")};
  platform::Menu model_load{&file, QStringLiteral("開く（モデル）(&O)"), QStringLiteral("Ctrl+O")};
  platform::Menu fileSep2{&file, QStringLiteral("-")};
  platform::Menu sonohoka{&file, QStringLiteral("その他")};
  platform::Menu TEX_SYSLOAD{&sonohoka, QStringLiteral("システムの模様にリセット")};
  platform::Menu otherSep1{&sonohoka, QStringLiteral("-")};
  platform::Menu TEX_LOAD{&sonohoka, QStringLiteral("模様リストを開く")};
  platform::Menu TEX_SAVE{&sonohoka, QStringLiteral("模様リストの保存")};
  platform::Menu otherSep2{&sonohoka, QStringLiteral("-")};
  platform::Menu obj_load{&sonohoka, QStringLiteral("立体を読み込む")};
  platform::Menu obj_save{&sonohoka, QStringLiteral("立体の保存")};
  platform::Menu import{&sonohoka, QStringLiteral("モデルのインポート(tmo形式)")};
  platform::Menu otherSep3{&sonohoka, QStringLiteral("-")};
  platform::Menu DXF_SAVE{&sonohoka, QStringLiteral("展開図のエクスポート(2D DXF形式)")};
  platform::Menu model_dxfout{&sonohoka, QStringLiteral("モデルのエクスポート(3D DXF形式)")};
  platform::Menu fileSep3{&file, QStringLiteral("-")};
  platform::Menu DATA_CLR2{&file, QStringLiteral("新規モデル作成"), QStringLiteral("Ctrl+N")};
  platform::Menu programend{&file, QStringLiteral("ソフトの終了(&X)")};

  platform::Menu edit{this, QStringLiteral("編集(&E)")};
  platform::Menu go_undo{&edit, QStringLiteral("取り消し(&U)"), QStringLiteral("Ctrl+Z")};
  platform::Menu editSep1{&edit, QStringLiteral("-")};
  platform::Menu obj_copy{&edit, QStringLiteral("コピー(&C)"), QStringLiteral("Ctrl+C")};
  platform::Menu obj_rename{&edit, QStringLiteral("名前を変える"), QStringLiteral("Ctrl+R")};
  platform::Menu editSep2{&edit, QStringLiteral("-")};
  platform::Menu obj_kill{&edit, QStringLiteral("消す(&D)"), QStringLiteral("Del")};
  platform::Menu editSep3{&edit, QStringLiteral("-")};
  platform::Menu DATA_CLR{&edit, QStringLiteral("全部消す(&N)")};

  platform::Menu makemode{this, QStringLiteral("作画(&M)")};
  platform::Menu obj_ten{&makemode, QStringLiteral("展開図を見る(&D)"), QStringLiteral("F2")};
  platform::Menu mwin{&makemode, QStringLiteral("モデルを見る(&M)"), QStringLiteral("Ctrl+M")};
  platform::Menu makeSep1{&makemode, QStringLiteral("-")};
  platform::Menu mmodechange{&makemode, QStringLiteral("細かく動かす"), QStringLiteral("Ctrl+Q")};
  platform::Menu BG_White{&makemode, QStringLiteral("背景の色を変える"), QStringLiteral("Ctrl+B")};
  platform::Menu makeSep2{&makemode, QStringLiteral("-")};
  platform::Menu COLOR_SET{&makemode, QStringLiteral("色を変える(&C)")};
  platform::Menu mo_menu2022{&makemode, QStringLiteral("模様をつける(&T)"),
                             QStringLiteral("Ctrl+T")};

  platform::Menu help{this, QStringLiteral("ヘルプ/動画を見る(&H)")};
  platform::Menu ModelInfo{&help, QStringLiteral("モデルの情報(&M)")};
  platform::Menu helpSep1{&help, QStringLiteral("-")};
  platform::Menu version{&help, QStringLiteral("バージョンと公式サイト(&A)")};
  platform::Menu helpSep2{&help, QStringLiteral("-")};
  platform::Menu help1{&help, QStringLiteral("説明動画(ネット接続が必要)")};
  platform::Menu help2{&help, QStringLiteral("工作動画(ネット接続が必要)")};
  platform::Menu help3{&help, QStringLiteral("ご利用動画(ネット接続が必要)")};

  // Lets the face renderer paint the preview on the canvas and the editor reach the model view.
  void ConnectViews() { LinkEditorToModelView(canvasTarget_); }

  void Command1_Click();
  // The file commands: saving and opening models, solids, import, undo, the library, drops.
  void ConnectFileCommands();
  // The menu commands: clearing the model, printing, DXF, help, the About window, patterns.
  void ConnectMenuCommands();
  void Form_Load() override;
  void Form_Resize() override;
  void Form_Click() override;
  void Form_KeyDown(int &keyCode, int shift) override;
  void Form_Activate() override;
  void Form_Paint() override;
  void Form_Unload(int &cancel) override;
  ~Form1() override;

private:
  int lastCanvasButton_ = 0;
  SurfaceTarget canvasTarget_{Picture4}; // the canvas as the face renderer draws on it
};

Form1 &TheForm1();

// One flag per tool window that minimising the main window hid (numbered by ToolWindowFlag in
// editor/tool_windows.h); cleared at each minimise and used once by the restore that follows.
extern uint8_t MinimisedToolWindows[20];

// Connects the editor with the model view and the face renderer (the renderer paints the preview
// on `canvas`), and takes the canvas back.
void LinkEditorToModelView(SurfaceTarget &canvas);
void UnlinkEditorFromModelView(SurfaceTarget &canvas);
