// The print-size dialog: the print scale of the nets as a percentage. Its OK runs the net print
// job (one net per page, or the paper-saving job), unless a caller only wants the scale.
#pragma once

#include <cstdint>

#include "platform/forms.h"
#include "platform/picture_box.h"

// 1 from a caller that only wants a scale; OK makes it 0, Cancel (or the close box) 99. When it
// is 0 at OK, OK runs the net print job.
extern uint8_t PrSizeResult;
extern uint8_t PrintSizeCancelled; // 1 when the dialog was cancelled
extern int16_t SavedNetViewWidth;  // the net window's width before printing widened it
extern int16_t PrintRunPagesSent;  // pages the last print run printed or saved

class Pr_Size : public platform::Form {
public:
  Pr_Size();

  platform::ScrollBar Pbar{this};
  platform::TextBox Text1{this};
  platform::PictureBox Picture1{this};
  platform::Label Label1{this}, Label2{this}, Label3{this};
  platform::CommandButton Command1{this}, Command2{this};

  void Form_Load() override;
  void Form_Activate() override;
  void Form_QueryUnload(int &cancel, int unloadMode) override;
  void Pbar_Change();
  void Text1_GotFocus();
  void Text1_KeyPress(int &keyAscii);
  void Command1_Click();
  void Command2_Click();

  // Takes the box's text as the scale, as Enter does: the bar moves to it and the box shows it.
  void ApplyTypedScale();
  // Draws the paper outline for the value v of the maximum m.
  void Paper_size(int v, int m);
};

Pr_Size &ThePr_Size();

// The scale typed into the text box, for the bar's range: texts of more than four characters are
// 100; full-width characters count as half-width; the number the text starts with (fractions
// and exponents read), below 50 taken as 100, then held inside min..max.
int TypedPrintScale(const QString &text, int min, int max);

// Sets the dialog's bar and text for the common scale of the nets: from half of it up to the
// largest even percentage not above it.
void PresetPrintSize();
