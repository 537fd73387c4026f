// The picture box, a control that shows a drawing surface, and the groups of picture boxes that
// the keyboard reaches as one stop.
#pragma once

#include <QStringList>
#include <functional>
#include <vector>

#include "platform/forms.h"
#include "platform/picture.h"

namespace platform {

// A picture box: a control whose persistent image is shown by its widget. Its size in twips
// sets the image size: the inside is Width/15 less 2 pixels of border on each side when
// BorderStyle is 1 (the default), Width/15 with BorderStyle 0.
class PictureGroup;

class PictureBox : public Control, public Surface {
public:
  explicit PictureBox(Form *owner = nullptr);

  int BackColor() const { return SurfaceBackColor(); }
  // Sets the back colour and clears the picture to it, as the toolkit does.
  void SetBackColor(int colour);
  int ForeColor() const { return DrawForeColor(); }
  void SetForeColor(int colour) { SetDrawForeColor(colour); }
  int BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(int style);
  bool AutoRedraw() const { return autoRedraw_; }
  void SetAutoRedraw(bool on) { autoRedraw_ = on; }
  // The drawn picture as a picture (the toolkit's Image property).
  QImage ImageCopy() const { return image_.copy(); }
  // Repaints the widget now (the image itself never changes by repainting).
  void Refresh();
  void Changed() override;

  // Mouse events: button mask, shift mask, x and y in pixels.
  std::function<void(int button, int shift, float x, float y)> MouseDown;
  std::function<void(int button, int shift, float x, float y)> MouseMove;
  std::function<void(int button, int shift, float x, float y)> MouseUp;
  std::function<void()> Click;
  std::function<void()> DblClick;
  // Runs when the widget paints and AutoRedraw is off (draw into the image there).
  std::function<void()> Paint;
  // Files dropped on the picture from the desktop (OLEDropMode on): the paths, button, shift, x, y.
  std::function<void(const QStringList &files, int button, int shift, float x, float y)>
      OLEDragDrop;
  bool OLEDropEnabled() const { return oleDrop_; }
  void SetOLEDropEnabled(bool on);
  // A picture with TabStop on takes the keyboard focus by Tab or a click, so its key events run,
  // and shows the focus with the style's frame while it has it.
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool on);
  // Whether a click gives a Tab stop the focus too (on by default); off, only the keyboard brings
  // the focus to it, and a click leaves the focus where it was.
  void SetClickTakesFocus(bool on);
  // A keyboard cursor shown over the picture while the box has the focus, never drawn into the
  // picture itself: a square ring around the pixel (x, y) in `colour`, edged in `edge` so that
  // it stands out on any background. x or y below 0 shows none.
  void SetKeyCursor(int x, int y, int colour, int edge);
  int KeyCursorX() const { return cursorX_; }
  int KeyCursorY() const { return cursorY_; }
  // The group the box belongs to (null: none) and its index there.
  PictureGroup *Group() const { return group_; }
  int GroupIndex() const { return groupIndex_; }

  // Delivers mouse events as the user's mouse would (also used by the input layer's
  // synthesised clicks). kind: 0 down, 1 move, 2 up; an up after a down runs Click. When the
  // down's handler opened a message box, dialog or modal window, the release that follows is
  // dropped (no MouseUp, no Click).
  void DeliverMouse(int kind, int button, int shift, float x, float y);
  void DeliverDrop(const QStringList &files, int button, int shift, float x, float y);

protected:
  QWidget *MakeWidget(QWidget *parent) override;
  void ApplyColours() override {}
  void Sync() override;
  void Moved() override;
  void OnResize();

private:
  friend class PictureWidget;
  friend class PictureGroup;
  Qt::FocusPolicy FocusPolicy() const;
  void ApplyFocusPolicy();
  int BorderPixels() const { return borderStyle_ ? 2 : 0; }
  PictureGroup *group_ = nullptr;
  int groupIndex_ = 0;
  bool groupStop_ = false; // the group's one stop of the Tab order
  int borderStyle_ = 1;
  bool autoRedraw_ = true, oleDrop_ = false, pressed_ = false, tabStop_ = false;
  bool clickFocus_ = true;
  bool dropRelease_ = false;
  int lastW_ = -1, lastH_ = -1;
  int cursorX_ = -1, cursorY_ = -1, cursorColour_ = 0, cursorEdge_ = 0;
};

// Picture boxes that the keyboard reaches as one stop of the Tab order (a page of thumbnails):
// the arrow keys move a focus mark of its own among the boxes that `takes` allows, in reading
// order (Left and Right to the one before and after, Up and Down to the nearest in the row above
// and below), and Enter or Space runs the marked box's Click, as a click on it does. Moving the
// mark changes nothing else; a group where no box takes it is passed by Tab.
class PictureGroup {
public:
  PictureGroup(std::vector<PictureBox *> boxes, std::function<bool(int)> takes);
  ~PictureGroup();
  PictureGroup(const PictureGroup &) = delete;
  PictureGroup &operator=(const PictureGroup &) = delete;
  // The box that has the mark, or last had it (the one Tab comes back to).
  int Marked() const { return marked_; }
  int Count() const { return static_cast<int>(boxes_.size()); }
  PictureBox &Box(int index) const { return *boxes_.at(static_cast<size_t>(index)); }
  // Whether the box takes the mark (and Enter or Space clicks it).
  bool Takes(int index) const { return takes_(index); }
  // What a screen reader calls the group, a list whose items are its boxes (each named by its
  // own AccessibleName, the box with the mark its focused item).
  QString AccessibleName() const { return accessibleName_; }
  void SetAccessibleName(const QString &name) { accessibleName_ = name; }

private:
  friend class PictureWidget;
  // The box that takes the focus when it comes to `index` (-1: none takes it).
  int FocusArrives(int index) const;
  void Key(int index, int &keyCode);
  void Mark(int index);
  std::vector<PictureBox *> boxes_;
  std::function<bool(int)> takes_;
  int marked_ = 0;
  QString accessibleName_;
};

} // namespace platform
