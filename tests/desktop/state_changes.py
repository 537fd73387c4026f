#!/usr/bin/python3
"""The accessibility state changes a screen reader receives from the program while it is busy.

    state_changes.py listen <program's process id> <file>
        writes, one a line and as they arrive, the program's changes of the enabled and the
        sensitive state and of a label's name, until it is stopped;
    state_changes.py count <file> <most>
        fails when a control changed its enabled or its sensitive state more than <most> times
        in all (each way counted), and says how many changes came;
    state_changes.py lists <program's process id> <file>
        writes, one a line and as they arrive, each change of the chosen entry that a drop-down
        list of the program announces, with the title of the window it stands in, and each
        announcement a window that came after the start made before it was shown, until it is
        stopped;
    state_changes.py count-lists <file> <most> <window title>...
        fails when the drop-down lists of the windows with these titles (and lists gone before
        their window could be told) announced more than <most> changes of their entry in all,
        or when those windows announced anything before they were shown, and says how many came
        from each list and each window.

The busy state disables the windows themselves and changes no control; what does change is a
control's own state that the program sets (the angle buttons, locked while the model is drawn
with patterns) and the toolkit's own dialogs: at most once each way for the job itself and once
each way for each point where events run with the windows idle.
"""

import collections
import sys

import pyatspi

ENABLED = "object:state-changed:enabled"
SENSITIVE = "object:state-changed:sensitive"
NAME = "object:property-change:accessible-name"


def listen(pid, path):
    out = open(path, "w", buffering=1, encoding="utf-8")

    def heard(event):
        try:
            if event.host_application.get_process_id() != pid:
                return
            source = event.source
            role = source.getRoleName()
            if event.type.startswith(NAME):
                if source.getRole() == pyatspi.ROLE_LABEL:
                    out.write("N\t%s\n" % source.path)
                return
            kind = "E" if event.detail1 else "D"
            if event.type.startswith(SENSITIVE):
                kind = kind.lower()
            out.write("%s\t%s\t%s\t%s\n" % (kind, source.path, role,
                                            (source.name or "").replace("\n", " ")))
        except Exception:  # a source gone meanwhile is no change to count
            return

    pyatspi.Registry.registerEventListener(heard, ENABLED, SENSITIVE, NAME)
    out.write("listening\n")
    pyatspi.Registry.start()


SELECTION = "object:selection-changed"
VALUE = "object:value-changed"


def window_title(source):
    """The title of the window a control stands in."""
    node = source
    for _ in range(64):
        parent = node.parent
        if parent is None or parent.getRole() == pyatspi.ROLE_APPLICATION:
            return node.name or ""
        node = parent
    return ""


def top_window(source):
    """The window a control stands in (the node below the application), or None."""
    node = source
    for _ in range(64):
        parent = node.parent
        if parent is None:
            return None
        if parent.getRole() == pyatspi.ROLE_APPLICATION:
            return node
        node = parent
    return None


# What a window announces of its controls before it is shown: a screen reader takes each of them
# in turn and has nothing to say of them. A window is shown with its own "showing" (its controls'
# own come just before it, as the window is shown) or its activation.
SHOWN = ("object:state-changed:showing", "window:activate")
BEFORE_SHOWN = (NAME, "object:property-change:accessible-description", "object:state-changed",
                "object:text-changed", "object:text-caret-moved", "focus:")


def listen_lists(pid, path):
    out = open(path, "w", buffering=1, encoding="utf-8")
    # The windows already there when the listener starts count as shown.
    shown = set()
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            shown.update(window.path for window in app if window is not None)

    def unshown(event):
        try:
            window = top_window(event.source)
            if window is None or window.path in shown:
                return
            if event.source.path == window.path and event.type.startswith(SHOWN) and (
                    event.detail1 or event.type.startswith("window:")):
                shown.add(window.path)
                return
            if event.type.startswith("object:state-changed:showing"):
                return
            out.write("B\t%s\t%s\t%s\t%s\n" % (window.path, window.name or "", event.type,
                                                 event.source.getRoleName()))
        except Exception:  # gone meanwhile: nothing left to count it by
            return

    def heard(event):
        if event.host_application.get_process_id() != pid:
            return
        if not event.type.startswith(SELECTION):
            unshown(event)
            return
        source = event.source
        try:
            role = source.getRoleName()
            title = window_title(source)
            name = (source.name or "").replace("\n", " ")
        except Exception:  # gone meanwhile: its window closed before it could be asked
            role, title, name = "?", "?", ""
        if role in ("combo box", "?"):
            out.write("S\t%s\t%s\t%s\t%s\n" % (source.path, role, title, name))

    # A list announces a new entry only to a listener of value changes too, as a screen reader is.
    pyatspi.Registry.registerEventListener(heard, SELECTION, VALUE, *SHOWN, *BEFORE_SHOWN)
    out.write("listening\n")
    pyatspi.Registry.start()


def count_lists(path, most, titles):
    per_list = collections.Counter()
    unshown = collections.Counter()
    for line in open(path, encoding="utf-8"):
        fields = line.rstrip("\n").split("\t")
        if len(fields) == 5 and fields[0] == "S" and fields[3] in titles + ["?"]:
            per_list[(fields[3], fields[1])] += 1
        if len(fields) == 5 and fields[0] == "B" and fields[2] in titles:
            unshown[(fields[2], fields[3], fields[4])] += 1
    before = sum(unshown.values())
    print("%d announcements of %s before the window was shown (none allowed)" % (
        before, ", ".join(titles)))
    for (title, kind, role), n in sorted(unshown.items()):
        print("  %s: %s of a %s: %d" % (title, kind, role, n))
    total = sum(per_list.values())
    print("%d changes of the entry announced by %d lists of %s (at most %d allowed)" % (
        total, len(per_list), ", ".join(titles), most))
    for (title, source), n in sorted(per_list.items()):
        print("  %s %s: %d" % (title if title != "?" else "(closed before it was asked)", source, n))
    failed = 0
    if total > most:
        print("FAIL: the lists announced %d changes of their entry, more than %d" % (total, most))
        failed = 1
    if before:
        print("FAIL: the windows announced %d changes before they were shown" % before)
        failed = 1
    return failed


def count(path, most):
    per_control = {"enabled": collections.Counter(), "sensitive": collections.Counter()}
    for line in open(path, encoding="utf-8"):
        fields = line.rstrip("\n").split("\t")
        if len(fields) == 4 and fields[0] in ("E", "D", "e", "d"):
            kind = "enabled" if fields[0] in ("E", "D") else "sensitive"
            per_control[kind][(fields[1], fields[2], fields[3])] += 1
    failed = 0
    for kind, counter in per_control.items():
        top = counter.most_common(1)
        print("%s: %d changes of %d controls, the most on one %d (at most %d allowed)" % (
            kind, sum(counter.values()), len(counter), top[0][1] if top else 0, most))
        for (source, role, name), n in sorted(counter.items()):
            if n > most:
                failed += 1
                if failed <= 20:
                    print("FAIL: %s %r (%s) changed its %s state %d times" % (
                        role, name, source, kind, n))
    if not any(per_control.values()):
        print("FAIL: no control changed its state")
        return 1
    return 1 if failed else 0


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "listen":
        listen(int(sys.argv[2]), sys.argv[3])
        return 0
    if len(sys.argv) == 4 and sys.argv[1] == "count":
        return count(sys.argv[2], int(sys.argv[3]))
    if len(sys.argv) == 4 and sys.argv[1] == "lists":
        listen_lists(int(sys.argv[2]), sys.argv[3])
        return 0
    if len(sys.argv) >= 5 and sys.argv[1] == "count-lists":
        return count_lists(sys.argv[2], int(sys.argv[3]), sys.argv[4:])
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
