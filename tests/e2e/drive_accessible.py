#!/usr/bin/python3
"""Drives the running diary the way a screen reader user would, only through the accessibility bus:
every control is found by its name and role. Writes what it did to stdout; exits non-zero on a fault.
   drive_accessible.py day TEXT       presses the 15th of the month on show, types TEXT into the Personal
                                      memo, presses Close and Easter, reads the window's name, presses Exit
   drive_accessible.py reminder TEXT  checks the title label announced TEXT as a notification, presses Exit
   drive_accessible.py fold TEXT      folds the window by its caption bar's action and unfolds it, after a
                                      pause of TEXT seconds each
   drive_accessible.py type TEXT      presses the 15th and types TEXT as a new last line of the Personal
                                      memo, then leaves the diary running
"""
import datetime
import sys
import time

import pyatspi
from gi.repository import GLib

heard = []  # (event type, role, name) as they came


def listen(event):
    try:
        heard.append((event.type, event.source.getRoleName(), event.source.name, event.detail1, str(event.any_data)))
    except Exception:  # the source may be gone already
        pass


def pump(seconds):
    """Lets the bus deliver its events for a while."""
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def until(what, probe, seconds=20):
    end = time.time() + seconds
    while time.time() < end:
        found = probe()
        if found:
            return found
        pump(0.1)
    sys.exit(f"FAIL: {what}")


def application():
    def probe():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "dovetide":
                return app
        return None
    return until("the diary did not appear on the accessibility bus", probe)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def find(root, role, name, within_title_bar=False):
    """The one showing control of that role and name; the caption bar's own buttons only when asked."""
    matches = []

    def walk(node, in_title_bar):
        for child in node:
            if child is None:
                continue
            inside = in_title_bar or child.getRole() == pyatspi.ROLE_TEXT and child.childCount > 0 and any(
                c is not None and c.getRole() == pyatspi.ROLE_PUSH_BUTTON for c in child)
            if child.getRoleName() == role and child.name == name and showing(child) and inside == within_title_bar:
                matches.append(child)
            walk(child, inside)

    def probe():
        matches.clear()
        walk(root, False)
        return matches[0] if len(matches) == 1 else None

    return until(f"no single showing {role} named {name!r} (found {len(matches)})", probe)


def press(control, name="Press"):
    action = control.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if name not in names:
        sys.exit(f"FAIL: {control.name!r} offers no {name} action, only {names}")
    said = f"{name.lower()}: {control.getRoleName()} {control.name!r}"
    action.doAction(names.index(name))
    print(said, flush=True)
    pump(0.3)


def text_of(control):
    text = control.queryText()
    return text.getText(0, text.characterCount)


def spoken_date(day):
    return f"{day:%A}, {day.day} {day:%B} {day.year}"


def day_scenario(window, typed):
    calendar = find(window, "table", "Calendar")
    title = calendar.queryTable().caption
    print(f"calendar on {title.name!r}")
    month = datetime.datetime.strptime(title.name, "%B %Y").date()
    day = month.replace(day=15)

    # The arrow keys move the selection, and the reader's focus goes with it.
    calendar.queryComponent().grabFocus()
    pump(0.5)
    selected = until("no selected day", lambda: [c for c in calendar if c is not None and c.getState().contains(
        pyatspi.STATE_SELECTED)])[0]
    start = datetime.datetime.strptime(selected.name, "%A, %d %B %Y").date()
    pyatspi.Registry.generateKeyboardEvent(0xFF53, None, pyatspi.KEY_SYM)  # Right
    after = spoken_date(start + datetime.timedelta(days=1))
    until(f"the reader's focus did not move to {after!r}: heard {heard[-5:]}",
          lambda: any(e[0].startswith("object:state-changed:focused") and e[2] == after and e[3] == 1
                      for e in heard))
    print(f"focus followed the arrow key to {after!r}")

    press(find(calendar, "table cell", spoken_date(day)))
    memo = find(window, "text", "Personal")
    states = memo.getState()
    if not all(states.contains(s) for s in (pyatspi.STATE_EDITABLE, pyatspi.STATE_MULTI_LINE, pyatspi.STATE_FOCUSABLE)):
        sys.exit(f"FAIL: the Personal memo's states are {states.getStates()}")
    before = text_of(memo)
    memo.queryEditableText().insertText(len(before), "\n" + typed, len(typed) + 1)
    pump(0.3)
    if not text_of(memo).endswith(typed):
        sys.exit(f"FAIL: the Personal memo reads {text_of(memo)!r}")
    # The reader hears what came in, and where the caret went.
    until(f"no insertion heard at {len(before)}: heard {heard[-5:]}",
          lambda: any(e[0].startswith("object:text-changed:insert") and e[2] == "Personal" and e[3] == len(before)
                      for e in heard))
    until(f"no caret move heard: heard {heard[-5:]}",
          lambda: any(e[0] == "object:text-caret-moved" and e[2] == "Personal" and e[3] == len(before) + len(typed) + 1
                      for e in heard))
    word = memo.queryText().getTextAtOffset(len(before) + 1, pyatspi.TEXT_BOUNDARY_WORD_START)[0]
    if word != typed.split()[0]:
        sys.exit(f"FAIL: the word at the typed text reads {word!r}")
    print(f"typed {typed!r} into the Personal memo, heard it and its caret")

    # A key typed at the end is heard with its text and the caret behind it, and so is taking it back.
    memo.queryComponent().grabFocus()
    end = len(text_of(memo))
    memo.queryText().setCaretOffset(end)
    pump(0.5)
    for keysym, change, caret in ((0x78, "insert", end + 1), (0xFF08, "delete", end)):
        heard.clear()
        pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)
        until(f"no {change} of 'x' heard at {end}: heard {heard[-5:]}",
              lambda: any(e[0].startswith("object:text-changed:" + change) and e[2] == "Personal" and e[3] == end
                          and e[4] == "x" for e in heard))
        until(f"no caret move to {caret} heard: heard {heard[-5:]}",
              lambda: any(e[0] == "object:text-caret-moved" and e[2] == "Personal" and e[3] == caret for e in heard))
    print("a key typed and taken back was heard with its text and caret")

    press(find(window, "push button", "Close"))
    press(find(window, "push button", "Easter"))
    caption = until("the window's name did not become the Easter text",
                    lambda: window.name if window.name.startswith("Easterday Falls on ") else None)
    print(f"window reads {caption!r}")
    press(find(window, "push button", "Exit"))
    print(f"stamp {day.day}/{day.month}/{day.year} {day:%A}")


def type_scenario(window, typed):
    calendar = find(window, "table", "Calendar")
    month = datetime.datetime.strptime(calendar.queryTable().caption.name, "%B %Y").date()
    press(find(calendar, "table cell", spoken_date(month.replace(day=15))))
    memo = find(window, "text", "Personal")
    before = text_of(memo)
    memo.queryEditableText().insertText(len(before), "\n" + typed, len(typed) + 1)
    until(f"the Personal memo reads {text_of(memo)!r}", lambda: text_of(memo).endswith(typed))
    print(f"typed {typed!r}", flush=True)


def reminder_scenario(window, message):
    label = find(window, "notification", message)
    until(f"the reminder was not announced: heard {heard}",
          lambda: any(e[:3] == ("object:state-changed:showing", "notification", message) and e[3] == 1
                      for e in heard))
    print(f"heard the notification {label.name!r}")
    press(label)
    find(window, "label", "Dovetide 1.5")
    press(find(window, "push button", "Exit"))


def fold_scenario(window, pause):
    bar = find(window, "text", window.name, within_title_bar=True)  # named by the caption, as the window is
    for _ in range(2):
        press(bar, "Fold")
        pump(float(pause))


def main():
    scenario, argument = sys.argv[1], sys.argv[2]
    pyatspi.Registry.registerEventListener(listen, "object:state-changed:focused", "object:state-changed:showing",
                                           "object:text-changed:insert", "object:text-changed:delete",
                                           "object:text-caret-moved")
    print("listening", flush=True)
    app = application()
    # The test's X server has no window manager: the runner hands the window the focus.
    shown = pyatspi.STATE_SHOWING if scenario in ("fold", "type") else pyatspi.STATE_ACTIVE
    window = until("no window", lambda: next((w for w in app if w is not None and w.getState().contains(shown)), None))
    print(f"window {window.getRoleName()} {window.name!r}")
    if window.getRole() == pyatspi.ROLE_ALERT:
        sys.exit(f"FAIL: an error box: {[c.name for c in window]}")
    {"day": day_scenario, "type": type_scenario, "reminder": reminder_scenario, "fold": fold_scenario}[scenario](
        window, argument)


main()
