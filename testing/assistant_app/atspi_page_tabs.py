#!/usr/bin/python3
# Prints the tabs of every tab bar of the program with the given process id as a screen reader
# reads them, one line each: name|x,y,width,height|showing|selected|focused|actions. With
# --press NAME, does the press action of the shown tab named NAME instead, as a screen reader's
# user opens a tab (exit status 1 when no shown tab has that name).
#   atspi_page_tabs.py PID [--press NAME]
import sys

import pyatspi


def tabs_of(accessible, found):
    try:
        role = accessible.getRole()
        children = list(accessible)
    except Exception:
        return
    for child in children:
        if child is None:
            continue
        try:
            if role == pyatspi.ROLE_PAGE_TAB_LIST and child.getRole() == pyatspi.ROLE_PAGE_TAB:
                found.append(child)
        except Exception:
            continue
        tabs_of(child, found)


def line_of(tab):
    states = tab.getState()
    try:
        extents = tab.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        frame = f"{extents.x},{extents.y},{extents.width},{extents.height}"
    except Exception:
        frame = "-"
    try:
        action = tab.queryAction()
        actions = ",".join(action.getName(i) for i in range(action.nActions))
    except Exception:
        actions = ""
    return "|".join([tab.name or "", frame, str(int(states.contains(pyatspi.STATE_SHOWING))),
                     str(int(states.contains(pyatspi.STATE_SELECTED))),
                     str(int(states.contains(pyatspi.STATE_FOCUSED))), actions])


def main():
    pid = int(sys.argv[1])
    press = sys.argv[sys.argv.index("--press") + 1] if "--press" in sys.argv else None
    found = []
    for application in pyatspi.Registry.getDesktop(0):
        if application is not None and application.get_process_id() == pid:
            tabs_of(application, found)
    if press is not None:
        for tab in found:
            # A window closed before may hold a tab of the same name that no screen shows.
            if tab.name == press and tab.getState().contains(pyatspi.STATE_SHOWING):
                action = tab.queryAction()
                for i in range(action.nActions):
                    if action.getName(i).lower() == "press":
                        action.doAction(i)
                        return 0
        return 1
    for tab in found:
        print(line_of(tab))
    return 0


sys.exit(main())
