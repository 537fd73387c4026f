#!/usr/bin/python3
"""The program's windows as a screen reader reads them from the accessibility bus.

    accessibility.py test <program's process id>

reads the main window's buttons by their names, finds every focusable control of it named, Tabs
to the canvas and hears its cursor described, opens the model library with the mouse, walks
its thumbnails with the arrow keys and hears each move of the mark name the model it lands on,
takes the marked model with Enter, opens the print menu and reads its buttons. Every wait is a
bounded poll; every difference is reported, and the result is 1 when there was any.
"""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

MAIN_TITLE = "KIREVO Professional"
LIBRARY_TITLE = "Model View"
PRINT_MENU_TITLE = "印刷"

# The main window's buttons by the captions of its layout; the four angle arrows share one
# caption and are told apart by the way each points.
MAIN_BUTTONS = [
    "アングル変更(左)",
    "アングル変更(上)",
    "アングル変更(右)",
    "アングル変更(下)",
    "アングル真横",
    "モデル一覧を表示(選んでみよう)",
    "図面作成(図面を印刷しよう)",
    "モデルの保存",
    "新規作成(何か作ろう)",
    "Dravex 円を描く",
    "Dravex 小さい円",
    "Dravex 四角",
    "Dravex 軸受けを描く",
    "Dravex 小さい軸受け",
    "厚さ(奥行き)変更",
    "大きさ変更",
    "角度(ひねり)",
    "細かく変形",
    "絵を描く(らくがきしよう)",
    "線で表示",
    "面で表示(推奨)",
    "もようを描く(確認用)",
    "１つ操作を戻す",
]

SOLID_LIST = "立体の一覧"
CANVAS = "形を描くキャンバス"

PRINT_MENU_BUTTONS = ["１つずつ見る", "全部印刷", "プリンタの設定"]

# The models of the supplied library: the thumbnail's stem (name, "+", genre code) and the
# genre's name.
GENRES = {"1": "恐竜", "2": "乗り物", "3": "動物", "4": "人", "5": "ファンタジー",
          "6": "メカ・ロボット", "7": "その他", "8": "建物"}
LIBRARY_MODELS = {"car": "2", "dog": "3", "house": "8", "robot": "6", "tower": "8"}

# Where the mouse clicks the main window's buttons, from the window's top-left corner.
LIBRARY_BUTTON_AT = (47, 108)
PRINT_BUTTON_AT = (31, 144)

WAIT_S = 60

failures = []


def fail(text):
    print("FAIL: " + text, file=sys.stderr, flush=True)
    failures.append(text)


def pump(seconds=0.0):
    """Lets the bus's messages (the events among them) through for about `seconds`."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if time.monotonic() >= end:
            return
        time.sleep(0.02)


def wait_until(check, seconds=WAIT_S):
    """check() every 0.1 s until it gives a true value, which is returned; None on time-out."""
    end = time.monotonic() + seconds
    while True:
        pump()
        try:
            value = check()
        except GLib.GError:
            value = None
        if value:
            return value
        if time.monotonic() >= end:
            return None
        time.sleep(0.1)


# ---- the tree

def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except GLib.GError:
            continue
    return None


def showing(acc):
    try:
        return acc.getState().contains(pyatspi.STATE_SHOWING)
    except GLib.GError:
        return False


def window(pid, title):
    """The program's top-level window named `title` that is on screen."""
    app = application(pid)
    if app is None:
        return None
    for i in range(app.childCount):
        w = app.getChildAtIndex(i)
        if w is not None and w.name == title and showing(w):
            return w
    return None


def descendants(acc, limit=2000):
    """The accessible objects below `acc`, in the tree's order (at most `limit`)."""
    found = []
    stack = [acc]
    while stack and len(found) < limit:
        node = stack.pop()
        try:
            children = [node.getChildAtIndex(i) for i in range(node.childCount)]
        except GLib.GError:
            continue
        children = [c for c in children if c is not None]
        found.extend(children)
        stack.extend(reversed(children))
    return found


def describe(acc):
    try:
        return "%s %r" % (acc.getRoleName(), acc.name)
    except GLib.GError:
        return "(gone)"


def buttons(win):
    return [a for a in descendants(win)
            if a.getRole() == pyatspi.ROLE_PUSH_BUTTON and showing(a)]


# ---- the keyboard and the mouse

def xdotool(*args):
    subprocess.run(["timeout", "20", "xdotool", *args], check=False,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def window_place(title):
    """(id, x, y) of the window titled exactly `title` as the window manager has it."""
    out = subprocess.run(["wmctrl", "-lG"], capture_output=True, text=True).stdout
    for line in out.splitlines():
        parts = line.split(None, 7)
        if len(parts) == 8 and parts[7] == title:
            return parts[0], int(parts[2]), int(parts[3])
    return None


def activate(title):
    place = window_place(title)
    if place is None:
        return False
    xdotool("windowactivate", "--sync", place[0])
    return True


def click_in(title, x, y):
    place = window_place(title)
    if place is None:
        fail("no window %s to click in" % title)
        return
    xdotool("mousemove", str(place[1] + x), str(place[2] + y), "click", "1")


def press(title, key):
    activate(title)
    xdotool("key", "--clearmodifiers", key)


# ---- the events a screen reader hears

class Listener:
    """Keeps the focus events (and the lists' focused-child changes) as they arrive."""

    KINDS = ("object:state-changed:focused", "object:active-descendant-changed")

    def __init__(self):
        self.heard = []
        pyatspi.Registry.registerEventListener(self.on_event, *self.KINDS)

    def on_event(self, event):
        if event.type.startswith("object:state-changed:focused"):
            if event.detail1 == 1:
                self.heard.append(event.source)
        elif isinstance(event.any_data, pyatspi.Accessible):
            self.heard.append(event.any_data)

    def clear(self):
        pump()
        self.heard = []

    def wait_for(self, check, seconds=10):
        """The first heard object for which check() holds, or None when none came in time."""
        def found():
            for acc in self.heard:
                try:
                    if check(acc):
                        return acc
                except GLib.GError:
                    continue
            return None
        return wait_until(found, seconds)

    def close(self):
        pyatspi.Registry.deregisterEventListener(self.on_event, *self.KINDS)


def focused_in(win):
    for a in descendants(win):
        try:
            if a.getState().contains(pyatspi.STATE_FOCUSED):
                return a
        except GLib.GError:
            continue
    return None


# ---- the reading

def model_of(name):
    """The library model a thumbnail's name names (its model's name and its genre's), or None."""
    for model, code in LIBRARY_MODELS.items():
        if name == "%s（%s）" % (model, GENRES[code]):
            return model
    return None


def check_main_window(pid):
    win = wait_until(lambda: window(pid, MAIN_TITLE) if len(buttons(window(pid, MAIN_TITLE))) >= 10
                     else None)
    if win is None:
        fail("the main window %r with its buttons is not on the accessibility bus" % MAIN_TITLE)
        return False
    found = buttons(win)
    names = [b.name for b in found]
    for name in MAIN_BUTTONS:
        if name not in names:
            fail("the main window has no button named %r" % name)
    unnamed = [describe(b) for b in found if not b.name]
    if unnamed:
        fail("the main window has %d buttons with no name" % len(unnamed))
    # Whatever can take the focus is heard by a name and a role of its own: the window's inside,
    # which takes the keys after a click beside the controls, among them.
    focusable = []
    for a in descendants(win):
        try:
            if showing(a) and a.getState().contains(pyatspi.STATE_FOCUSABLE):
                focusable.append(a)
        except GLib.GError:
            continue
    bare = [describe(a) for a in focusable if not a.name or a.getRole() == pyatspi.ROLE_FILLER]
    if bare:
        fail("%d of the main window's %d focusable objects have no name or are fillers: %s" % (
            len(bare), len(focusable), "; ".join(bare)))
    return True


def focusable(acc):
    try:
        return acc.getState().contains(pyatspi.STATE_FOCUSABLE) and showing(acc)
    except GLib.GError:
        return False


def check_canvas(pid, listener):
    """Every focusable control of the main window but its inside has a name; Tab comes to the
    canvas, an image named as the canvas whose description tells where its cursor stands, and
    Right moves the cursor one grid step."""
    win = wait_until(lambda: window(pid, MAIN_TITLE))
    if win is None or not activate(MAIN_TITLE):
        fail("no main window to read the canvas of")
        return
    unnamed = [describe(a) for a in descendants(win)
               if focusable(a) and not a.name and a.getRole() != pyatspi.ROLE_FILLER]
    if unnamed:
        fail("the main window has focusable controls with no name: %s" % "; ".join(unnamed))
    listener.clear()
    canvas = None
    for _ in range(40):
        xdotool("key", "--clearmodifiers", "Tab")
        canvas = listener.wait_for(lambda a: a.name == CANVAS, seconds=2)
        if canvas is not None:
            break
    if canvas is None:
        fail("Tab never came to the canvas %r" % CANVAS)
        return
    if canvas.getRole() != pyatspi.ROLE_IMAGE:
        fail("the canvas is heard as %s, not as an image" % describe(canvas))
    if wait_until(lambda: canvas.description == "座標 0, 0", seconds=10) is None:
        fail("the focused canvas describes its cursor as %r" % canvas.description)
    xdotool("key", "--clearmodifiers", "Right")
    if wait_until(lambda: canvas.description == "座標 16, 0", seconds=10) is None:
        fail("after Right the canvas describes its cursor as %r" % canvas.description)
    print("the canvas is %s, described as %r" % (describe(canvas), canvas.description), flush=True)


def check_library(pid, listener):
    """Opens the library, walks its thumbnails with the arrow keys and takes the marked model."""
    click_in(MAIN_TITLE, *LIBRARY_BUTTON_AT)
    win = wait_until(lambda: window(pid, LIBRARY_TITLE))
    if win is None:
        fail("the library %r did not come up on the accessibility bus" % LIBRARY_TITLE)
        return False
    activate(LIBRARY_TITLE)
    # Tab goes round the window's stops until it comes to a thumbnail; a stop is heard as the
    # focused object.
    listener.clear()
    first = thumbnail = None
    seen = []
    for _ in range(40):
        xdotool("key", "--clearmodifiers", "Tab")
        # A stop may be heard in two steps (a list, then its focused item).
        if listener.wait_for(lambda a: True, seconds=5) is not None:
            pump(0.3)
        heard = listener.heard or [focused_in(win)]
        listener.clear()
        named = [a for a in heard if a is not None and model_of(a.name or "")]
        if named:
            first = named[-1]
            break
        now = heard[-1]
        if now is None:
            continue
        seen.append(describe(now))
        extents = now.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        if abs(extents.width - 97) <= 4 and abs(extents.height - 97) <= 4:
            fail("the thumbnail that has the mark is heard as %s, not by its model" % describe(now))
            thumbnail = extents
            break
    if first is None:
        fail("Tab reached no thumbnail named by its model and genre (heard: %s)" % "; ".join(seen))
        if thumbnail is None:
            return False
        # The model is taken with the mouse, so that the print menu can still be read.
        xdotool("mousemove", str(thumbnail.x + thumbnail.width // 2),
                str(thumbnail.y + thumbnail.height // 2), "click", "1")
        return wait_until(lambda: window(pid, LIBRARY_TITLE) is None) is not None
    print("the mark is on %s" % describe(first), flush=True)
    # The thumbnails are the items of a list.
    group = first.parent
    if first.getRole() != pyatspi.ROLE_LIST_ITEM or group is None or group.getRole() != pyatspi.ROLE_LIST:
        fail("the marked thumbnail is %s in %s, not an item of a list" % (
            describe(first), describe(group) if group is not None else "nothing"))
    # Right moves the mark to the next model, Left back to the first; each move is heard.
    marks = [model_of(first.name)]
    for key in ("Right", "Right", "Left"):
        listener.clear()
        xdotool("key", "--clearmodifiers", key)
        heard = listener.wait_for(lambda a: model_of(a.name or "") is not None)
        if heard is None:
            fail("the move of the mark by %s named no model" % key)
            return False
        marks.append(model_of(heard.name))
        print("%s: the mark is on %s" % (key, describe(heard)), flush=True)
    if len(set(marks[:3])) != 3 or marks[3] != marks[1]:
        fail("the mark's moves were heard as %r" % marks)
    listener.clear()
    xdotool("key", "--clearmodifiers", "Return")
    if wait_until(lambda: window(pid, LIBRARY_TITLE) is None) is None:
        fail("Enter on the marked thumbnail did not close the library")
        return False
    return True


def check_solid_list(pid, listener):
    """With the taken model's solids in the main window's list, Tab comes to the list and Up and
    Down are heard as the solid each lands on, the current one being the list's focused child."""
    win = wait_until(lambda: window(pid, MAIN_TITLE))
    if win is None or not activate(MAIN_TITLE):
        fail("no main window to read the solid list of")
        return
    solids = wait_until(lambda: [a for a in descendants(win)
                                 if a.getRole() == pyatspi.ROLE_LIST and a.name == SOLID_LIST
                                 and a.childCount >= 2])
    if not solids:
        fail("the main window has no list %r holding the taken model's solids" % SOLID_LIST)
        return
    items = solids[0]
    names = [items.getChildAtIndex(i).name for i in range(items.childCount)]
    listener.clear()
    on_list = None
    for _ in range(40):
        xdotool("key", "--clearmodifiers", "Tab")
        # A stop may be heard in two steps (the list, then its current item).
        if listener.wait_for(lambda a: True, seconds=5) is not None:
            pump(0.3)
        on_list = next((a for a in listener.heard if a is not None and
                        (a.name in names or a.name == SOLID_LIST)), None)
        if on_list is not None:
            break
        listener.clear()
    if on_list is None:
        fail("Tab never came to the solid list")
        return
    # The mark moves away from the end of the list it stands at and back.
    current = [i for i in range(items.childCount)
               if items.getChildAtIndex(i).getState().contains(pyatspi.STATE_FOCUSED)]
    keys = ("Up", "Down") if current and current[0] == items.childCount - 1 else ("Down", "Up")
    for key in keys:
        listener.clear()
        xdotool("key", "--clearmodifiers", key)
        heard = listener.wait_for(lambda a: a.getRole() == pyatspi.ROLE_LIST_ITEM and
                                  a.name in names)
        if heard is None:
            fail("%s in the solid list was heard as no solid" % key)
            continue
        focused = [items.getChildAtIndex(i) for i in range(items.childCount)
                   if items.getChildAtIndex(i).getState().contains(pyatspi.STATE_FOCUSED)]
        if [f.name for f in focused] != [heard.name]:
            fail("after %s the list's focused child is %r, where %r was heard" % (
                key, [f.name for f in focused], heard.name))
        print("%s: the current solid is %s" % (key, describe(heard)), flush=True)


def check_print_menu(pid):
    if wait_until(lambda: window_place(MAIN_TITLE)) is None:
        fail("no main window to open the print menu from")
        return
    # The model window comes up with the taken model; the print button opens the menu.
    win = None
    for _ in range(3):
        activate(MAIN_TITLE)
        click_in(MAIN_TITLE, *PRINT_BUTTON_AT)
        win = wait_until(lambda: window(pid, PRINT_MENU_TITLE), seconds=20)
        if win is not None:
            break
    if win is None:
        fail("the print menu did not come up on the accessibility bus")
        return
    names = [b.name for b in buttons(win)]
    for name in PRINT_MENU_BUTTONS:
        if name not in names:
            fail("the print menu has no button named %r (its buttons: %r)" % (name, names))
    press(PRINT_MENU_TITLE, "Escape")
    if wait_until(lambda: window(pid, PRINT_MENU_TITLE) is None, seconds=20) is None:
        fail("Escape did not close the print menu")


def test(pid):
    listener = Listener()
    if check_main_window(pid):
        check_canvas(pid, listener)
        if check_library(pid, listener):
            check_solid_list(pid, listener)
            check_print_menu(pid)
    listener.close()
    return 1 if failures else 0


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "test":
        return test(int(sys.argv[2]))
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
