"""A real X display for end-to-end tests: Xvfb, xdotool, screenshots, the installed
program started with an isolated settings folder, the steps the tests share on its
start dialog, and a watch on the files it writes."""

import atexit
import configparser
import ctypes
import os
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest

# How long a test waits for the state it checks before it fails. Generous, for a machine
# with every core busy; each wait ends as soon as its state holds.
WAIT = 30

# Every process a test starts, ended when the test process ends however it ends: at
# exit, on SIGTERM, SIGINT or SIGHUP, and (through the kernel) when it is killed.
_live = set()
_live_lock = threading.Lock()


def _end_all():
    with _live_lock:
        processes = list(_live)
        _live.clear()
    for process in processes:
        if process.poll() is None:
            process.kill()
    for process in processes:
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            pass


def _end_all_on_signal(number, _frame):
    _end_all()
    signal.signal(number, signal.SIG_DFL)
    os.kill(os.getpid(), number)


atexit.register(_end_all)
if threading.current_thread() is threading.main_thread():
    for _number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        if signal.getsignal(_number) in (signal.SIG_DFL, signal.default_int_handler):
            signal.signal(_number, _end_all_on_signal)

_PR_SET_PDEATHSIG = 1
try:
    _libc = ctypes.CDLL(None, use_errno=True)
except OSError:
    _libc = None


def _die_with_parent():
    """In the child before exec: the kernel kills it when the test process dies, even by SIGKILL."""
    if _libc is not None and sys.platform.startswith("linux"):
        _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0)


def start(args, **kwargs):
    """subprocess.Popen for a process that must not outlive the test process."""
    process = subprocess.Popen(args, preexec_fn=_die_with_parent, **kwargs)
    with _live_lock:
        _live.add(process)
    return process


def ended(process):
    with _live_lock:
        _live.discard(process)


class Display:
    """An Xvfb with a black root and no key repeat, on a display number it picks itself
    (-displayfd), so that it never shares one with a program that starts a display at the
    same moment, and that does not reset when its last client leaves (-noreset): a program
    started while the server resets after a killed one finds no display, and a reset
    forgets the key repeat setting."""

    def __init__(self, width=1024, height=768):
        self.width, self.height = width, height
        read, write = os.pipe()
        self.process = start(
            ["Xvfb", "-displayfd", str(write), "-noreset", "-screen", "0", f"{width}x{height}x24", "-br",
             "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read, "rb") as ready:
            number = ready.readline().strip() if select.select([ready], [], [], 20)[0] else b""
        if not number.isdigit():
            self.process.kill()
            raise RuntimeError("Xvfb did not start")
        self.name = f":{int(number)}"
        self.env = dict(os.environ, DISPLAY=self.name)
        self.env.pop("WAYLAND_DISPLAY", None)
        subprocess.run(["xset", "r", "off"], env=self.env, check=False)

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        ended(self.process)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True, text=True).stdout

    def screenshot(self, path=None):
        """The whole screen as rows of (r, g, b), saved as PNG too when a path is given."""
        png = subprocess.run(["import", "-window", "root", "png:-"], env=self.env, capture_output=True,
                             check=True).stdout
        if path:
            with open(path, "wb") as f:
                f.write(png)
        ppm = subprocess.run(["convert", "png:-", "ppm:-"], input=png, capture_output=True, check=True).stdout
        return Picture(ppm)

    def find_window(self, name, timeout=WAIT):
        deadline = time.time() + timeout
        while time.time() < deadline:
            ids = self.xdotool("search", "--onlyvisible", "--name", name).split()
            if ids:
                return ids[-1]
            time.sleep(0.1)
        return None

    def visible_windows(self):
        """Every window on the screen (mapped) now."""
        return set(self.xdotool("search", "--onlyvisible", "--name", "").split())

    def wait_new_windows(self, before, timeout=WAIT):
        """The windows mapped since the set `before` was taken, once there is at least one
        (empty after timeout seconds)."""
        new = set()

        def appeared():
            new.clear()
            new.update(self.visible_windows() - before)
            return bool(new)

        wait_until(appeared, timeout)
        return new

    def wait_unmapped(self, window, timeout=WAIT):
        """True as soon as the window is off the screen (unmapped or gone)."""
        return wait_until(lambda: window not in self.visible_windows(), timeout)

    def wait_no_window(self, name, timeout=WAIT):
        """True as soon as no window named `name` is on the screen."""
        return wait_until(lambda: not self.xdotool("search", "--onlyvisible", "--name", name).split(), timeout)

    def wait_geometry(self, window, expected, timeout=WAIT):
        """True as soon as the window's geometry (x, y, width, height) is `expected`."""
        return wait_until(lambda: self.geometry(window) == expected, timeout)

    def wait_area(self, box, predicate, timeout=WAIT):
        """The screen's pixels in box (x, y, w, h) as bytes, once two screenshots in a row
        agree on them (nothing half drawn) and predicate(them) holds; None when that still
        is not so after timeout seconds."""
        shots = [None, None]

        def holds():
            shots[:] = [shots[1], self.screenshot().area(*box)]
            return shots[0] == shots[1] and predicate(shots[1])

        return shots[1] if wait_until(holds, timeout) else None

    def wait_area_differs(self, box, reference, timeout=WAIT):
        """The pixels in box once they differ from `reference` (bytes from area()), else None."""
        return self.wait_area(box, lambda now: now != reference, timeout)

    def wait_area_equals(self, box, reference, timeout=WAIT):
        """True as soon as the pixels in box are `reference` again."""
        return self.wait_area(box, lambda now: now == reference, timeout) is not None

    def wait_area_drawn(self, box, timeout=WAIT):
        """The pixels in box once they show more than one colour and hold still: a window
        painted. None after timeout seconds."""
        return self.wait_area(box, lambda now: len({now[i:i + 3] for i in range(0, len(now), 3)}) > 1, timeout)

    def geometry(self, window):
        out = self.xdotool("getwindowgeometry", "--shell", window)
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


class Picture:
    def __init__(self, ppm):
        parts = ppm.split(maxsplit=4)
        assert parts[0] == b"P6"
        self.width, self.height = int(parts[1]), int(parts[2])
        self.data = parts[4]

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def area(self, x, y, w, h):
        """The pixels in a box, clipped to the picture, as one bytes value (quick to compare)."""
        x0, x1 = max(0, x), min(self.width, x + w)
        rows = (self.data[(py * self.width + x0) * 3:(py * self.width + x1) * 3]
                for py in range(max(0, y), min(self.height, y + h)))
        return b"".join(rows)

    def region(self, x, y, w, h):
        return [self.pixel(px, py) for py in range(max(0, y), min(self.height, y + h))
                for px in range(max(0, x), min(self.width, x + w))]


START_DIALOG = "About this game..."



def choose_no_sound(display):
    """On the start dialog, from its first sound driver down to "(no sound)"."""
    for _ in range(3):
        display.xdotool("key", "Down")


class InstalledCase(unittest.TestCase):
    """Cases on the one-folder installation of the build tree (QUIBBLER_BUILD_DIR), made
    once for the class: `app` its folder, `boxes` and `ini` its skin's component boxes
    and Config.ini. The build tree's e2e-shots folder is there for screenshots."""

    @classmethod
    def setUpClass(cls):
        build_dir = os.environ["QUIBBLER_BUILD_DIR"]
        os.makedirs(os.path.join(build_dir, "e2e-shots"), exist_ok=True)
        cls.app = install(build_dir)
        cls.boxes, cls.ini = skin_boxes(cls.app)

    @classmethod
    def tearDownClass(cls):
        remove(cls.app)

    def start_dialog(self, display):
        """The program's start dialog, once it is on the screen and has settled."""
        splash = display.find_window(START_DIALOG)
        self.assertIsNotNone(splash, "the start dialog appears")
        self.assertIsNotNone(display.wait_area_drawn(client_geometry(display, splash)), "the start dialog is drawn")
        return splash


class Program:
    """The installed program, run in its folder with a fresh settings folder; or, given
    program and cwd, that program started from that folder with the arguments args. It runs
    on the X display whatever platform the caller's environment names (an offscreen one
    leaking in would leave every window unseen), except on a Wayland session, whose own
    environment decides. `env` adds to or overrides its environment. As a context manager
    it is ended on leaving, pass or fail."""

    def __init__(self, display, app_dir, settings=None, config_home=None, program=None, cwd=None, args=(),
                 env=None):
        self.display = display
        self.app_dir = app_dir
        self.config_home = config_home or tempfile.mkdtemp(prefix="quibbler-e2e-config-")
        if settings is not None:
            folder = os.path.join(self.config_home, "Tamrick")
            os.makedirs(folder, exist_ok=True)
            with open(os.path.join(folder, "Larkspur50.conf"), "w") as f:
                f.write("[General]\n" + "".join(f"{k}={v}\n" for k, v in settings.items()))
        platform = {} if display.env.get("WAYLAND_DISPLAY") else {"QT_QPA_PLATFORM": "xcb"}
        # Without a session bus Qt forks dbus-launch to start one; a desktop has one. Under
        # AddressSanitizer a child forked while another thread allocates can hang before
        # its exec, and the program with it, so the tests name a bus that is not there.
        bus = {} if display.env.get("DBUS_SESSION_BUS_ADDRESS") else {
            "DBUS_SESSION_BUS_ADDRESS": "unix:path=/nonexistent/quibbler-e2e-bus"}
        # Kept games go to a data folder of the test's own as well.
        env = {**display.env, "XDG_CONFIG_HOME": self.config_home,
               "XDG_DATA_HOME": os.path.join(self.config_home, "data"), "SDL_AUDIODRIVER": "dummy", **platform, **bus,
               **(env or {})}
        self.log = open(os.path.join(self.config_home, "program.log"), "wb")
        self.process = start([program or os.path.join(app_dir, "quibbler-sim"), *args], cwd=cwd or app_dir,
                             env=env, stdout=self.log, stderr=subprocess.STDOUT)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.stop()

    def settings(self):
        parser = configparser.ConfigParser()
        parser.optionxform = str
        parser.read(os.path.join(self.config_home, "Tamrick", "Larkspur50.conf"))
        return dict(parser["General"]) if parser.has_section("General") else {}

    def wait(self, timeout=10):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        ended(self.process)
        self.log.close()


def skin_boxes(app_dir):
    """Component boxes by section number, from the installed Config.ini."""
    parser = configparser.ConfigParser(interpolation=None, strict=False)
    parser.optionxform = str.lower
    parser.read(os.path.join(app_dir, "Config.ini"), encoding="latin-1")
    boxes = {}
    for section in parser.sections():
        if section.lower().startswith("image"):
            s = parser[section]
            boxes[int(section[5:])] = tuple(int(s.get(k, "0")) for k in ("left", "top", "width", "height"))
    return boxes, parser


def install(build_dir):
    """The one-folder installation in a new temporary folder: the program with its
    Config.ini, pictures, sounds and documents beside it."""
    prefix = tempfile.mkdtemp(prefix="quibbler-e2e-app-")
    subprocess.run(["cmake", "--install", build_dir, "--prefix", prefix, "--component", "portable"], check=True,
                   stdout=subprocess.DEVNULL)
    return prefix


def install_system(build_dir, prefix, destdir=None):
    """The default installation (bin/, share/quibbler-sim/, ...) under prefix, staged
    in destdir when given; returns the program's path."""
    env = {k: v for k, v in os.environ.items() if k != "DESTDIR"}
    if destdir:
        env["DESTDIR"] = destdir
    subprocess.run(["cmake", "--install", build_dir, "--prefix", prefix], check=True, env=env,
                   stdout=subprocess.DEVNULL)
    return os.path.join((destdir or "") + prefix, "bin", "quibbler-sim")


def remove(path):
    shutil.rmtree(path, ignore_errors=True)


class WindowManager:
    """A window manager on a Display, ready once it has claimed the screen; "none"
    starts nothing. Each runs with a home folder of its own, so no user's settings
    reach it; xfwm4 and mutter (GNOME's, here as an X11 window manager) talk D-Bus
    and get a session bus of their own."""

    COMMANDS = {
        "openbox": ["openbox", "--sm-disable"],
        "xfwm4": ["dbus-run-session", "--", "xfwm4", "--compositor=off", "--sm-client-disable"],
        "mutter": ["dbus-run-session", "--", "mutter", "--x11", "--replace", "--sm-disable"],
    }
    NAMES = ("none", *COMMANDS)

    def __init__(self, display, name, timeout=20):
        self.display, self.name = display, name
        self.process = None
        if name == "none":
            return
        self.home = tempfile.mkdtemp(prefix="quibbler-e2e-wm-")
        env = dict(display.env, HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                   XDG_CACHE_HOME=os.path.join(self.home, ".cache"), XDG_DATA_HOME=os.path.join(self.home, ".local"))
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        self.process = subprocess.Popen(self.COMMANDS[name], env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, start_new_session=True)
        deadline = time.time() + timeout
        while not self.running():
            if time.time() > deadline or self.process.poll() is not None:
                self.close()
                raise RuntimeError(f"{name} did not start")
            time.sleep(0.05)

    def running(self):
        """The window manager's check window names it (EWMH), so it manages the screen."""
        out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.display.env,
                             capture_output=True, text=True).stdout
        if "window id #" not in out:
            return False
        check = out.split("#")[-1].strip().split(",")[0]
        name = subprocess.run(["xprop", "-id", check, "_NET_WM_NAME"], env=self.display.env,
                              capture_output=True, text=True).stdout
        return "=" in name

    def close(self):
        if self.process is None:
            return
        stop_group(self.process)
        remove(self.home)


def program_windows(display, pid):
    """The program's windows that are on the screen (mapped), found by its process id."""
    return display.xdotool("search", "--onlyvisible", "--pid", pid).split()


def wm_close(display, window):
    """A close asked of the window manager, as its close box or Alt+F4 does."""
    subprocess.run(["wmctrl", "-i", "-c", window], env=display.env, check=False)


class StateWatch:
    """The ICCCM states ("Normal", "Iconic", ...) a window goes through from now on, as
    xprop -spy reports each change of its WM_STATE."""

    def __init__(self, display, window):
        self.states = []
        self._changed = threading.Condition()
        self.process = start(["xprop", "-spy", "-id", window, "WM_STATE"], env=display.env,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        # xprop prints the state it finds once it watches; changes before that are not seen.
        with self._changed:
            self._changed.wait_for(lambda: self.states, WAIT)

    def _read(self):
        for line in self.process.stdout:
            if "window state:" in line:
                with self._changed:
                    self.states.append(line.split(":", 1)[1].strip())
                    self._changed.notify_all()

    def wait_for(self, *states, timeout=WAIT):
        """True as soon as the window has gone through `states` in this order (others may
        come between), counting from the watch's start."""

        def seen():
            it = iter(self.states)
            return all(state in it for state in states)

        with self._changed:
            return self._changed.wait_for(seen, timeout)

    def wait_away_and_back(self, timeout=WAIT):
        """True as soon as the window has been iconified and shown again. xprop reads the
        state only once it is told of a change, so when the program undoes a minimise at
        once both changes can read back "Normal": two changes after the first report,
        ending in "Normal", count as well as "Iconic" then "Normal"."""

        def seen():
            after = self.states[1:]
            it = iter(after)
            went = all(state in it for state in ("Iconic", "Normal"))
            return went or (len(after) >= 2 and after[-1] == "Normal")

        with self._changed:
            return self._changed.wait_for(seen, timeout)

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        ended(self.process)
        self._reader.join(timeout=5)


def wm_minimise(display, window):
    subprocess.run(["xdotool", "windowminimize", window], env=display.env, check=False)


def wm_maximise(display, window):
    subprocess.run(["wmctrl", "-i", "-r", window, "-b", "add,maximized_vert,maximized_horz"], env=display.env,
                   check=False)


def window_state(display, window):
    """The ICCCM state of a window: "Normal", "Iconic", or "" when it is withdrawn."""
    out = subprocess.run(["xprop", "-id", window, "WM_STATE"], env=display.env, capture_output=True,
                         text=True).stdout
    for line in out.splitlines():
        if "window state:" in line:
            return line.split(":", 1)[1].strip()
    return ""


def client_geometry(display, window):
    """A window's client area on the screen (x, y, width, height). Unlike xdotool's,
    right under reparenting window managers too."""
    out = subprocess.run(["xwininfo", "-id", window], env=display.env, capture_output=True, text=True).stdout
    values = {}
    for line in out.splitlines():
        key, _, value = line.strip().partition(":")
        values[key] = value.strip()
    return tuple(int(values[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))


def work_area(display):
    """The screen's work area (x, y, width, height): what a window manager leaves to
    windows (_NET_WORKAREA), the whole screen without one."""
    out = subprocess.run(["xprop", "-root", "_NET_WORKAREA"], env=display.env, capture_output=True, text=True).stdout
    if "=" in out:
        values = [int(v) for v in out.split("=", 1)[1].replace(",", " ").split()[:4]]
        if len(values) == 4:
            return tuple(values)
    return 0, 0, display.width, display.height


class FileWatch:
    """Wakes when the file `name` in `folder` sees one of the inotify events in `mask`
    (IN_CREATE, IN_OPEN, ...). Only events after the watch was made count."""

    IN_OPEN = 0x20
    IN_CREATE = 0x100

    def __init__(self, folder, name, mask):
        if _libc is None:
            raise OSError("inotify: no C library")
        self.name = name
        self.fd = _libc.inotify_init1(os.O_CLOEXEC | os.O_NONBLOCK)
        if self.fd < 0:
            raise OSError(ctypes.get_errno(), "inotify")
        if _libc.inotify_add_watch(self.fd, folder.encode(), mask) < 0:
            error = ctypes.get_errno()
            os.close(self.fd)
            raise OSError(error, "inotify", folder)

    def wait(self, deadline):
        """True when the event came before the deadline (a time.monotonic() value)."""
        while (left := deadline - time.monotonic()) > 0:
            if not select.select([self.fd], [], [], left)[0]:
                return False
            data, pos = os.read(self.fd, 65536), 0
            while pos < len(data):
                length = struct.unpack_from("iIII", data, pos)[3]
                name = data[pos + 16:pos + 16 + length].rstrip(b"\0").decode()
                pos += 16 + length
                if name == self.name:
                    return True
        return False

    def close(self):
        os.close(self.fd)


def wait_until(predicate, timeout=WAIT, step=0.05):
    """True as soon as predicate() holds, False when it still does not after timeout seconds."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(step)
    return bool(predicate())


def stop_group(process):
    """Ends a process started in a session of its own, with everything it started."""
    if process.poll() is None:
        os.killpg(process.pid, signal.SIGTERM)
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
