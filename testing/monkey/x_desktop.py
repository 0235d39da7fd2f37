# The X server as the monkey drives and watches it: keys and clicks through XTEST, as a keyboard
# and a mouse make them; the windows of a process and their titles; and _NET_WM_PING, which a
# Qt window answers from its event loop, so an unanswered ping is a window that does not answer.
# Plain ctypes over libX11 and libXtst: nothing to install beyond what the tests use already.
import ctypes
import subprocess
import ctypes.util
import threading
import time

_x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
_xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")

Window = ctypes.c_ulong
Atom = ctypes.c_ulong


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", Window),
        ("message_type", Atom),
        ("format", ctypes.c_int),
        ("l", ctypes.c_long * 5),
    ]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


_x11.XInitThreads()
_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XDefaultRootWindow.restype = Window
_x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x11.XInternAtom.restype = Atom
_x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_x11.XStringToKeysym.restype = ctypes.c_ulong
_x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
_x11.XKeysymToKeycode.restype = ctypes.c_ubyte
_x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_x11.XFlush.argtypes = [ctypes.c_void_p]
_x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x11.XSelectInput.argtypes = [ctypes.c_void_p, Window, ctypes.c_long]
_x11.XSendEvent.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]
_x11.XPending.argtypes = [ctypes.c_void_p]
_x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
_x11.XFree.argtypes = [ctypes.c_void_p]
_x11.XGetWindowProperty.argtypes = [
    ctypes.c_void_p, Window, Atom, ctypes.c_long, ctypes.c_long, ctypes.c_int, Atom,
    ctypes.POINTER(Atom), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
_x11.XSetErrorHandler.restype = ctypes.c_void_p
_x11.XGetGeometry.argtypes = [
    ctypes.c_void_p, Window, ctypes.POINTER(Window), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint),
    ctypes.POINTER(ctypes.c_uint)]
_x11.XTranslateCoordinates.argtypes = [
    ctypes.c_void_p, Window, Window, ctypes.c_int, ctypes.c_int, ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(ctypes.c_int), ctypes.POINTER(Window)]
_xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
_xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
_xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]

# A window that goes between two requests is an X error; Xlib's default handler would end us.
_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda display, error: 0)
_x11.XSetErrorHandler(_ERROR_HANDLER)

_CLIENT_MESSAGE = 33
_STRUCTURE_NOTIFY_MASK = 1 << 17
_SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
_ANY_PROPERTY_TYPE = 0

# Key names as the monkey's log writes them, for the keysyms whose X names differ.
_KEYSYMS = {"space": "space", "Menu": "Menu", "Escape": "Escape"}
_MODIFIERS = {"ctrl": "Control_L", "shift": "Shift_L", "alt": "Alt_L"}


class Desktop:
    """One connection to the X server, for keys, clicks and reading windows (one thread)."""

    def __init__(self):
        self._display = _x11.XOpenDisplay(None)
        if not self._display:
            raise RuntimeError("no X display (DISPLAY unset or the server is gone)")
        self._root = _x11.XDefaultRootWindow(self._display)
        self._atoms = {}

    def atom(self, name):
        if name not in self._atoms:
            self._atoms[name] = _x11.XInternAtom(self._display, name.encode(), 0)
        return self._atoms[name]

    def _keycode(self, name):
        keysym = _x11.XStringToKeysym(_KEYSYMS.get(name, name).encode())
        if keysym == 0:
            raise ValueError(f"unknown key {name!r}")
        return _x11.XKeysymToKeycode(self._display, keysym)

    def key(self, combination):
        """Presses and releases "ctrl+shift+Tab", "Return", "a": modifiers held around the key."""
        parts = combination.split("+")
        held = [self._keycode(_MODIFIERS[p]) for p in parts[:-1]]
        key = self._keycode(parts[-1])
        for code in held:
            _xtst.XTestFakeKeyEvent(self._display, code, 1, 0)
        _xtst.XTestFakeKeyEvent(self._display, key, 1, 0)
        _xtst.XTestFakeKeyEvent(self._display, key, 0, 0)
        for code in reversed(held):
            _xtst.XTestFakeKeyEvent(self._display, code, 0, 0)
        _x11.XSync(self._display, 0)

    def type(self, text, gap=0.012):
        """Types lower-case letters, digits, space and a few signs key by key."""
        names = {" ": "space", "@": "shift+2", ".": "period", "-": "minus", "/": "slash", ":": "shift+semicolon"}
        for character in text:
            self.key(names.get(character, character))
            time.sleep(gap)

    def click(self, x, y, button=1, count=1):
        _xtst.XTestFakeMotionEvent(self._display, -1, int(x), int(y), 0)
        _x11.XSync(self._display, 0)
        time.sleep(0.01)
        for _ in range(count):
            _xtst.XTestFakeButtonEvent(self._display, button, 1, 0)
            _xtst.XTestFakeButtonEvent(self._display, button, 0, 0)
            _x11.XSync(self._display, 0)
            time.sleep(0.03)

    def _property(self, window, name, kind=_ANY_PROPERTY_TYPE):
        actual = Atom()
        format_ = ctypes.c_int()
        count = ctypes.c_ulong()
        after = ctypes.c_ulong()
        data = ctypes.c_void_p()
        if _x11.XGetWindowProperty(self._display, window, self.atom(name), 0, 1 << 16, 0, kind, ctypes.byref(actual),
                                   ctypes.byref(format_), ctypes.byref(count), ctypes.byref(after),
                                   ctypes.byref(data)) != 0 or not data.value:
            return None, 0, []
        try:
            if format_.value == 32:
                values = list(ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[: count.value])
            elif format_.value == 8:
                values = ctypes.string_at(data, count.value)
            else:
                values = []
        finally:
            _x11.XFree(data)
        return actual.value, format_.value, values

    def windows_of(self, pid):
        """The managed top-level windows of process `pid`, in the window manager's order."""
        _, _, clients = self._property(self._root, "_NET_CLIENT_LIST")
        found = []
        for window in clients or []:
            _, _, owner = self._property(window, "_NET_WM_PID")
            if owner and owner[0] == pid:
                found.append(window)
        return found

    def unmanaged_windows_of(self, pid):
        """The process's own windows the window manager does not manage (the capture's selection
        over the whole screen, a menu), mapped now. Read with xwininfo: rare, and no struct to
        mirror."""
        listing = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True).stdout
        found = []
        for line in listing.splitlines():
            words = line.split()
            if not words or not words[0].startswith("0x"):
                continue
            window = int(words[0], 16)
            _, _, owner = self._property(window, "_NET_WM_PID")
            if not owner or owner[0] != pid:
                continue
            details = subprocess.run(["xwininfo", "-id", words[0]], capture_output=True, text=True).stdout
            if "Override Redirect State: yes" in details and "Map State: IsViewable" in details:
                found.append(window)
        return found

    def modal(self, window):
        """Whether `window` says it is modal (a question or a dialog over the window)."""
        _, _, states = self._property(window, "_NET_WM_STATE")
        return self.atom("_NET_WM_STATE_MODAL") in (states or [])

    def minimized(self, window):
        """Whether the window manager keeps `window` minimized (iconic), off the screen. A window
        the application hid itself (the screenshot's capture hides it) is withdrawn instead, and
        out of the window manager's list."""
        _, _, clients = self._property(self._root, "_NET_CLIENT_LIST")
        if window not in (clients or []):
            return False
        _, _, wm_state = self._property(window, "WM_STATE")
        return bool(wm_state) and wm_state[0] == 3  # IconicState

    def window_manager_runs(self):
        """Whether a window manager still stands behind the root's _NET_SUPPORTING_WM_CHECK."""
        _, _, check = self._property(self._root, "_NET_SUPPORTING_WM_CHECK")
        return bool(check) and self.frame(check[0]) is not None

    def title(self, window):
        _, _, name = self._property(window, "_NET_WM_NAME", self.atom("UTF8_STRING"))
        return bytes(name).decode("utf-8", "replace") if name else ""

    def active_window(self):
        _, _, active = self._property(self._root, "_NET_ACTIVE_WINDOW")
        return active[0] if active else 0

    def frame(self, window):
        """(x, y, width, height) of the window's inside, on the screen; None once it has gone."""
        root = Window()
        x = ctypes.c_int()
        y = ctypes.c_int()
        width = ctypes.c_uint()
        height = ctypes.c_uint()
        border = ctypes.c_uint()
        depth = ctypes.c_uint()
        if not _x11.XGetGeometry(self._display, window, ctypes.byref(root), ctypes.byref(x), ctypes.byref(y),
                                 ctypes.byref(width), ctypes.byref(height), ctypes.byref(border), ctypes.byref(depth)):
            return None
        child = Window()
        if not _x11.XTranslateCoordinates(self._display, window, self._root, 0, 0, ctypes.byref(x), ctypes.byref(y),
                                          ctypes.byref(child)):
            return None
        return x.value, y.value, width.value, height.value


class Pinger:
    """Pings a window every `interval` seconds on a connection of its own, in a thread: the
    longest time a ping has waited so far is `waiting()`, 0 while every ping was answered."""

    def __init__(self, interval=0.25):
        self._display = _x11.XOpenDisplay(None)
        self._root = _x11.XDefaultRootWindow(self._display)
        self._protocols = _x11.XInternAtom(self._display, b"WM_PROTOCOLS", 0)
        self._ping = _x11.XInternAtom(self._display, b"_NET_WM_PING", 0)
        # Qt answers to the root window for StructureNotify, other clients for SubstructureNotify.
        _x11.XSelectInput(self._display, self._root, _STRUCTURE_NOTIFY_MASK | _SUBSTRUCTURE_NOTIFY_MASK)
        self._interval = interval
        self._lock = threading.Lock()
        self._window = 0
        self._sent = {}  # stamp -> time sent
        self._answered_at = time.monotonic()
        self._stop = False
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()

    def watch(self, window):
        with self._lock:
            self._window = window
            self._sent.clear()
            self._answered_at = time.monotonic()

    def waiting(self):
        """Seconds the oldest unanswered ping has waited (0 when none waits)."""
        with self._lock:
            if not self._sent:
                return 0.0
            return time.monotonic() - min(self._sent.values())

    def stop(self):
        self._stop = True
        self._thread.join(timeout=2)

    def _run(self):
        stamp = (id(self) & 0xFFFF) << 12
        next_ping = 0.0
        event = XEvent()
        while not self._stop:
            now = time.monotonic()
            with self._lock:
                window = self._window
            if window and now >= next_ping:
                message = XEvent()
                message.xclient.type = _CLIENT_MESSAGE
                message.xclient.window = window
                message.xclient.message_type = self._protocols
                message.xclient.format = 32
                message.xclient.l[0] = self._ping
                message.xclient.l[1] = stamp
                message.xclient.l[2] = window
                with self._lock:
                    # One ping outstanding at a time is enough to time the wait.
                    if not self._sent:
                        self._sent[stamp] = now
                        _x11.XSendEvent(self._display, window, 0, 0, ctypes.byref(message))
                        _x11.XFlush(self._display)
                        stamp += 1
                next_ping = now + self._interval
            while _x11.XPending(self._display):
                _x11.XNextEvent(self._display, ctypes.byref(event))
                # Every client listening on the root window hears every answer: ours are told
                # by the window asked and the stamp.
                if event.type == _CLIENT_MESSAGE and event.xclient.l[0] == self._ping:
                    with self._lock:
                        if event.xclient.l[2] == self._window and self._sent.pop(event.xclient.l[1], None) is not None:
                            self._answered_at = time.monotonic()
            time.sleep(0.02)
