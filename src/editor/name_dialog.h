// The name dialog: names a newly built solid (registers it, tries its net, places it in the
// model) or renames the selected one.
#pragma once

#include <QString>
#include <cstdint>

#include "platform/forms.h"

// Where a solid goes when it becomes a part of the model.

// Puts the solid selected in the solid list into the model as a part (or selects its part).
// fromEnter: the form used by Enter in the name dialog and by the copy command (a new part at
// a y that steps down by part number, the model window shown); otherwise the form of the name
// dialog's button (a new part at (160, 160, 0)).
void PlaceSelectedSolid(bool fromEnter);

// y of a new part placed by part number: 160 - 12 * part, kept inside the part table's range
// (+-790) and so that the solid's own corners stay inside the model frame (+-760).
int16_t SteppedPartY(int slot, int part);

class MOJIIN : public platform::Form {
public:
  MOJIIN();

  platform::TextBox Text1{this};
  platform::CommandButton Command1{this};
  platform::Label Label1{this};

  // Validates the name and renames or registers: -1 when the name was refused (the dialog
  // stays open), else 0.
  int16_t NamePro();

  void Command1_Click();
  void Text1_KeyPress(int &keyAscii);

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Deactivate() override;
  void Form_QueryUnload(int &cancel, int unloadMode) override;
};

MOJIIN &TheMOJIIN();
// The openers' size and place: 2740 x 1280 twips at the main window's left edge, just above its
// bottom edge.
void PlaceNameDialog(MOJIIN &d);

// Opens the name dialog for the prism waiting in the work slot (and again on a canvas click
// while it waits).
void ShowNameDialogForNewSolid();
void ReopenNameDialog();

// The trial net of solid CurrentSolid: 0 when some side face as the root gives a net without
// overlap, -1 when none does.
int16_t TestSolidUnfold();

// Whether a text may be stored as a solid's name (first 10 characters): not empty, no
// half-width blank, no control character, every character representable in code page 932.
bool IsStorableSolidName(const QString &name);
// The first `count` characters of a text (characters, not UTF-16 units).
QString FirstCharacters(const QString &text, int count);
