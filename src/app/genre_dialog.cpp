#include "app/genre_dialog.h"

#include "app/model_file.h"
#include "editor/form1.h"
#include "platform/forms.h"

Genre::Genre() {
  SetCaption(QStringLiteral("ジャンル"));
  Move(0, 0, 4800, 2400);
  Label1.Move(240, 180, 4200, 600);
  Label1.SetCaption(QStringLiteral("保存する作品のジャンルを選んで[OK]をクリックしてください"));
  Combo1.Move(240, 900, 2700, 330);
  Combo1.SetStyle(0);
  Combo1.SetLabelledBy(&Label1);
  Command1.Move(3240, 900, 1200, 375);
  Command1.SetCaption(QStringLiteral("OK"));
  Command1.Click = [this] { Command1_Click(); };
  // Escape is the window's own key, wherever the focus is.
  SetKeyPreview(true);
}

void Genre::Form_Load() {
  Combo1.Clear();
  for (const GenreItem &g : kGenres) {
    Combo1.AddItem(QString::fromUtf16(g.text));
    Combo1.SetItemData(Combo1.NewIndex(), g.code);
  }
  Combo1.SetText(QStringLiteral("ジャンルの選択"));
}

// Escape stops the save without a word, as the close box does: the dialog goes with the choice.
void Genre::Form_KeyPress(int &keyAscii) {
  if (keyAscii != platform::kKeyEscape)
    return;
  keyAscii = 0;
  Unload();
}

void Genre::Command1_Click() {
  if (Combo1.ListIndex() >= 0)
    ModelGenre = static_cast<int16_t>(Combo1.ItemData(Combo1.ListIndex()));
  platform::DoEvents();
  Hide();
  platform::DoEvents();
}

Genre &TheGenre() { return platform::The<Genre>(); }

int ChooseGenre() {
  ModelGenre = -1;
  Genre &dialog = TheGenre();
  dialog.CentreOver(TheForm1());
  dialog.Show(1);
  return ModelGenre;
}
