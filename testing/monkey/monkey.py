#!/usr/bin/python3
# A seeded keyboard-and-mouse monkey over the running application: random Tab, Shift+Tab, Return,
# Space, Escape, arrows, function keys, Alt and Ctrl letters, short words and clicks over each
# page, 0-300 ms apart, through the X server (XTEST), on the real `brimvale` binary signed in to
# the stand-in account service. It visits every sidebar page in a seeded order, logs each event
# with its time so a run can be replayed, and reports what a person would call a fault: the
# application ending (its exit status or signal, and the sanitizer's report), its window not
# answering a _NET_WM_PING for longer than the hang limit, or a quit. After each it starts the
# application again and goes on until the minutes are over.
#
# It runs on a private desktop (scripts/monkey starts it under testing/desktop/with-desktop, as an
# unprivileged user in a home of its own) and keeps away from what acts on the machine: a page
# of the terminal, Display Settings, Container Manager or Disk Cleanup that shows is left at once,
# before any other event, those entries are never visited, and Git has no repository with a remote.
#   monkey.py --build-dir DIR --out DIR [--seed N] [--minutes M] [--bridge on|off] [--size WxH]
#             [--hang-ms MS] [--skip-keys KEY,KEY] [--pages NAME,NAME] [--replay EVENTS.jsonl]
import argparse
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import x_desktop  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PYTHON = "/usr/bin/python3"  # the one python3-pyatspi is installed for
ASSISTANT = os.path.join(ROOT, "testing", "assistant_app")
EMAIL = "monkey@example.com"

# Pages whose work acts on the machine itself, by their titles in every language of the app (the
# monkey may choose one on Account).
AVOIDED = ("Terminal", "终端", "終端機", "Display Settings", "显示设置", "顯示設定", "Container Manager", "容器管理",
           "Disk Cleanup", "磁盘清理", "磁碟清理")

# The keys pressed and how often, against each other. No Alt+F-key and no Ctrl+Alt key (the
# window manager's: close, move, resize with a grab, workspaces), and neither Ctrl+Q nor Ctrl+W,
# whose quit and close are a person's choice, not a fault.
PLAIN_KEYS = [
    ("Tab", 14), ("shift+Tab", 8), ("Return", 8), ("space", 6), ("Escape", 5),
    ("Up", 3), ("Down", 4), ("Left", 3), ("Right", 3), ("Home", 1), ("End", 1), ("Prior", 1), ("Next", 1),
    ("BackSpace", 2), ("Delete", 1), ("Menu", 1), ("shift+F10", 1), ("ctrl+Tab", 1), ("ctrl+shift+Tab", 1),
    ("F6", 2), ("shift+F6", 1), ("F10", 1), ("F2", 1), ("F1", 1), ("F3", 1), ("F5", 1), ("F8", 1), ("F11", 1),
    ("F12", 1), ("alt+Tab", 1), ("ctrl+c", 1), ("ctrl+v", 1), ("ctrl+a", 1), ("ctrl+z", 1),
]
CTRL_LETTERS = "abcdefghijklmnoprstuvxyz"  # no q, no w
ALT_LETTERS = "abcdefghijklmnopqrstuvwxyz"
WORDS = ["milk", "faq", "abc", "hello world", "key1", "31", "x", "note", "a b", "value2", "zz9"]
KINDS = [("key", 60), ("ctrl", 5), ("alt", 4), ("word", 9), ("click", 14), ("double", 2), ("right", 3)]
SIDEBAR_WIDTH = 240  # the sidebar column (230) and its edge: clicks there are visits
SIDEBAR_FADE = 28  # the "more below" fade over the foot of the sidebar's list
SHOWN_EVENTS = 40  # events listed with a fault


def weighted(rng, table):
    total = sum(weight for _, weight in table)
    pick = rng.uniform(0, total)
    for value, weight in table:
        pick -= weight
        if pick <= 0:
            return value
    return table[-1][0]


def avoided(title):
    return any(name in title for name in AVOIDED)


class Report:
    """What the run reports, on standard output and in report.txt of the output folder."""

    def __init__(self, folder):
        self._file = open(os.path.join(folder, "report.txt"), "a", encoding="utf-8")

    def say(self, text):
        line = f"{time.strftime('%H:%M:%S', time.gmtime())} {text}"
        print(line, flush=True)
        self._file.write(line + "\n")
        self._file.flush()


class Session:
    """The desktop session the application runs in: a keyring on a session bus of its own, the
    accessibility bus (while the bridge is on or for a sign-in) and the stand-in service."""

    def __init__(self, work, build_dir, report):
        self.work = work
        self.build_dir = build_dir
        self.report = report
        keyring = os.path.join(work, "keyring")
        subprocess.run([os.path.join(ROOT, "testing", "keyring", "start.sh"), keyring], check=True,
                       stdout=subprocess.DEVNULL)
        os.environ.update(DBUS_SESSION_BUS_ADDRESS=f"unix:path={keyring}/bus", HOME=f"{keyring}/home",
                          XDG_DATA_HOME=f"{keyring}/data", XDG_RUNTIME_DIR=f"{keyring}/runtime")
        self._keyring = keyring
        # What the application hands the desktop's opener (a sign-in page, a link, a folder) is
        # noted, not opened: a browser started on the monkey's desktop took its clicks and keys.
        opener = os.path.join(work, "opener")
        os.makedirs(opener, exist_ok=True)
        with open(os.path.join(opener, "xdg-open"), "w") as file:
            file.write('#!/bin/sh\nprintf "%s\\n" "$*" >> "$BRIMVALE_MONKEY_OPENED"\n')
        os.chmod(os.path.join(opener, "xdg-open"), 0o755)
        os.environ["PATH"] = opener + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin")
        self._atspi = None
        self.codes = []
        self._standin = subprocess.Popen(
            [os.path.join(build_dir, "bin", "brimvale-standin"), "--state-dir", os.path.join(work, "standin")],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        ready = self._standin.stdout.readline()
        match = re.match(r"standin ready origin=(\S+) ca=(.+)$", ready.strip())
        if not match:
            raise RuntimeError(f"the stand-in did not start: {ready!r}")
        self.origin, self.ca = match.group(1), match.group(2)
        threading.Thread(target=self._read_standin, daemon=True).start()

    def _read_standin(self):
        for line in self._standin.stdout:
            found = re.search(r"e-mail code for \S+: (\S+)", line)
            if found:
                self.codes.append(found.group(1))

    def accessibility(self, on):
        if on and self._atspi is None:
            self._atspi = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                           start_new_session=True)
            time.sleep(1)
        elif not on and self._atspi is not None:
            os.killpg(self._atspi.pid, signal.SIGTERM)
            self._atspi.wait()
            self._atspi = None

    def close(self):
        self.accessibility(False)
        self._standin.terminate()
        self._standin.wait()
        subprocess.run([os.path.join(ROOT, "testing", "keyring", "stop.sh"), self._keyring],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


class Application:
    """One start of `brimvale`, its output and sanitizer reports in a folder of its own."""

    def __init__(self, session, folder, bridge, build):
        os.makedirs(folder, exist_ok=True)
        self.folder = folder
        env = dict(os.environ)
        env.update(QT_QPA_PLATFORM="xcb", BRIMVALE_SERVICE_ORIGIN=session.origin, BRIMVALE_SERVICE_CA=session.ca,
                   BRIMVALE_TRANSLATION_ORIGIN=session.origin, QTWEBENGINE_DISABLE_SANDBOX="1",
                   PULSE_SERVER="unix:/nonexistent/brimvale-no-sound-server", LANG="C.UTF-8",
                   ASAN_OPTIONS=f"detect_leaks=0:abort_on_error=1:allocator_may_return_null=1:"
                                f"intercept_tls_get_addr=0:log_path={folder}/asan",
                   UBSAN_OPTIONS=f"print_stacktrace=1:halt_on_error=1:log_path={folder}/ubsan",
                   BRIMVALE_MONKEY_OPENED=os.path.join(folder, "opened.txt"))
        if bridge:
            env.update(NO_AT_BRIDGE="0", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        else:
            env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
            env["NO_AT_BRIDGE"] = "1"
        self._output = open(os.path.join(folder, "app.log"), "w")
        self.process = subprocess.Popen([os.path.join(session.build_dir, "bin", "brimvale")], env=env,
                                        stdout=self._output, stderr=subprocess.STDOUT, start_new_session=True)
        self.pid = self.process.pid
        self.bridge = bridge
        self.build = build

    def alive(self):
        return self.process.poll() is None

    def ending(self):
        """How the process ended, in words, with the sanitizer's report where one was written."""
        code = self.process.poll()
        if code is None:
            return None
        words = f"killed by signal {signal.Signals(-code).name}" if code < 0 else f"exit status {code}"
        if code == 0:
            # The application says what asked it to quit (a menu's Quit, the tray's, a signal).
            with open(os.path.join(self.folder, "app.log"), errors="replace") as file:
                asked = [line.split("quit requested by ", 1)[1].strip() for line in file
                         if "quit requested by " in line]
            if asked:
                words += f", quit requested by {asked[-1]}"
        reports = [name for name in sorted(os.listdir(self.folder)) if name.startswith(("asan.", "ubsan."))]
        lines = []
        for name in reports:
            with open(os.path.join(self.folder, name), errors="replace") as file:
                lines += [line.rstrip() for line in file][:40]
        with open(os.path.join(self.folder, "app.log"), errors="replace") as file:
            tail = [line.rstrip() for line in file if re.search(
                r"runtime error|Segmentation fault|SUMMARY|ERROR: AddressSanitizer|Aborted|terminate called", line)]
        return words, (lines or tail[-20:])

    def stop(self):
        if self.alive():
            self.process.terminate()
            try:
                self.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self._output.close()


def accessible_lines(script, pid):
    result = subprocess.run([PYTHON, os.path.join(ASSISTANT, script), str(pid)], capture_output=True, text=True,
                            timeout=60)
    if result.returncode != 0:
        print(f"{script}: {result.returncode} {result.stderr[-2000:]}", file=sys.stderr)
    return [line.split("|") for line in result.stdout.splitlines()]


# Linux x86-64 system calls a stalled main thread is seen in most: the rest are named by number.
SYSCALL_NAMES = {0: "read", 1: "write", 7: "poll", 9: "mmap", 11: "munmap", 74: "fsync", 75: "fdatasync",
                 82: "rename", 202: "futex", 232: "epoll_wait", 257: "openat", 271: "ppoll", 316: "renameat2"}


def main_thread_state(pid):
    """What the process's main thread does now, from /proc: running, or the call it waits in."""
    try:
        with open(f"/proc/{pid}/task/{pid}/stat") as file:
            state = file.read().rsplit(")", 1)[1].split()[0]
        with open(f"/proc/{pid}/task/{pid}/syscall") as file:
            call = file.read().split()[0]
    except (OSError, IndexError):
        return None
    if call == "running" or state == "R":
        return "running"
    name = SYSCALL_NAMES.get(int(call), f"system call {call}") if call.lstrip("-").isdigit() else call
    return f"waiting in {name}" + (" (on the disk)" if state == "D" else "")


def shares(samples):
    """Samples of a thread's states as "running 70 %, waiting in futex 30 %", most first."""
    counted = {}
    for sample in samples:
        counted[sample] = counted.get(sample, 0) + 1
    ranked = sorted(counted.items(), key=lambda item: -item[1])
    return ", ".join(f"{state} {round(100 * count / len(samples))} %" for state, count in ranked)


def centre(frame):
    x, y, width, height = (int(part) for part in frame.split(","))
    return x + width // 2, y + height // 2


class Monkey:
    def __init__(self, options, report):
        self.options = options
        self.report = report
        self.desktop = x_desktop.Desktop()
        self.pinger = x_desktop.Pinger()
        self.rng = random.Random(options.seed)
        self.width, self.height = (int(part) for part in options.size.split("x"))
        self.visited = set()
        self.faults = []
        self.running = []
        self.lost_pings = 0
        # Keys left out of a run (a fault already known and being mended), so that it finds others.
        self.skipped = set(key for key in options.skip_keys.split(",") if key)

    # The main window: the largest of the process's windows with a title.
    def main_window(self, app):
        best, area = 0, 0
        for window in self.desktop.windows_of(app.pid):
            frame = self.desktop.frame(window)
            if frame and self.desktop.title(window) and frame[2] * frame[3] > area:
                best, area = window, frame[2] * frame[3]
        return best

    def wait_for_window(self, app, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline and app.alive():
            window = self.main_window(app)
            if window and self.desktop.frame(window)[2] >= 400:
                # The window manager places the window a moment after it asked: asked again until
                # it is where and as large as asked, so the pages show alike in every run.
                for _ in range(20):
                    subprocess.run(["xdotool", "windowsize", str(window), str(self.width), str(self.height)])
                    subprocess.run(["xdotool", "windowmove", str(window), "0", "0"])
                    time.sleep(0.5)
                    frame = self.desktop.frame(window)
                    if frame and frame[2:] == (self.width, self.height) and frame[0] < 20 and frame[1] < 40:
                        break
                time.sleep(0.5)
                return window
            time.sleep(0.5)
        return 0

    def wait_for_title(self, window, page, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            title = self.title(window)
            if title and (page in title or title in page):
                return True
            time.sleep(0.1)
        return False

    def title(self, window):
        return self.desktop.title(window) if window else ""

    def sidebar_row_height(self):
        """The least distance between two entries read at the same scroll: one row."""
        by_scroll = {}
        for scroll, _, y in (self.calibration or {}).values():
            by_scroll.setdefault(scroll, []).append(y)
        gaps = [b - a for ys in by_scroll.values() for a, b in zip(sorted(ys), sorted(ys)[1:]) if b > a]
        return min(gaps) if gaps else 0

    def sidebar_rows(self, app):
        """The sidebar's entries as a screen reader reads them, from the main window's top left:
        (name, x, y, width, height)."""
        rows = []
        origin = None
        for parts in accessible_lines("atspi_tree.py", app.pid):
            if len(parts) < 4 or parts[2] == "-" or parts[3] != "1":
                continue
            x, y, width, height = (int(part) for part in parts[2].split(","))
            if parts[0] == "frame" and origin is None and width >= 400:
                origin = (x, y)
            elif parts[0] == "page tab" and origin is not None and x - origin[0] < SIDEBAR_WIDTH and width > 0:
                rows.append((parts[1], x - origin[0], y - origin[1], width, height))
        return rows

    def calibrate(self, app):
        """Where each sidebar entry shows as the sidebar is scrolled from its top by N wheel
        steps: name -> (N, x, y), read over the accessibility bus once, so that a run with the
        bridge off visits the pages the same way."""
        frame = self.desktop.frame(self.main_window(app))
        rows = []
        for _ in range(30):  # the tree follows the content a moment after it shows
            rows = self.sidebar_rows(app)
            if len(rows) > 5:
                break
            time.sleep(2)
        if not rows:
            return {}
        # The last entry (Account) stands below the list, which scrolls above it.
        pinned = rows[-1]
        places = {pinned[0]: (0, pinned[1] + pinned[3] // 2, pinned[2] + pinned[4] // 2)}
        last = max(rows[:-1], key=lambda row: row[2])[0]
        frame = (0, 0, frame[2], frame[3])  # the rows are read from the window's top left
        before = None
        for steps in range(0, 61, 3):
            self.scroll_sidebar(self.desktop.frame(self.main_window(app)), steps)
            rows = self.sidebar_rows(app)
            for _ in range(5):  # read until two reads agree: the list has stopped
                time.sleep(0.5)
                again = self.sidebar_rows(app)
                if again == rows:
                    break
                rows = again
            # While entries lie below, the list's foot is under its "more below" fade, which takes
            # a click to scroll on instead of opening the entry it covers; at the list's end (the
            # wheel moved nothing) the fade is gone.
            foot = pinned[2] - (2 if rows == before else 2 + SIDEBAR_FADE)
            for name, x, y, width, height in rows[:-1]:
                if name not in places and y >= frame[1] + 60 and y + height <= foot:
                    places[name] = (steps, x + width // 2, y + height // 2)
            if last in places:
                break
            before = rows
        self.scroll_sidebar(self.desktop.frame(self.main_window(app)), 0)
        return places

    def scroll_sidebar(self, frame, steps):
        """The sidebar's list to its top with the wheel, then `steps` wheel steps down, each let
        through before the next so that none is merged or lost on a busy loop."""
        x, y = frame[0] + SIDEBAR_WIDTH // 2, frame[1] + frame[3] // 2
        self.desktop.click(x, y, button=4, count=25)
        time.sleep(0.4)
        for _ in range(steps):
            self.desktop.click(x, y, button=5)
            time.sleep(0.05)
        time.sleep(0.4)

    def signed_in(self, app, window, seconds):
        """Whether the window shows a page (its title is a page's, not the sign-in screen's)."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline and app.alive():
            title = self.title(window)
            if title and title != "Brimvale":
                return True
            time.sleep(0.5)
        return False

    def sign_in(self, app):
        """Signs in as a person does, the controls found through the accessibility bus."""
        def find(role, name=None):
            for parts in accessible_lines("atspi_tree.py", app.pid):
                if len(parts) >= 4 and parts[0] == role and (name is None or parts[1] == name) and \
                        parts[3] == "1" and parts[2] != "-" and not parts[2].endswith(",0,0"):
                    return centre(parts[2])
            return None

        deadline = time.monotonic() + 120
        button = None
        while button is None and time.monotonic() < deadline:
            button = find("push button", "Sign in with email") or find("push button", "使用电子邮件登录")
            time.sleep(1)
        if button is None:
            return False
        self.desktop.click(*button)
        field = None
        while field is None and time.monotonic() < deadline:
            time.sleep(1)
            field = find("text")
        if field is None:
            return False
        self.desktop.click(*field)
        time.sleep(0.3)
        self.desktop.type(EMAIL)
        known = len(self.session.codes)
        while len(self.session.codes) == known and time.monotonic() < deadline:
            time.sleep(2)
            self.desktop.key("Return")
        if len(self.session.codes) == known:
            return False
        time.sleep(2)
        self.desktop.type(self.session.codes[-1])
        self.desktop.key("Return")
        return self.signed_in(app, self.main_window(app), 60)

    def launch(self, folder, bridge, patience=180):
        self.session.accessibility(bridge)
        app = Application(self.session, folder, bridge=bridge, build=self.options.build)
        self.running.append(app)
        return app, self.wait_for_window(app, patience)

    def restore_sidebar_and_language(self):
        """Office and Utilities open again and the language back to the system's, as the sidebar's
        places and the pages' titles were read: a life's stray Space on a group's disclosure folds
        it, a stray choice in Account switches the language, and the application keeps both for the
        next start."""
        settings = os.path.join(os.environ["HOME"], ".config", "Brimvale", "Brimvale.conf")
        try:
            with open(settings) as file:
                lines = file.readlines()
        except OSError:
            return
        reset = re.compile(r"(office\.expanded|utilities\.expanded|app\.language)=")
        kept = [line for line in lines if not reset.match(line)]
        if kept != lines:
            with open(settings + ".monkey", "w") as file:
                file.writelines(kept)
            os.replace(settings + ".monkey", settings)

    def start(self, life):
        """Starts the application signed in, with the bridge as asked; None when it cannot. The
        first start, and one that finds the session signed out, runs with the bridge on: the
        sign-in and the sidebar's places are read over the accessibility bus."""
        folder = os.path.join(self.options.out, f"life-{life}")
        bridge = self.options.bridge == "on"
        self.restore_sidebar_and_language()
        if not self.desktop.window_manager_runs():
            self.report.say(f"life {life}: the desktop has no window manager any more; the run ends")
            return None
        app, window = self.launch(folder, bridge or self.calibration is None)
        if not window:
            self.report.say(f"life {life}: the application showed no window; see {app.folder}/app.log")
            app.stop()
            return None
        if window and not self.signed_in(app, window, 60):
            if not app.bridge:
                app.stop()
                app, window = self.launch(folder + "-sign-in", True)
            if not window or not self.sign_in(app):
                self.report.say(f"life {life}: could not sign in; see {app.folder}/app.log")
                app.stop()
                return None
        if self.calibration is None and app.alive():
            self.calibration = self.calibrate(app)
            with open(os.path.join(self.options.out, "sidebar.json"), "w") as file:
                json.dump(self.calibration, file, ensure_ascii=False, indent=1)
        if app.bridge != bridge or not app.alive():
            app.stop()
            app, window = self.launch(folder + "-run", bridge)
            if not window or not self.signed_in(app, window, 60):
                self.report.say(f"life {life}: the application did not show a page; see {app.folder}/app.log")
                app.stop()
                return None
        return app

    # Events: each one is a dictionary the log holds and a replay sends as it was.
    def make_event(self, frame):
        kind = weighted(self.rng, KINDS)
        x0, y0, width, height = frame
        if kind == "key":
            return {"kind": "key", "key": weighted(self.rng, [(k, w) for k, w in PLAIN_KEYS if k not in self.skipped])}
        if kind == "ctrl":
            return {"kind": "key", "key": "ctrl+" + self.rng.choice([c for c in CTRL_LETTERS if "ctrl+" + c not in self.skipped])}
        if kind == "alt":
            return {"kind": "key", "key": "alt+" + self.rng.choice([c for c in ALT_LETTERS if "alt+" + c not in self.skipped])}
        if kind == "word":
            return {"kind": "type", "text": self.rng.choice(WORDS)}
        # Beside the sidebar in the main window; anywhere in a small one in front (a recording's
        # countdown is narrower than the sidebar).
        left = x0 + SIDEBAR_WIDTH if width > SIDEBAR_WIDTH + 40 else x0 + 2
        x = self.rng.randint(left, max(left, x0 + width - 4))
        y = self.rng.randint(y0 + 2, max(y0 + 2, y0 + height - 4))
        button = 3 if kind == "right" else 1
        return {"kind": "click", "x": x, "y": y, "button": button, "count": 2 if kind == "double" else 1}

    def send(self, event):
        if event["kind"] == "key":
            self.desktop.key(event["key"])
        elif event["kind"] == "type":
            self.desktop.type(event["text"])
        elif event["kind"] == "click":
            self.desktop.click(event["x"], event["y"], event.get("button", 1), event.get("count", 1))
        elif event["kind"] == "restore":
            subprocess.run(["xdotool", "windowactivate", str(event["window_id"])], stderr=subprocess.DEVNULL)
            time.sleep(0.3)
        elif event["kind"] == "visit":
            self.scroll_sidebar(event["window"], event["scroll"])
            self.desktop.click(event["x"], event["y"])

    def visit_event(self, window, page):
        frame = self.desktop.frame(window)
        place = self.calibration.get(page)
        if place is None or frame is None:
            return None
        return {"kind": "visit", "page": page, "window": frame, "scroll": place[0], "x": frame[0] + place[1],
                "y": frame[1] + place[2]}

    def watch(self, app, window, events):
        """A fault of the application now, else None: it ended, or its window does not answer."""
        if not app.alive():
            words, lines = app.ending()
            return ("quit" if words.startswith("exit status 0") else "crash"), words, lines
        waited = self.pinger.waiting()
        if waited <= self.options.hang_ms / 1000:
            return None
        started = time.monotonic() - waited
        # A window closed (File › Close Window, by a menu's letters) leaves the application running
        # with no window to answer: no hang, but a window gone that nobody asked to close.
        shown_again = time.monotonic() + 3
        while app.alive() and not self.desktop.windows_of(app.pid) and time.monotonic() < shown_again:
            time.sleep(0.1)
        if app.alive() and not self.desktop.windows_of(app.pid) and self.desktop.unmanaged_windows_of(app.pid):
            # Only a window of its own over the screen shows (a capture's selection, which hides the
            # rest while the user chooses): the user's way out is Escape, which must bring the
            # window back.
            self.report.say("note: only the application's unmanaged window shows (a capture's selection?): Escape")
            self.desktop.key("Escape")
            shown_again = time.monotonic() + 3
            while app.alive() and not self.desktop.windows_of(app.pid) and time.monotonic() < shown_again:
                time.sleep(0.1)
            if app.alive() and self.desktop.windows_of(app.pid):
                self.pinger.watch(self.main_window(app) or self.desktop.windows_of(app.pid)[0])
                return None
        if app.alive() and not self.desktop.windows_of(app.pid):
            if not self.desktop.window_manager_runs():
                return "desktop", "the window manager ended: the monkey's desktop, not the application", []
            return "closed", "no window of the application shows (its main window was closed)", []
        # A ping sent to a window as it went or was made anew is never answered: asked again,
        # afresh, of the window that shows now; a window that answers that at once did not hang.
        # Each of the process's windows is asked too: one that answers says the loop runs.
        probes = [(each, x_desktop.Pinger()) for each in self.desktop.windows_of(app.pid)]
        for each, probe in probes:
            probe.watch(each)
        time.sleep(0.05)
        answered = time.monotonic() + 1.5
        answering = []
        while app.alive() and time.monotonic() < answered and not answering:
            answering = [each for each, probe in probes if probe.waiting() == 0]
            time.sleep(0.02)
        for _, probe in probes:
            probe.stop()
        if app.alive() and answering:
            self.lost_pings += 1
            self.report.say(f"note: window {window:#x} ({self.title(window)!r}) answered no ping for "
                            f"{waited:.1f} s while {answering[0]:#x} ({self.title(answering[0])!r}) answers; "
                            f"windows: {[(hex(each), self.title(each)) for each, _ in probes]}")
            self.pinger.watch(self.main_window(app) or answering[0])
            return None
        # What the main thread does meanwhile says where a stall that ends by itself went: cheap
        # samples from /proc first, then, once it has lasted a while, one stack (gdb holds the
        # process while it reads it, so that time is left out of the stall's length).
        samples = []
        stack = []
        held = 0.0
        while app.alive() and self.pinger.waiting() > 0 and time.monotonic() - started - held < 60:
            state = main_thread_state(app.pid)
            if state:
                samples.append(state)
            if not stack and time.monotonic() - started - held > self.options.hang_ms / 1000 + 2.5:
                taken = time.monotonic()
                stack = self.main_thread_stack(app)
                held += time.monotonic() - taken
            time.sleep(0.05)
        took = time.monotonic() - started - held
        if not app.alive():
            return self.watch(app, window, events)
        if self.pinger.waiting() == 0:
            seen = f"; its main thread meanwhile: {shares(samples)}" if samples else ""
            return "hang", f"the window answered no ping for {took:.1f} s, then went on{seen}", stack
        # Whether the X server still answers another client: while a client holds it grabbed,
        # no other's request (the ping among them) is served.
        try:
            served = subprocess.run(["xprop", "-root", "_NET_ACTIVE_WINDOW"], capture_output=True,
                                    timeout=3).returncode == 0
        except subprocess.TimeoutExpired:
            served = False
        server = "the X server answers other clients" if served else "the X server answers no other client (grabbed?)"
        trace = subprocess.run(["gdb", "-p", str(app.pid), "-batch", "-ex", "thread apply all bt 25"],
                               capture_output=True, text=True, timeout=120).stdout
        with open(os.path.join(app.folder, "hang-backtrace.txt"), "w") as file:
            file.write(trace)
        app.process.kill()
        # The main thread's stack (gdb lists it last, as thread 1).
        lines = trace.splitlines()
        main = [index for index, line in enumerate(lines) if line.startswith("Thread 1 ")]
        stack = [line for line in lines[main[-1]:] if line.startswith("#")] if main else lines
        return "hang", f"the window answered no ping for {took:.0f} s ({server}); killed", stack[:40]

    def main_thread_stack(self, app):
        """The main thread's stack now, also kept beside the life's log."""
        try:
            trace = subprocess.run(["gdb", "-p", str(app.pid), "-batch", "-ex", "thread 1", "-ex", "bt 40"],
                                   capture_output=True, text=True, timeout=120).stdout
        except subprocess.TimeoutExpired:
            return []
        with open(os.path.join(app.folder, "stall-backtrace.txt"), "a") as file:
            file.write(trace + "\n")
        return [line for line in trace.splitlines() if line.startswith("#")]

    def record(self, life, app, fault, events, log_path):
        kind, words, lines = fault
        self.faults.append((life, kind, words))
        self.report.say(f"FAULT life {life} ({kind}): {words}; bridge {self.options.bridge}, build "
                        f"{self.options.build}, seed {self.options.seed}; replay: scripts/monkey --replay {log_path}")
        for event in events[-SHOWN_EVENTS:]:
            self.report.say("    " + json.dumps(event, ensure_ascii=False))
        for line in lines:
            self.report.say("  | " + line)

    def life(self, life, deadline, replay=None):
        app = self.start(life)
        if app is None:
            return False
        window = self.main_window(app)
        self.pinger.watch(window)
        log_path = os.path.join(self.options.out, f"events-{life}.jsonl")
        log = open(log_path, "w")
        header = {"kind": "start", "seed": self.options.seed, "life": life, "bridge": self.options.bridge,
                  "build": self.options.build, "size": self.options.size}
        log.write(json.dumps(header) + "\n")
        events = []
        began = time.monotonic()
        pages = [name for name in self.calibration if not avoided(name)]
        if self.options.pages:
            # Only the pages named, in the order given: a page a run missed, met on purpose.
            pages = [name for name in self.options.pages.split(",") if name in pages]
        # The pages no life has met yet come first, so a run meets every page it can.
        unmet = [name for name in pages if name not in self.visited]
        met = [name for name in pages if name in self.visited]
        self.rng.shuffle(unmet)
        self.rng.shuffle(met)
        pages = unmet + met
        next_page = 0
        next_visit = 0.0
        planned = list(replay) if replay is not None else None
        fault = None
        signed_out = None
        while time.monotonic() < deadline:
            fault = self.watch(app, window, events)
            if fault:
                break
            shown = self.main_window(app)
            if shown and shown != window:
                window = shown
                self.pinger.watch(window)
            elapsed = time.monotonic() - began
            title = self.title(window)
            if planned is None and title == "Brimvale":
                # Signed out (Account's Sign out): no page to meet until a sign-in, which a start
                # makes over the accessibility bus; this life ends and the next signs in again.
                signed_out = signed_out or time.monotonic()
                if time.monotonic() - signed_out > 8:
                    log.write(json.dumps({"t": round(elapsed, 3), "kind": "note", "signed_out": True}) + "\n")
                    self.report.say(f"life {life}: signed out; the application starts again and signs in")
                    break
            else:
                signed_out = None
            if planned is not None:
                if not planned:
                    break
                event = planned.pop(0)
                time.sleep(max(0.0, event["t"] - elapsed))
                if event["kind"] == "restore":
                    event = dict(event, window_id=window)
            elif window and self.desktop.minimized(window):
                # Brought back as a person does from the task bar: the clicks meant for the page
                # went to the desktop behind it, whose own menu ended the window manager.
                event = {"kind": "restore", "window_id": window}
            elif avoided(title):
                # Left at once, by the next page's entry, before any other key reaches it.
                event = self.visit_event(window, pages[next_page % len(pages)])
                next_page += 1
                if event is None:
                    event = {"kind": "key", "key": "Escape"}
            elif elapsed >= next_visit and pages:
                event = self.visit_event(window, pages[next_page % len(pages)])
                next_page += 1
                next_visit = elapsed + self.rng.uniform(12, 30)
                if event is None:
                    continue
            else:
                frame = self.desktop.frame(window)
                if frame is None:
                    time.sleep(0.2)
                    continue
                event = self.make_event(frame)
            event["t"] = round(time.monotonic() - began, 3)
            event["title"] = title
            self.send(event)
            events.append(event)
            log.write(json.dumps(event, ensure_ascii=False) + "\n")
            log.flush()
            if event["kind"] == "visit":
                # The window titles itself with the page it shows (in either language).
                reached = self.wait_for_title(window, event["page"], 3)
                if not reached and planned is None:
                    # A question or a menu left open took the click: closed as a person closes it,
                    # and the entry clicked again, so that every page is met in a run.
                    # A modal dialog the window manager left behind the window (a click on the
                    # window gives it the keyboard) is clicked first, at its top edge's middle,
                    # as a person brings it forward before pressing Escape.
                    retries = []
                    for each in self.desktop.windows_of(app.pid):
                        place = self.desktop.frame(each) if self.desktop.modal(each) else None
                        if place:
                            retries.append({"kind": "click", "x": place[0] + place[2] // 2, "y": place[1] + 4,
                                            "button": 1, "count": 1})
                    retries += [{"kind": "key", "key": "Escape"}, {"kind": "key", "key": "Escape"},
                                self.visit_event(window, event["page"])]
                    for retry in retries:
                        if retry is None:
                            break
                        retry["t"] = round(time.monotonic() - began, 3)
                        retry["title"] = self.title(window)
                        self.send(retry)
                        events.append(retry)
                        log.write(json.dumps(retry, ensure_ascii=False) + "\n")
                        time.sleep(0.2)
                    reached = self.wait_for_title(window, event["page"], 3)
                    # The list stood otherwise than when its places were read (a group folded or
                    # opened): the entries a row and two rows beside the place are tried, as a
                    # person looks for the entry near where it was.
                    again = self.visit_event(window, event["page"])
                    row = self.sidebar_row_height()
                    for offset in (row, -row, 2 * row, -2 * row):
                        if reached or again is None or not row:
                            break
                        nearby = dict(again, kind="click", y=again["y"] + offset, button=1, count=1,
                                      t=round(time.monotonic() - began, 3), title=self.title(window))
                        nearby.pop("page", None), nearby.pop("window", None), nearby.pop("scroll", None)
                        self.send(nearby)
                        events.append(nearby)
                        log.write(json.dumps(nearby, ensure_ascii=False) + "\n")
                        reached = self.wait_for_title(window, event["page"], 1.5)
                log.write(json.dumps({"t": round(time.monotonic() - began, 3), "kind": "note",
                                      "visit": event["page"], "reached": reached}, ensure_ascii=False) + "\n")
                if reached:
                    self.visited.add(event["page"])
            if planned is None:
                time.sleep(self.rng.uniform(0, 0.3))
        log.close()
        if fault is None and planned is not None:
            time.sleep(3)
            fault = self.watch(app, window, events)
        if fault:
            self.record(life, app, fault, events, log_path)
        else:
            self.report.say(f"life {life}: {len(events)} events, no fault")
        self.pinger.watch(0)
        app.stop()
        return True

    def run(self, work):
        self.session = Session(work, self.options.build_dir, self.report)
        self.calibration = None
        try:
            if self.options.replay:
                with open(self.options.replay) as file:
                    lines = [json.loads(line) for line in file if line.strip()]
                self.life(1, time.monotonic() + 3600, replay=[line for line in lines if line["kind"] not in ("start", "note")])
            else:
                deadline = time.monotonic() + self.options.minutes * 60
                life = 1
                while time.monotonic() < deadline - 20:
                    if not self.life(life, deadline):
                        self.faults.append((life, "start", "did not start signed in"))
                        break
                    life += 1
        finally:
            for app in self.running:
                app.stop()
            self.pinger.stop()
            self.session.close()
            shutil.rmtree(work, ignore_errors=True)
        missed = sorted(set(name for name in self.calibration or {} if not avoided(name)) - self.visited)
        self.report.say(f"visited {len(self.visited)} pages" + (f"; not visited: {', '.join(missed)}" if missed else ""))
        self.report.say(f"{len(self.faults)} fault(s); {self.lost_pings} ping(s) lost and answered at once again")
        return 1 if self.faults else 0


def main():
    parser = argparse.ArgumentParser(description="A seeded keyboard-and-mouse monkey over brimvale")
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--minutes", type=float, default=10)
    parser.add_argument("--bridge", choices=["on", "off"], default="off")
    parser.add_argument("--build", default="default")
    parser.add_argument("--size", default="1024x700")
    parser.add_argument("--hang-ms", type=int, default=2000)
    parser.add_argument("--replay")
    parser.add_argument("--skip-keys", default="", help="keys never pressed, comma-separated: ctrl+Tab,ctrl+shift+Tab")
    parser.add_argument("--pages", default="", help="visit only these sidebar entries, comma-separated")
    options = parser.parse_args()
    if options.replay:
        with open(options.replay) as file:
            header = json.loads(file.readline())
        options.seed, options.bridge, options.size = header["seed"], header["bridge"], header["size"]
    os.makedirs(options.out, exist_ok=True)
    # Stopped from outside (the desktop's end, Ctrl+C): the session's daemons stop with it.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    report = Report(options.out)
    report.say(f"monkey: seed {options.seed}, {options.minutes} min, bridge {options.bridge}, build "
               f"{options.build} ({options.build_dir}), {options.size}" +
               (f", without {options.skip_keys}" if options.skip_keys else "") +
               (f", replaying {options.replay}" if options.replay else ""))
    # A socket's path holds at most 107 bytes: the session's buses live in a short folder.
    work = tempfile.mkdtemp(prefix="monkey.", dir="/tmp")
    return Monkey(options, report).run(work)


if __name__ == "__main__":
    sys.exit(main())
