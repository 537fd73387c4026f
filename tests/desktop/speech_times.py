#!/usr/bin/python3
"""When the program shows a text or a window, and when the screen reader speaks it.

    speech_times.py listen <program's process id> <file>
        writes, one a line and as they arrive on the accessibility bus, the program's texts and
        windows with the time they came: a notification the program shows to have a text
        spoken ("notification"), a message box ("alert"), a dialog or another window taking the
        keys ("window"), and a label's new text ("label"); until it is stopped;
    speech_times.py follow <screen reader's debug log> <file>
        writes, as the screen reader writes its debug log, each line it speaks ("spoken") and
        each "DELUGE" it logs, with the time it was read; until it is stopped;
    speech_times.py report <listened file> <followed file> <start> <end> <most delay> <most silence>
        says, for every text and window that came from <start> on (a time as the files have
        it), when the screen reader began to speak it, and the longest silence between <start>
        and <end>; fails when a delay is over <most delay> seconds, the silence over <most
        silence>, a text or window was never spoken, or a DELUGE was logged.

Times are seconds since the epoch, as the two processes read the clock; both run on the
machine of the test, so their times compare.
"""

import re
import sys
import time

TAB = "\t"


def clean(text):
    return (text or "").replace("\n", " ").replace("\r", " ").replace(TAB, " ").strip()


def listen(pid, path):
    import pyatspi

    out = open(path, "w", buffering=1, encoding="utf-8")

    def write(kind, role, name):
        out.write("%.3f%s%s%s%s%s%s\n" % (time.time(), TAB, kind, TAB, role, TAB, clean(name)))

    def heard(event):
        try:
            if event.host_application.get_process_id() != pid:
                return
            source = event.source
            role = source.getRole()
            if event.type.startswith("object:property-change:accessible-name"):
                if role == pyatspi.ROLE_LABEL and source.name:
                    write("label", source.getRoleName(), source.name)
            elif event.type.startswith("object:state-changed:showing"):
                if event.detail1 and role == pyatspi.ROLE_NOTIFICATION:
                    write("notification", source.getRoleName(), source.name)
            elif event.type.startswith("window:activate"):
                kind = "alert" if role == pyatspi.ROLE_ALERT else "window"
                write(kind, source.getRoleName(), source.name)
        except Exception:  # a source gone meanwhile was shown to nobody
            return

    pyatspi.Registry.registerEventListener(
        heard, "object:property-change:accessible-name", "object:state-changed:showing",
        "window:activate")
    out.write("listening\n")
    pyatspi.Registry.start()


def follow(log, path):
    out = open(path, "w", buffering=1, encoding="utf-8")
    marker = "SPEECH OUTPUT: '"
    with open(log, encoding="utf-8", errors="replace") as f:
        pending = ""
        while True:
            chunk = f.readline()
            if not chunk:
                time.sleep(0.02)
                continue
            pending += chunk
            if not pending.endswith("\n"):
                continue
            line, pending = pending, ""
            now = time.time()
            if marker in line:
                # the text ends at its closing quote, before the voice or the key's state
                text = re.sub(r"' *(voice=|\{).*$", "", line.split(marker, 1)[1].rstrip("\n"))
                text = re.sub(r"'[^']*$", "", text)
                out.write("%.3f%sspoken%s%s\n" % (now, TAB, TAB, clean(text)))
            elif "DELUGE" in line:
                out.write("%.3f%sDELUGE%s%s\n" % (now, TAB, TAB, clean(line)))


def rows(path):
    for line in open(path, encoding="utf-8"):
        fields = line.rstrip("\n").split(TAB)
        if len(fields) < 3:
            continue
        fields += [""] * (4 - len(fields))
        try:
            yield (float(fields[0]),) + tuple(fields[1:4])
        except ValueError:
            continue


# The part of a text that identifies it when spoken: the screen reader speaks a notification's
# or an alert's text as it is, and a window by its title.
WAITING = "おまちください"


def squashed(text):
    return text.replace(" ", "").replace("\u3000", "")


def key_of(text):
    return squashed(text)[:12]


def report(listened, followed, start, end, most_delay, most_silence):
    shown = [r for r in rows(listened) if r[0] >= start]
    spoken = [r for r in rows(followed) if r[1] == "spoken"]
    deluges = [r for r in rows(followed) if r[1] == "DELUGE"]
    failed = []
    print("from the start (%.3f) on:" % start)
    seen = set()
    for when, kind, role, name in shown:
        # The guide line's texts are spoken through the notifications; a window taking the keys
        # counts when it is a dialog (the main window coming back between two is no news).
        if kind == "label" or (kind == "window" and role != "dialog"):
            continue
        if not name or (kind, name) in seen:
            continue
        seen.add((kind, name))
        # The waiting text blinks while a job runs: it is not counted.
        blink = kind == "notification" and WAITING in name
        key = key_of(name)
        said = next((s for s in spoken if s[0] >= when - 0.05 and key in squashed(s[2])), None)
        what = "%+7.2f s  %-12s %s" % (when - start, kind, name)
        if said is None:
            print("  %s: never spoken%s" % (what, " (the waiting text, not counted)" if blink else ""))
            if not blink:
                failed.append("%s %r never spoken" % (kind, name))
            continue
        delay = said[0] - when
        print("  %s: spoken %.2f s later" % (what, delay))
        if delay > most_delay and not blink:
            failed.append("%s %r spoken %.2f s after it came" % (kind, name, delay))
    times = [start] + [s[0] for s in spoken if start <= s[0] <= end] + [end]
    gaps = [(b - a, a) for a, b in zip(times, times[1:])]
    longest, at = max(gaps)
    print("longest silence from the start to the end (%.2f s in all): %.2f s, from %+.2f s" % (
        end - start, longest, at - start))
    if longest > most_silence:
        failed.append("silent for %.2f s" % longest)
    print("DELUGE lines in the screen reader's log: %d (%d of them before the start)" % (
        len(deluges), sum(1 for d in deluges if d[0] < start)))
    if deluges:
        failed.append("%d DELUGE lines" % len(deluges))
    for f in failed:
        print("FAIL: %s" % f)
    return 1 if failed else 0


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "listen":
        listen(int(sys.argv[2]), sys.argv[3])
        return 0
    if len(sys.argv) == 4 and sys.argv[1] == "follow":
        follow(sys.argv[2], sys.argv[3])
        return 0
    if len(sys.argv) == 8 and sys.argv[1] == "report":
        return report(sys.argv[2], sys.argv[3], float(sys.argv[4]), float(sys.argv[5]),
                      float(sys.argv[6]), float(sys.argv[7]))
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
