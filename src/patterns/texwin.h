// The pattern menu: ten thumbnails of the pattern list a page, from which the pattern of the face
// selected on the main window's canvas is chosen (or, modal, a pattern is picked for the model
// window's restyling); pictures are added from files or the clipboard, entries renamed and
// deleted, patterns removed and one pattern put on all faces.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/forms.h"
#include "platform/picture_box.h"

class TexWin : public platform::Form {
public:
  TexWin();

  platform::Label frameMark{this}; // the selection frame around the chosen thumbnail
  platform::ControlArray<platform::PictureBox> tex{this, 10};
  platform::ScrollBar bar1{this, false};
  platform::TextBox page{this};
  platform::TextBox info{this};
  platform::CommandButton Command1{this}, Command7{this}, Command2{this};
  platform::CommandButton Command3{this}, Command4{this}, Command5{this}, Command6{this};
  platform::Menu texwin_pop{this, QStringLiteral("ポップアップ")};
  platform::Menu clip_past{&texwin_pop, QStringLiteral("メニューへ貼り付け(&P)")};
  platform::Menu clip_copy{&texwin_pop, QStringLiteral("面の形をコピー")};
  // The thumbnails from the keyboard: every box takes the arrow keys' mark, an empty one too.
  std::unique_ptr<platform::PictureGroup> texKeys;

  // Adds a picture to the framed slot: mode 0 from a picture file, 1 from the clipboard.
  void clipbord_p(int16_t mode);
  // Frames the selected thumbnail.
  void selebox();
  // Puts the page's thumbnails and the name box up to date with what ShowPatternPage left.
  void ShowThumbnails();
  // Tells a screen reader the name of the pattern a thumbnail click chose.
  void TellChosenPattern(const QString &name);

  void tex_Click(int index);
  void bar1_Change();
  void info_GotFocus();
  void info_KeyPress(int &keyAscii);
  void Command1_Click();
  void Command7_Click();
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();
  void Command5_Click();
  void Command6_Click();
  void clip_past_Click();
  void clip_copy_Click();

  void Form_Load() override;
  void Form_Activate() override;
  void Form_QueryUnload(int &cancel, int unloadMode) override;
  void Form_MouseDown(int button, int shift, float x, float y) override;
  Form *KeyPartner() override; // the pattern position window
};

inline TexWin &TheTexWin() { return platform::The<TexWin>(); }

// Pattern menu state read by the model window's restyling.
extern int16_t PatternPickMode;  // 1 while a pick waits; then the number, 0 none, -1 cancelled
extern int16_t ThumbnailClicked; // 1 after a thumbnail click; 0 after activation and Cancel
// 1 after a selection frame was drawn (0 at every activation).
extern int16_t SlotChosen;
