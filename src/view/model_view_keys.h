// The model view by keyboard: keys that step through the faces a click in the view can hit and
// through the parts, picking or selecting each as a click on it does; Enter and the context-menu
// key as the left and right click there; and what the view tells a listener.
#pragma once

#include <QPoint>
#include <QString>
#include <optional>

class Model;

// A point of the view picture, as last drawn, where a click picks the face `code` (solid slot *
// 256 + face number): PickModelFace gives `code` there. None when no click in the picture can
// hit the face. Points deep inside the face come first, so the point does not sit on an edge.
std::optional<QPoint> PointOfFace(int code);

// The face the keys are on: while the join waits for its partner, the face stepped to since
// (when there is one); otherwise the face picked last (-1 none).
int KeyFace();

// A key of the focused view that is not one of its turning keys: Page Down and Page Up step to
// the next and the previous face, Ctrl with them to the next and the previous part; Enter and
// Space click the face the keys are on; the context-menu key and Shift+F10 right-click it.
// False for any other key.
bool ModelViewKey(Model &m, int keyCode, int shift);

// What a listener hears of a face: its solid's name, its number and its colour or pattern.
QString FaceHeard(int code);
// The view's angles as a listener hears them.
QString ViewAnglesHeard();
// The view's accessible description: the selected part with its picked face, the face the keys
// are on while the join waits, and the view's angles.
QString ModelViewDescription();
// Brings the view's description up to date (after every drawing).
void DescribeModelView();
// What is to be heard after a key of the view did something: the description is brought up to
// date, and `heard`, what the listener is to be told at once, is kept in ModelViewHeard, the one
// place an announcement to the screen reader takes it from.
void TellModelView(const QString &heard);
extern QString ModelViewHeard;
