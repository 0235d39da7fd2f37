#!/usr/bin/python3
# Prints, one line per change, every element of the program with the given process id that an
# assistive tool is told took the keyboard (AT-SPI's focused state set), as a screen reader
# announces it: seconds since the start|role|name|x,y,width,height|showing. A line that ends in
# "|0" or has a frame of no size was announced although nobody can see it. A notification or an
# alert that comes into view, which a screen reader reads out as it shows, is a line of its own:
# shown|seconds|role|name. Runs until it is
# stopped (SIGINT or SIGTERM), for the number of seconds given with --for, or until the program
# that started it ends.
#   atspi_focus_log.py PID [--for SECONDS]
import os
import signal
import sys
import time

import pyatspi
from gi.repository import GLib


def frame_of(accessible):
    try:
        extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return f"{extents.x},{extents.y},{extents.width},{extents.height}"
    except Exception:
        return "-"


def main():
    pid = int(sys.argv[1])
    seconds = float(sys.argv[sys.argv.index("--for") + 1]) if "--for" in sys.argv else None
    start = time.monotonic()

    def changed(event):
        if not event.detail1:
            return
        source = event.source
        try:
            if source.get_process_id() != pid:
                return
            # Read now, as a screen reader that followed the program's changes would: the
            # library's cache may still hold a name from before a change of language.
            source.clear_cache()
            showing = int(source.getState().contains(pyatspi.STATE_SHOWING))
            line = "|".join([f"{time.monotonic() - start:.3f}", source.getRoleName(), source.name or "",
                             frame_of(source), str(showing)])
        except Exception:
            return  # gone before it could be read
        print(line, flush=True)

    def shown(event):
        if not event.detail1:
            return
        source = event.source
        try:
            if source.get_process_id() != pid or source.getRole() not in (pyatspi.ROLE_NOTIFICATION,
                                                                          pyatspi.ROLE_ALERT):
                return
            source.clear_cache()
            line = "|".join(["shown", f"{time.monotonic() - start:.3f}", source.getRoleName(), source.name or ""])
        except Exception:
            return
        print(line, flush=True)

    pyatspi.Registry.registerEventListener(changed, "object:state-changed:focused")
    pyatspi.Registry.registerEventListener(shown, "object:state-changed:showing")
    for stop in (signal.SIGINT, signal.SIGTERM):
        GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, stop, lambda: pyatspi.Registry.stop() or False)
    if seconds is not None:
        GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop())
    # A program that ended without stopping it (a crash) leaves it to the system: it goes too, so
    # nothing holds the output the test's runner waits on.
    parent = os.getppid()

    def orphaned():
        if os.getppid() != parent:
            pyatspi.Registry.stop()
            return False
        return True

    GLib.timeout_add(500, orphaned)
    print("ready", flush=True)
    pyatspi.Registry.start()
    return 0


sys.exit(main())
