#!/usr/bin/python3
# Prints every element of the program with the given process id that can take the keyboard now
# (focusable, sensitive and showing), as a screen reader that has just started reads it: one JSON
# object a line with the window it is in (its role and name), its role, name, description, frame
# on the screen (the window's too), whether it has the keyboard, the value it shows (a field's text, a combo box's
# choices), and, for a page tab list, its selected tab and its tabs' names, and for a web document
# the names of the frames and documents it holds, its own first, and the roles of the canvases
# and images in it that have no name. Lists, tables, trees, combo boxes, tab
# lists, terminals and web documents are read as one control each: their items are theirs.
# With --hidden, the parts below an element that is not showing (a page not shown, its web
# documents) are read too, and of those only the controls that still read as showing are listed,
# marked "underHidden": a reader that walks the whole tree would take them for shown.
#   atspi_keyboard_controls.py PID [--hidden]
import json
import sys

import pyatspi

# Elements whose children are items the element itself moves the keyboard among.
HOLDERS = {
    pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE,
    pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_PAGE_TAB_LIST,
    pyatspi.ROLE_TERMINAL, pyatspi.ROLE_DOCUMENT_WEB, pyatspi.ROLE_DOCUMENT_FRAME,
}
TEXTS = {pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_SPIN_BUTTON}
WINDOWS = {pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW, pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT,
           pyatspi.ROLE_FILE_CHOOSER}
# Past this many items a combo box's choices are not read (a list of every time zone).
MOST_CHOICES = 400


def frame_of(accessible):
    try:
        e = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return [e.x, e.y, e.width, e.height]
    except Exception:
        return None


def names_below(accessible, depth, out):
    if depth == 0 or len(out) > MOST_CHOICES:
        return
    for child in accessible:
        if child is None:
            continue
        # The list that holds the choices is named as its combo box is: only its items are choices.
        if child.name and child.getRole() != pyatspi.ROLE_LIST:
            out.append(child.name)
        names_below(child, depth - 1, out)


def document_names(accessible, depth, out, unnamed):
    if depth == 0 or len(out) > MOST_CHOICES:
        return
    for child in accessible:
        if child is None:
            continue
        role = child.getRole()
        if role in (pyatspi.ROLE_DOCUMENT_WEB, pyatspi.ROLE_DOCUMENT_FRAME, pyatspi.ROLE_INTERNAL_FRAME):
            out.append(child.name or "")
        elif role in (pyatspi.ROLE_CANVAS, pyatspi.ROLE_IMAGE) and not child.name:
            unnamed.append(child.getRoleName())
        # A sheet's cells and a list's items hold no frames.
        if role not in (pyatspi.ROLE_TABLE, pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_TREE):
            document_names(child, depth - 1, out, unnamed)


def holds_document(accessible, depth=3):
    if depth == 0:
        return False
    for child in accessible:
        if child is None:
            continue
        if child.getRole() in (pyatspi.ROLE_DOCUMENT_WEB, pyatspi.ROLE_DOCUMENT_FRAME):
            return True
        if holds_document(child, depth - 1):
            return True
    return False


def line_of(accessible, window):
    role = accessible.getRole()
    states = accessible.getState()
    line = {
        "window": window,
        "role": accessible.getRoleName(),
        "name": accessible.name or "",
        "description": accessible.description or "",
        "frame": frame_of(accessible),
        "focused": states.contains(pyatspi.STATE_FOCUSED),
        "value": "",
        "choices": [],
        "selectedTab": "",
        "tabs": [],
        "documents": [],
        "unnamedInside": [],
        "holdsDocument": False,
        "underHidden": False,
    }
    if role in TEXTS:
        try:
            text = accessible.queryText()
            line["value"] = text.getText(0, -1)
        except Exception:
            pass
    if role == pyatspi.ROLE_COMBO_BOX:
        names_below(accessible, 3, line["choices"])
    if role == pyatspi.ROLE_PAGE_TAB_LIST:
        for tab in accessible:
            if tab is not None and tab.getRole() == pyatspi.ROLE_PAGE_TAB:
                line["tabs"].append(tab.name or "")
            if tab is not None and tab.getState().contains(pyatspi.STATE_SELECTED):
                line["selectedTab"] = tab.name or ""
    if role in (pyatspi.ROLE_FILLER, pyatspi.ROLE_PANEL):
        line["holdsDocument"] = holds_document(accessible)
    if role in (pyatspi.ROLE_DOCUMENT_WEB, pyatspi.ROLE_DOCUMENT_FRAME):
        line["documents"].append(accessible.name or "")
        document_names(accessible, 12, line["documents"], line["unnamedInside"])
    return line


def walk(accessible, window, out, hidden_too=False, under_hidden=False):
    try:
        states = accessible.getState()
        showing = states.contains(pyatspi.STATE_SHOWING)
        if not showing and not hidden_too:
            return  # nor is anything below it
        role = accessible.getRole()
        if (showing and states.contains(pyatspi.STATE_FOCUSABLE) and states.contains(pyatspi.STATE_SENSITIVE)
                and role not in WINDOWS):
            if under_hidden:
                line = line_of(accessible, window)
                line["underHidden"] = True
                out.append(line)
            elif not hidden_too:
                out.append(line_of(accessible, window))
        if role in HOLDERS:
            return
        children = list(accessible)
    except Exception:
        return  # gone while it was read
    for child in children:
        if child is not None:
            walk(child, window, out, hidden_too, under_hidden or not showing)


def main():
    pid = int(sys.argv[1])
    hidden_too = "--hidden" in sys.argv[2:]
    for application in pyatspi.Registry.getDesktop(0):
        if application is None or application.get_process_id() != pid:
            continue
        out = []
        for top in application:
            if top is None:
                continue
            try:
                if not top.getState().contains(pyatspi.STATE_SHOWING):
                    continue
                window = {"role": top.getRoleName(), "name": top.name or "",
                          "active": top.getState().contains(pyatspi.STATE_ACTIVE), "frame": frame_of(top)}
            except Exception:
                continue
            # A window that takes the keyboard itself (an overlay over the display) is read too.
            if (not hidden_too and top.getState().contains(pyatspi.STATE_FOCUSABLE)
                    and top.getState().contains(pyatspi.STATE_FOCUSED)):
                out.append(line_of(top, window))
            for child in top:
                if child is not None:
                    walk(child, window, out, hidden_too)
        for line in out:
            print(json.dumps(line, ensure_ascii=False))
        return 0
    return 1


sys.exit(main())
