#!/usr/bin/python3
"""The accessibility state changes a screen reader receives from the program while it is busy.

    state_changes.py listen <program's process id> <file>
        writes, one a line and as they arrive, the program's changes of the enabled state and
        of a label's name, until it is stopped;
    state_changes.py check <file> <main window's title>
        splits them into busy periods and fails when a control changed more than once each way
        within one.

A busy period begins with the first change after the last one ended, and ends when the main
window's inside (its panel, named by the window's title) has been enabled and the guide label
changes its text before the inside is disabled again: the idle call enables the windows and then
clears the guide line, while a busy call that enables a window only to disable it again shows its
waiting text after both.
"""

import collections
import sys

import pyatspi

ENABLED = "object:state-changed:enabled"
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
            out.write("%s\t%s\t%s\t%s\n" % ("E" if event.detail1 else "D", source.path, role,
                                            (source.name or "").replace("\n", " ")))
        except Exception:  # a source gone meanwhile is no change to count
            return

    pyatspi.Registry.registerEventListener(heard, ENABLED, NAME)
    out.write("listening\n")
    pyatspi.Registry.start()


def check(path, title):
    changes = []
    for line in open(path, encoding="utf-8"):
        fields = line.rstrip("\n").split("\t")
        if fields[0] in ("E", "D"):
            changes.append((fields[0], fields[1], fields[2], fields[3]))
        elif fields[0] == "N":
            changes.append(("N", fields[1], "", ""))
    total = sum(1 for c in changes if c[0] in ("E", "D"))
    inside = [c[1] for c in changes if c[0] in ("E", "D") and c[2] == "panel" and c[3] == title]
    if not inside:
        per_control = collections.Counter((c[1], c[2], c[3]) for c in changes if c[0] in ("E", "D"))
        most = per_control.most_common(1)
        print("%d enabled-state changes of %d controls, the most on one %d" % (
            total, len(per_control), most[0][1] if most else 0))
        print("FAIL: the main window's inside, a panel named %r, changed no state" % title)
        return 1
    inside = inside[0]
    periods = []
    current = None
    ending = False
    for kind, source, role, name in changes:
        if kind == "N":
            if ending:
                current, ending = None, False
            continue
        if current is None:
            current = collections.defaultdict(lambda: [0, 0])
            periods.append(current)
        current[(source, role, name)][0 if kind == "D" else 1] += 1
        if source == inside:
            ending = kind == "E"
    print("%d enabled-state changes in %d busy periods" % (total, len(periods)))
    failed = 0
    for number, period in enumerate(periods, 1):
        most = max(period.items(), key=lambda item: sum(item[1]))
        print("period %d: %d changes of %d controls; the most on %s %r: %d disabled, %d enabled" % (
            number, sum(sum(c) for c in period.values()), len(period), most[0][1], most[0][2],
            most[1][0], most[1][1]))
        for (source, role, name), (down, up) in sorted(period.items()):
            if down > 1 or up > 1:
                failed += 1
                if failed <= 20:
                    print("FAIL: in period %d %s %r (%s) was disabled %d times and enabled %d" % (
                        number, role, name, source, down, up))
    return 1 if failed else 0


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "listen":
        listen(int(sys.argv[2]), sys.argv[3])
        return 0
    if len(sys.argv) == 4 and sys.argv[1] == "check":
        return check(sys.argv[2], sys.argv[3])
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
