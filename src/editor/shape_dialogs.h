// What the thickness, size and twist dialogs share: the opening steps, the text entry, the
// remembered window positions, the focus hand-back, and the solid list's re-seeding.
#pragma once

#include <QPoint>
#include <optional>

#include "platform/forms.h"

// The dialog window that gets the focus back at the end of a change.
extern platform::Form *FocusReturnControl;
// Gives FocusReturnControl the focus when it is visible.
void RestoreFocus();

// The opening steps every shape dialog takes: nothing while the canvas is busy; the pattern
// windows hidden, fine deformation ended; then, with the editor idle, the undo snapshot. A dialog
// that counts as open (`open`) is only shown again. Returns the selected solid's slot to seed
// the dialog with, or 0 when there is nothing to seed (no solid selected: message 7).
int BeginShapeDialog(platform::Form &dialog, bool open);

// The typed value of a dialog's text box after Enter: more than 4 characters count as "0",
// full-width characters become half-width ones (the box shows the result), and the leading
// number, rounded, is clamped into lo..hi.
int DialogTextValue(platform::TextBox &box, int lo, int hi);
// Enter in a dialog's text box: the typed value goes into the bar, whose change handling applies
// and tests it; then a screen reader is told the value the box shows now, named by the label, after
// the guide text the change left standing (the model out of the frame). The box keeps the focus
// and its text changes under it, which a screen reader does not read out by itself.
void EnterDialogValue(platform::TextBox &box, platform::ScrollBar &bar,
                      const platform::Label &label, int lo, int hi);

// A dialog window's place, remembered when its close box unloads it; the next load puts it
// there at its fixed size (before any close, where start-up placed it).
struct RememberedPlace {
  std::optional<QPoint> topLeft;
  void Remember(const platform::Form &f) { topLeft = QPoint(f.Left(), f.Top()); }
  void Apply(platform::Form &f, int width, int height) const {
    f.Move(topLeft ? topLeft->x() : f.Left(), topLeft ? topLeft->y() : f.Top(), width, height);
  }
};

// Sets a scroll bar from the program while its change handling only shows the new value: the
// value has been tested already.
class QuietBar {
public:
  explicit QuietBar(bool &flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~QuietBar() { flag_ = was_; }
  QuietBar(const QuietBar &) = delete;
  QuietBar &operator=(const QuietBar &) = delete;

private:
  bool &flag_;
  bool was_;
};

// The controls every shape dialog has: a scroll bar over lo..hi with its arrow and page steps,
// and the OK and Cancel buttons side by side from (left, top).
void SetUpDialogBar(platform::ScrollBar &bar, int lo, int hi, int pageStep);
void SetUpOkCancel(platform::CommandButton &ok, platform::CommandButton &cancel, int left, int top);
// Names a dialog's value for a screen reader by the label beside it: the bar by the label, the
// text box by the label and the way a keyboard gives the value there, typed and then Enter (a key
// on the bar closes the angle dialog).
void NameDialogField(platform::TextBox &box, platform::ScrollBar &bar, platform::Label &label);
// The end of OK and Cancel: the guide line cleared, the canvas redrawn, the main window focused.
void FinishShapeDialog();

// The window of a shape dialog: what OK, Cancel, the Enter, Y and N keys on a bar and the close
// box do, and the fixed size at the remembered place. Each dialog says how it keeps and restores
// its values, how it clears its open mark, and what its bars make of other keys.
class ShapeDialog : public platform::Form {
public:
  // What a key on a bar other than Enter, Y and N does.
  enum class OtherBarKey {
    Nothing,      // the key is ignored
    RedrawCanvas, // the canvas is redrawn, the dialog stays open
    Close,        // the dialog closes with the values the solid has now
  };
  struct Traits {
    int width;
    int height;
    // Where the close box left the window; it outlives the window, which the close box unloads.
    RememberedPlace *place;
    // The twist dialog's close box clears the guide line too; the others leave it.
    bool closeBoxClearsGuide;
    OtherBarKey otherBarKey;
  };

  void Form_Load() override;
  void Form_Activate() override;
  void Form_QueryUnload(int &cancel, int unloadMode) override;

protected:
  explicit ShapeDialog(const Traits &traits) : traits_(traits) {}

  // OK keeps the values (the dialog's own steps to keep them) and Cancel restores those from the
  // opening; both close the dialog and give the main window the focus.
  void Ok();
  void Cancel();
  // A key on a bar: Enter and Y keep, N restores; then the dialog closes and the canvas is
  // redrawn. Other keys do what the dialog's traits say.
  void BarKey(int keyCode);

  // Keeps the values the dialog shows (OK, Enter, Y); nothing for a dialog whose values are in
  // the solid already.
  virtual void KeepValues() {}
  // Writes back the values from the opening (Cancel, N, the close box).
  virtual void RestoreValues() = 0;
  // The dialog no longer counts as open.
  virtual void ClearOpenMark() = 0;

  // Set while the program puts a tested value into a bar, whose change handling then only shows it.
  bool quietBar_ = false;

private:
  enum class Ending { Keep, Restore, AsItIs };
  void Close(Ending ending);
  Traits traits_;
};

// The open shape dialogs follow the solid list to the newly selected solid `slot`.
void ReseedShapeDialogs(int slot);
