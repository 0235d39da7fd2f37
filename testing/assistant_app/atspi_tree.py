#!/usr/bin/python3
# Prints the accessibility tree of the program with the given process id as python3-pyatspi reads
# it, one element per line in depth-first order: role|name|x,y,width,height|visible|focused|multi-line.
# With --timed, prints only the number of elements read and the seconds the walk took.
import sys
import time

import pyatspi


def lines(accessible, out):
    states = accessible.getState()
    try:
        extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        frame = f"{extents.x},{extents.y},{extents.width},{extents.height}"
    except NotImplementedError:
        frame = "-"
    out.append("|".join([accessible.getRoleName(), accessible.name or "", frame,
                         str(int(states.contains(pyatspi.STATE_VISIBLE))),
                         str(int(states.contains(pyatspi.STATE_FOCUSED))),
                         str(int(states.contains(pyatspi.STATE_MULTI_LINE)))]))
    for child in accessible:
        if child is not None:
            lines(child, out)


def main():
    pid = int(sys.argv[1])
    desktop = pyatspi.Registry.getDesktop(0)
    for application in desktop:
        if application is not None and application.get_process_id() == pid:
            out = []
            start = time.monotonic()
            for window in application:
                lines(window, out)
            took = time.monotonic() - start
            if "--timed" in sys.argv:
                print(f"{len(out)} {took:.6f}")
            else:
                print("\n".join(out))
            return 0
    return 1


sys.exit(main())
