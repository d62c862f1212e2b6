#!/usr/bin/env python3
"""The soak: the installed program played for a long time (30 minutes unless told)
under its own Xvfb, with seeded random mouse and key input across every window and
command, while its memory and CPU are sampled.

The input: the device's buttons by mouse (pressed and held, from the boxes of
Config.ini) and by their bound keys, other keys, window drags, the context menu and
each of its items but Exit, F1/F2/F3/F4/F12, the about window and its links, the
manual (paging by key and by its pictured arrows, dragging, closing), the key
settings dialog (opened, lists changed, accepted, refused as duplicates, cancelled),
and in the fullscreen presentation the game menu and its rows (but Exit). The desktop
shell is a stub that only counts what it was asked to open. Escape is sent only to a
secondary window that has the keyboard; should the program end anyway it is started
again and the end counted as an exit. A crash is an end by a signal or with a code
other than 0 that this script did not cause.

Every 10 s it samples the program's VmRSS and VmHWM (/proc/<pid>/status), its CPU time
(utime + stime, /proc/<pid>/stat), its open files and the X server's VmRSS (a client
that leaks pictures or masks grows the server). It prints a table as it goes and a
summary: crashes, RSS at start, middle and end, peak, slope over the last two thirds,
mean CPU, what the RSS is (anonymous, mapped files, shared with the X server), and how
much it grew once every window had been shown once. Exit status 1 on any crash, when RSS
grew more than --max-growth percent between the first third and the end, or more than
--max-warm-growth MB after every window had been shown once.

With --heaptrack FILE, heaptrack is attached to the program once every window has been
shown and stopped just before the last clean end, so that FILE.zst records exactly the
allocations of the warm part of the run; tools/heap_growth.py FILE.zst then says which
backtraces hold more memory at its end than at its start. The allocator's own view
(malloc_info) is written at both moments beside it (FILE.start.xml, FILE.end.xml): memory in
use against what the heap holds from the system tells live growth from fragmentation.
`tools/deps.sh --soak` installs heaptrack, gdb and zstd; a build with
-DCMAKE_BUILD_TYPE=RelWithDebInfo gives backtraces with names and lines. While heaptrack is
attached its own bookkeeping lives in the program: the RSS figures of such a run are not the
program's.

Not part of the test run. Usage:
    tools/soak.py [BUILD_DIR | INSTALL_PREFIX] [--minutes 30] [--seed N] [--sample 10]
                  [--csv FILE] [--max-growth 10] [--max-warm-growth 2] [--heaptrack FILE]
                  [--sound]
The default is the build folder "build" of this checkout, installed into a temporary
prefix.
"""

import argparse
import collections
import configparser
import datetime
import os
import random
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import desktop  # noqa: E402

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
START_SETTINGS = {"SoundMode": "2", "SplashScreen": "0", "FullscreenMode": "0"}
DEVICE_WIDTH, DEVICE_HEIGHT = 317, 656

# Skin sections of the click areas of the five device buttons, and of the pictures a
# press on which drags the window.
BUTTON_SECTIONS = {"game_a": 4, "game_b": 6, "time": 8, "left": 11, "right": 13}
DRAG_SECTIONS = (1, 2, 9)
BINDING_OF = {"game_a": 1, "game_b": 2, "time": 3, "left": 4, "right": 5}
DEFAULT_CHOICES = {1: 2, 2: 3, 3: 4, 4: 39, 5: 40}
# Context menu items by their place among the items that are not separators.
MENU_ITEMS = ["About", "Readme", "Whatsnew", "Manual", "Config", "Keys", "Reset", "Fullscreen", "Splash"]
# The game menu's rows by number (the row's top edge is 32 times it); 13 is Exit.
GAME_MENU_ROWS = range(1, 13)


def keysym(choice):
    """The X key of a key choice number (1..44), as the key dialog lists them."""
    if 1 <= choice <= 10:
        return str(choice - 1)
    if 11 <= choice <= 36:
        return chr(ord("a") + choice - 11)
    return {37: "Up", 38: "Down", 39: "Left", 40: "Right", 41: "Alt_L", 42: "Control_L",
            43: "Shift_L", 44: "space"}.get(choice, "1")



def proc_status(pid):
    values = {}
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                name, _, rest = line.partition(":")
                if name in ("VmRSS", "VmHWM", "Threads", "RssAnon", "RssFile", "RssShmem"):
                    values[name] = int(rest.split()[0])
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        values["cpu_ticks"] = int(fields[11]) + int(fields[12])  # utime, stime
        values["fds"] = len(os.listdir(f"/proc/{pid}/fd"))
    except (OSError, IndexError, ValueError):
        return None
    return values


class Sampler(threading.Thread):
    """Samples the current program every `period` seconds and prints a table row."""

    def __init__(self, soak, period, csv_path):
        super().__init__(daemon=True)
        self.soak, self.period = soak, period
        self.rows = []
        self.stop = threading.Event()
        self.csv = open(csv_path, "w") if csv_path else None
        self.last = None  # (pid, wall, ticks)

    def run(self):
        header = f"{'min':>6} {'pid':>8} {'view':>4} {'RSS kB':>9} {'anon':>7} {'file':>7} {'shmem':>7} " \
                 f"{'HWM kB':>9} {'CPU %':>6} {'thr':>4} {'fds':>4} {'Xvfb kB':>9} {'actions':>8}"
        print(header, flush=True)
        if self.csv:
            self.csv.write("minutes,pid,view,rss_kb,anon_kb,file_kb,shmem_kb,hwm_kb,cpu_percent,threads,fds,"
                           "xvfb_rss_kb,actions,every_window_shown\n")
        while not self.stop.wait(self.period - (time.monotonic() - self.soak.started) % self.period):
            self.sample()

    def sample(self):
        pid = self.soak.pid()
        now = time.monotonic()
        status = proc_status(pid) if pid else None
        server = proc_status(self.soak.display.process.pid)
        if not status:
            return
        cpu = None
        if self.last and self.last[0] == pid:
            cpu = 100.0 * (status["cpu_ticks"] - self.last[2]) / CLOCK_TICKS / (now - self.last[1])
        self.last = (pid, now, status["cpu_ticks"])
        minutes = (now - self.soak.started) / 60
        view = "full" if self.soak.fullscreen() else "win"
        self.soak.seen_views.add(view)
        row = dict(minutes=minutes, pid=pid, view=view, rss=status["VmRSS"], hwm=status["VmHWM"], cpu=cpu,
                   threads=status.get("Threads", 0), fds=status["fds"],
                   xvfb=server["VmRSS"] if server else 0, actions=self.soak.action_count,
                   anon=status.get("RssAnon", 0), file=status.get("RssFile", 0), shmem=status.get("RssShmem", 0),
                   warm=self.soak.every_window_shown())
        self.rows.append(row)
        cpu_text = f"{cpu:6.1f}" if cpu is not None else f"{'':>6}"
        print(f"{minutes:6.2f} {pid:8d} {view:>4} {row['rss']:9d} {row['anon']:7d} {row['file']:7d} {row['shmem']:7d} "
              f"{row['hwm']:9d} {cpu_text} {row['threads']:4d} {row['fds']:4d} {row['xvfb']:9d} {row['actions']:8d}",
              flush=True)
        if self.csv:
            self.csv.write(f"{minutes:.3f},{pid},{view},{row['rss']},{row['anon']},{row['file']},{row['shmem']},"
                           f"{row['hwm']},{'' if cpu is None else f'{cpu:.2f}'},"
                           f"{row['threads']},{row['fds']},{row['xvfb']},{row['actions']},{int(row['warm'])}\n")
            self.csv.flush()


class HeapRecording:
    """heaptrack attached to a running program and stopped again (both through gdb), and
    the allocator's malloc_info at both moments."""

    def __init__(self, path):
        self.path = os.path.abspath(path)
        self.pid = None
        self.process = None

    def gdb(self, *commands):
        args = ["gdb", "--batch", "-n", "-iex", "set auto-solib-add off", "-p", str(self.pid)]
        for command in commands:
            args += ["-ex", command]
        subprocess.run(args + ["-ex", "detach"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)

    def malloc_info(self, name):
        target = f"{self.path}.{name}.xml"
        self.gdb("sharedlibrary libc.so",
                 f'set $f = ((void*(*)(const char*, const char*)) fopen)("{target}", "w")',
                 "call ((int(*)(int, void*)) malloc_info)(0, $f)",
                 "call ((int(*)(void*)) fclose)($f)")

    def start(self, pid):
        self.pid = pid
        self.malloc_info("start")
        self.log = open(self.path + ".log", "w")
        self.process = subprocess.Popen(["heaptrack", "-o", self.path, "-p", str(pid)], stdout=self.log,
                                        stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 120
        while time.monotonic() < deadline and self.process.poll() is None:
            with open(self.path + ".log") as f:
                if "injection finished" in f.read():
                    break
            time.sleep(0.2)
        print(f"# heaptrack attached to {pid}", flush=True)

    def stop(self, pid):
        """Ends the recording before the program ends, so that what it holds at the end is in it."""
        if self.process is None:
            return
        if pid == self.pid:
            self.malloc_info("end")
            self.gdb("sharedlibrary libheaptrack_inject", "call (void) heaptrack_stop()")
        else:
            print("# the program heaptrack was attached to ended before the end of the soak", flush=True)
        try:
            self.process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.process.terminate()
        self.log.close()
        print(f"# heaptrack recording: {self.path}.zst (tools/heap_growth.py {self.path}.zst)", flush=True)


class Soak:
    def __init__(self, app, minutes, seed, sound=False):
        self.app, self.minutes, self.seed = app, minutes, seed
        self.rng = random.Random(seed)
        self.boxes, ini = desktop.skin_boxes(app)
        self.manual_size = (int(ini["Manual"].get("manualwidth", "480")), int(ini["Manual"].get("manualheight", "360"))) \
            if ini.has_section("Manual") else (480, 360)
        self.display = desktop.Display()
        self.config_home = tempfile.mkdtemp(prefix="quibbler-soak-config-")
        self.shell = tempfile.mkdtemp(prefix="quibbler-soak-shell-")
        self.shell_log = os.path.join(self.shell, "opened.txt")
        stub = os.path.join(self.shell, "xdg-open")
        with open(stub, "w") as f:
            f.write(f'#!/bin/sh\necho "$@" >> "{self.shell_log}"\n')
        os.chmod(stub, 0o755)
        self.display.env["PATH"] = self.shell + os.pathsep + self.display.env.get("PATH", "")
        self.display.env.pop("XDG_CURRENT_DESKTOP", None)
        # With sound: the first driver, which the program runs on SDL's silent device here.
        self.start_settings = dict(START_SETTINGS, SoundMode="0") if sound else START_SETTINGS
        self.program = None
        self.started = time.monotonic()
        self.action_count = 0
        self.actions = collections.Counter()
        self.seen_views = set()
        self.exits, self.crashes, self.crash_logs = 0, 0, []
        self.starts = 0
        self.recent = collections.deque(maxlen=6)
        self.lock = threading.Lock()

    # -- the program ------------------------------------------------------------------

    def pid(self):
        with self.lock:
            p = self.program
        return p.process.pid if p and p.process.poll() is None else None

    def settings(self):
        parser = configparser.ConfigParser(interpolation=None)
        parser.optionxform = str
        parser.read(os.path.join(self.config_home, "Tamrick", "Larkspur50.conf"))
        return dict(parser["General"]) if parser.has_section("General") else {}

    def start(self):
        # Whatever the last run changed, the next start skips the start dialog.
        values = dict(self.settings(), **{k: v for k, v in self.start_settings.items() if k != "FullscreenMode"})
        values.setdefault("FullscreenMode", "0")
        folder = os.path.join(self.config_home, "Tamrick")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "Larkspur50.conf"), "w") as f:
            f.write("[General]\n" + "".join(f"{k}={v}\n" for k, v in values.items()))
        with self.lock:
            self.program = desktop.Program(self.display, self.app, config_home=self.config_home)
        self.starts += 1
        self.main = self.display.find_window("Quibbler", timeout=20)
        if self.main is None:
            raise RuntimeError("the program shows no main window")
        time.sleep(0.5)

    def check_alive(self):
        """Starts the program again when it ended; counts the end as an exit or a crash."""
        code = self.program.process.poll()
        if code is None:
            return True
        self.program.stop()
        self.display.xdotool("keyup", *self.held_keys())
        self.display.xdotool("mouseup", "1")
        with open(os.path.join(self.config_home, "program.log"), errors="replace") as log:
            output = log.read()[-3000:]
        stamp = f"{(time.monotonic() - self.started) / 60:.2f} min"
        if code == 0:
            self.exits += 1
            print(f"# {stamp}: the program ended (code 0) after: {list(self.recent)}; started again", flush=True)
        else:
            self.crashes += 1
            self.crash_logs.append(f"{stamp}: code {code} after {list(self.recent)}\n{output}")
            print(f"# {stamp}: CRASH, code {code}, after: {list(self.recent)}\n{output}", flush=True)
        self.start()
        return False

    def bindings(self):
        stored = self.settings()
        choices = {}
        for n in range(1, 6):
            try:
                choices[n] = int(stored.get(f"Key{n}", DEFAULT_CHOICES[n]))
            except ValueError:
                choices[n] = DEFAULT_CHOICES[n]
        return choices

    def held_keys(self):
        return sorted({keysym(c) for c in self.bindings().values()} | {"1", "2", "3", "Left", "Right"})

    # -- where things are ---------------------------------------------------------------

    def window_named(self, name):
        ids = self.display.xdotool("search", "--onlyvisible", "--name", name).split()
        return ids[-1] if ids else None

    def geometry(self, window):
        try:
            return self.display.geometry(window)
        except (KeyError, ValueError):
            return None

    def fullscreen(self):
        g = self.geometry(self.main)
        return g is not None and g[2:] == (self.display.width, self.display.height)

    def device_origin(self):
        g = self.geometry(self.main)
        if g is None:
            return 0, 0
        if g[2:] == (self.display.width, self.display.height):
            return (self.display.width - DEVICE_WIDTH) // 2, 0
        return g[0], g[1]

    def in_box(self, section):
        x, y, w, h = self.boxes[section]
        ox, oy = self.device_origin()
        return ox + x + self.rng.randint(2, max(2, w - 3)), oy + y + self.rng.randint(2, max(2, h - 3))

    def focused(self, window):
        return window is not None and self.display.xdotool("getwindowfocus").strip() == window

    def escape_in(self, window):
        """Escape to a secondary window, only while it has the keyboard."""
        if self.focused(window):
            self.display.xdotool("key", "Escape")
            return True
        return False

    def visible_windows(self):
        return set(self.display.xdotool("search", "--onlyvisible", "--name", "").split())

    # -- the actions ------------------------------------------------------------------

    def sleep(self, low, high):
        time.sleep(self.rng.uniform(low, high))

    def device_mouse(self):
        d = self.display
        if self.rng.random() < 0.85:
            button = self.rng.choice(list(BUTTON_SECTIONS))
            section = BUTTON_SECTIONS[button]
        else:  # a press on a picture that is no button
            section = self.rng.choice([s for s in self.boxes if s not in BUTTON_SECTIONS.values()])
        d.xdotool("mousemove", *self.in_box(section), "mousedown", "1")
        self.sleep(0.03, 0.6)
        d.xdotool("mouseup", "1")

    def device_keys(self):
        d = self.display
        keys = {name: keysym(self.bindings()[n]) for name, n in BINDING_OF.items()}
        pattern = self.rng.random()
        if pattern < 0.25:  # Game A or B held, maybe silenced with Left, then let go
            game = keys[self.rng.choice(["game_a", "game_b"])]
            d.xdotool("keydown", game)
            self.sleep(0.05, 0.8)
            if self.rng.random() < 0.5:
                d.xdotool("key", keys["left"])
            d.xdotool("keyup", game)
        elif pattern < 0.8:  # the hero or the clock, a few presses
            for _ in range(self.rng.randint(1, 6)):
                key = keys[self.rng.choice(["left", "right", "left", "right", "time"])]
                d.xdotool("keydown", key)
                self.sleep(0.02, 0.25)
                d.xdotool("keyup", key)
                self.sleep(0.02, 0.3)
        else:  # keys bound to nothing, and two held at once
            d.xdotool("key", self.rng.choice(["x", "F8", "F5", "Return", "Tab", "space", "Home", "KP_5"]))
            a, b = keys[self.rng.choice(list(keys))], keys[self.rng.choice(list(keys))]
            d.xdotool("keydown", a, "keydown", b)
            self.sleep(0.05, 0.4)
            d.xdotool("keyup", b, "keyup", a)

    def drag_window(self):
        if self.fullscreen():
            self.device_mouse()
            return
        g = self.geometry(self.main)
        if g is None:
            return
        x, y = self.in_box(self.rng.choice(DRAG_SECTIONS))
        # Towards a place that keeps the whole device on the screen.
        target_x = self.rng.randint(0, self.display.width - DEVICE_WIDTH)
        target_y = self.rng.randint(0, self.display.height - DEVICE_HEIGHT)
        dx, dy = target_x - g[0], target_y - g[1]
        steps = self.rng.randint(2, 8)
        args = ["mousemove", x, y, "mousedown", "1"]
        for i in range(1, steps + 1):
            args += ["mousemove", x + dx * i // steps, y + dy * i // steps]
        self.display.xdotool(*args, "mouseup", "1")

    def open_context_menu(self):
        before = self.visible_windows()
        x, y = self.in_box(1)  # the device's background, in either presentation
        self.display.xdotool("mousemove", x, y, "click", "3")
        time.sleep(0.3)
        popups = self.visible_windows() - before
        return popups.pop() if popups else None

    def menu_item(self, name):
        popup = self.open_context_menu()
        if popup is None:
            return False
        self.display.xdotool("key", *["Down"] * (MENU_ITEMS.index(name) + 1), "Return")
        time.sleep(0.3)
        return True

    def context_menu(self):
        choice = self.rng.random()
        if choice < 0.15:  # opened and closed again
            popup = self.open_context_menu()
            if popup and self.rng.random() < 0.5:
                if popup in self.visible_windows():  # it holds the keyboard while it is open
                    self.display.xdotool("key", "Escape")
            elif popup:
                self.display.xdotool("mousemove", 5, self.display.height - 5, "click", "1")
            self.actions["menu closed"] += 1
            return
        name = self.rng.choice(MENU_ITEMS)
        if name in ("About", "Manual", "Keys"):
            return {"About": self.about, "Manual": self.manual, "Keys": self.key_dialog}[name](by_menu=True)
        if self.menu_item(name):
            self.actions[f"menu {name}"] += 1

    def shortcut(self):
        key = self.rng.choice(["F2", "F3", "F12", "F12"])
        self.display.xdotool("key", key)
        self.actions[key] += 1
        time.sleep(0.4 if key == "F12" else 0.1)

    def about(self, by_menu=False):
        if by_menu:
            self.menu_item("About")
        else:
            self.display.xdotool("key", "F1")
        window = self.display.find_window("About the author...", timeout=3)
        self.actions["about shown"] += 1
        if window is None:
            return
        self.sleep(0.1, 1.0)
        g = self.geometry(window)
        if g and self.rng.random() < 0.4:  # one of the two links: the shell opens it, the window closes
            self.display.xdotool("mousemove", g[0] + 230, g[1] + self.rng.choice([135, 159]), "click", "1")
            self.actions["about link"] += 1
        elif g and self.rng.random() < 0.3:
            self.display.xdotool("mousemove", g[0] + 60, g[1] + 80, "click", "1")  # the portrait: nothing
        time.sleep(0.2)
        window = self.window_named("About the author...")
        if window and not self.escape_in(window) and self.geometry(window):
            g = self.geometry(window)
            self.display.xdotool("mousemove", g[0] + 300, g[1] + 20, "click", "1")  # the keyboard back to it
            time.sleep(0.1)
            self.escape_in(window)

    def manual(self, by_menu=False):
        if by_menu:
            self.menu_item("Manual")
        else:
            self.display.xdotool("key", "F4")
        window = self.display.find_window("Manual", timeout=3)
        self.actions["manual shown"] += 1
        if window is None:
            return
        d = self.display
        for _ in range(self.rng.randint(1, 12)):
            g = self.geometry(window)
            if g is None:
                return
            x, y, w, h = g
            kind = self.rng.random()
            if kind < 0.45:
                key = self.rng.choice(["Left", "Right", "Right"])
                d.xdotool("keydown", key)
                self.sleep(0.02, 0.2)
                d.xdotool("keyup", key)
            elif kind < 0.8:  # the pictured arrows, pressed and held
                ax = x + 12 if self.rng.random() < 0.4 else x + w - 12
                d.xdotool("mousemove", ax, y + h - 11, "mousedown", "1")
                self.sleep(0.02, 0.3)
                d.xdotool("mouseup", "1")
            elif kind < 0.9:  # the page dragged, inside the screen
                px, py = x + w // 2, y + h // 2
                tx = self.rng.randint(w // 2, self.display.width - w // 2)
                ty = self.rng.randint(h // 2, self.display.height - h // 2)
                d.xdotool("mousemove", px, py, "mousedown", "1", "mousemove", (px + tx) // 2, (py + ty) // 2,
                          "mousemove", tx, ty, "mouseup", "1")
            else:
                d.xdotool("mousemove", x + w // 3, y + h // 3, "click", "1")
            self.sleep(0.03, 0.3)
        g = self.geometry(window)
        if g is None:
            return
        if self.rng.random() < 0.5 or not self.escape_in(window):
            d.xdotool("mousemove", g[0] + g[2] - 12, g[1] + 11, "mousedown", "1")  # the pictured cross
            self.sleep(0.02, 0.2)
            d.xdotool("mouseup", "1")
        self.actions["manual paged"] += 1

    def key_dialog(self, by_menu=True):  # it has no shortcut: always from the menu
        self.menu_item("Keys")
        window = self.display.find_window("Key settings", timeout=3)
        self.actions["key dialog shown"] += 1
        if window is None:
            return
        d = self.display
        time.sleep(0.2)
        for _ in range(self.rng.randint(0, 4)):
            for _ in range(self.rng.randint(0, 4)):
                d.xdotool("key", "Tab")
            d.xdotool("type", self.rng.choice("0123456789abcdefghijklmnopqrstuvwxyz"))
            self.sleep(0.03, 0.2)
        if self.rng.random() < 0.2:  # a list opened with the mouse and an item picked
            g = self.geometry(window)
            if g:
                lx, ly = self.rng.choice([(8, 29), (8, 61), (8, 93), (320, 29), (320, 61)])
                d.xdotool("mousemove", g[0] + lx + 60, g[1] + ly + 10, "click", "1")
                time.sleep(0.3)
                d.xdotool("mousemove", g[0] + lx + 60, g[1] + ly + 10 + self.rng.randint(20, 120), "click", "1")
                time.sleep(0.2)
        ending = self.rng.random()
        g = self.geometry(window)
        if ending < 0.4:
            d.xdotool("key", "Return")  # accepts, unless two functions share a key
        elif ending < 0.7 and g:
            d.xdotool("mousemove", g[0] + 224, g[1] + 142, "click", "1")  # - ACCEPT -
        else:
            self.escape_in(window)
        time.sleep(0.3)
        window = self.window_named("Key settings")
        if window:  # refused as a duplicate, or the keyboard was elsewhere: cancel
            if not self.escape_in(window) and self.geometry(window):
                g = self.geometry(window)
                d.xdotool("mousemove", g[0] + 200, g[1] + 10, "click", "1")
                time.sleep(0.1)
                self.escape_in(window)
            self.actions["key dialog cancelled"] += 1
        time.sleep(0.2)

    def game_menu(self):
        if not self.fullscreen():
            self.shortcut()
            return
        d = self.display
        d.xdotool("mousemove", 18, 16, "click", "1")
        time.sleep(0.3)
        row = self.rng.choice(list(GAME_MENU_ROWS))
        if row in (1, 4, 7) and self.rng.random() < 0.7:
            row = self.rng.choice([2, 3, 6, 8, 10, 11])  # the windows have actions of their own
        x, y = self.rng.randint(10, 240), 32 * row + self.rng.randint(4, 28)
        if self.rng.random() < 0.15:  # pressed on the row, let go beside it: closes, runs nothing
            d.xdotool("mousemove", x, y, "mousedown", "1", "mousemove", 600, y, "mouseup", "1")
        else:
            d.xdotool("mousemove", x, y, "click", "1")
        self.actions[f"game menu row {row}"] += 1
        time.sleep(0.4)
        for name in ("About the author...", "Manual", "Key settings"):
            window = self.window_named(name)
            if window:
                self.escape_in(window)
        if self.fullscreen() and self.rng.random() < 0.3:
            d.xdotool("mousemove", 18, 16, "click", "1")  # open and close once more
            time.sleep(0.2)
            d.xdotool("mousemove", 18, 16, "click", "1")

    def idle(self):
        self.sleep(0.5, 4.0)

    # Every window and both presentations, each seen at least once by the running program.
    WARM_UP = ("about", "manual", "key_dialog", "game_menu", "context_menu")

    def every_window_shown(self):
        return all(self.actions[name] > 0 for name in self.WARM_UP) and self.seen_views >= {"win", "full"}

    def tidy(self):
        """Secondary windows left open by an action are closed, and the keyboard goes
        back to the main window, so that keys reach the device."""
        for name in ("About the author...", "Manual", "Key settings"):
            window = self.window_named(name)
            if window and not self.escape_in(window):
                g = self.geometry(window)
                if g:
                    self.display.xdotool("mousemove", g[0] + g[2] // 2, g[1] + 8, "click", "1")
                    time.sleep(0.1)
                    self.escape_in(window)

    ACTIONS = [  # (weight, name)
        (24, "device_mouse"), (24, "device_keys"), (3, "drag_window"), (10, "context_menu"),
        (6, "shortcut"), (4, "about"), (5, "manual"), (4, "key_dialog"), (8, "game_menu"), (8, "idle"),
    ]

    def run(self, sample_period, csv_path, heap=None):
        self.start()
        sampler = Sampler(self, sample_period, csv_path)
        sampler.start()
        end = self.started + self.minutes * 60
        names = [n for _, n in self.ACTIONS]
        weights = [w for w, _ in self.ACTIONS]
        try:
            while time.monotonic() < end:
                name = self.rng.choices(names, weights)[0]
                self.recent.append(name)
                try:
                    getattr(self, name)()
                except (KeyError, ValueError, IndexError):
                    pass  # a window went away under the action
                self.actions[name] += 1
                self.action_count += 1
                self.sleep(0.02, 0.3)
                if self.check_alive() and self.action_count % 5 == 0:
                    self.tidy()
                    self.check_alive()
                if heap and heap.pid is None and self.every_window_shown() and self.pid():
                    heap.start(self.pid())
        finally:
            if heap:
                heap.stop(self.pid())
            sampler.sample()
            sampler.stop.set()
            sampler.join(timeout=5)
        clean = self.close()
        return sampler.rows, clean

    def close(self):
        """A last clean end: Escape on the main window, which must end with code 0."""
        self.tidy()
        self.display.xdotool("mousemove", *self.in_box(1), "click", "1")
        time.sleep(0.2)
        self.display.xdotool("key", "Escape")
        code = self.program.wait(timeout=10)
        self.program.stop()
        return code

    def cleanup(self):
        self.display.close()
        desktop.remove(self.config_home)
        desktop.remove(self.shell)


def slope(rows):
    """Least-squares slope of RSS in kB per minute."""
    if len(rows) < 2:
        return 0.0
    xs, ys = [r["minutes"] for r in rows], [r["rss"] for r in rows]
    mx, my = statistics.fmean(xs), statistics.fmean(ys)
    den = sum((x - mx) ** 2 for x in xs)
    return sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / den if den else 0.0


def near(rows, minutes, count=3):
    """Median RSS of the `count` samples nearest a moment."""
    closest = sorted(rows, key=lambda r: abs(r["minutes"] - minutes))[:count]
    return statistics.median(r["rss"] for r in closest)


def summary(soak, rows, clean, max_growth, max_warm_growth_mb):
    print("\n== soak summary ==")
    print(f"date {datetime.date.today().isoformat()}, seed {soak.seed}, {soak.minutes:g} min, "
          f"{soak.action_count} actions, {soak.starts} start(s)")
    print("actions: " + ", ".join(f"{k} {v}" for k, v in sorted(soak.actions.items())))
    opened = 0
    if os.path.exists(soak.shell_log):
        with open(soak.shell_log) as f:
            opened = sum(1 for _ in f)
    print(f"shell opens (stubbed): {opened}")
    print(f"crashes: {soak.crashes}; exits (restarted): {soak.exits}; last end by Escape: code {clean}")
    failed = soak.crashes > 0 or clean != 0
    # Memory over the life of the last process: a restart starts a new curve.
    last = [r for r in rows if r["pid"] == rows[-1]["pid"]] if rows else []
    if len(last) >= 6:
        t0, t1 = last[0]["minutes"], last[-1]["minutes"]
        third = t0 + (t1 - t0) / 3
        start, middle, end = last[0]["rss"], near(last, (t0 + t1) / 2), near(last, t1)
        at_third = near(last, third)
        growth = 100.0 * (end - at_third) / at_third
        tail = [r for r in last if r["minutes"] >= third]
        cpus = [r["cpu"] for r in last if r["cpu"] is not None]
        print(f"RSS kB: start {start}, middle {middle:.0f}, end {end:.0f}; peak (VmHWM) {max(r['hwm'] for r in last)}")
        print(f"RSS from the first third to the end: {growth:+.1f} % (limit {max_growth:g} %); "
              f"slope over the last two thirds {slope(tail):+.1f} kB/min")
        # The fullscreen frame is some megabytes larger: compare like with like too.
        for view, label in (("win", "windowed"), ("full", "fullscreen")):
            early = [r["rss"] for r in last if r["view"] == view and r["minutes"] < third]
            late = [r["rss"] for r in last if r["view"] == view and r["minutes"] >= t1 - (t1 - t0) / 3]
            if early and late:
                print(f"RSS median {label}: first third {statistics.median(early):.0f}, last third "
                      f"{statistics.median(late):.0f} kB ({len(early)} and {len(late)} samples)")
        # What the memory is: anonymous (heap: pictures, frames, caches), mapped files
        # (the program and its libraries), shared (the X server's picture of the window).
        for label, r in (("start", last[0]), ("end", last[-1])):
            print(f"RSS {label}: anon {r['anon'] / 1024:.1f} MB, file {r['file'] / 1024:.1f} MB, "
                  f"shmem {r['shmem'] / 1024:.1f} MB")
        warm = next((i for i, r in enumerate(last) if r["warm"]), None)
        if warm is not None:
            # Like with like: the fullscreen presentation holds a backdrop and a larger window.
            print(f"every window shown once by minute {last[warm]['minutes']:.1f}")
            for view, label in (("win", "windowed"), ("full", "fullscreen")):
                after = [r for r in last[warm:] if r["view"] == view]
                if not after:
                    continue
                grown = (max(r["rss"] for r in after) - after[0]["rss"]) / 1024
                print(f"  {label}: RSS {after[0]['rss'] / 1024:.1f} MB then, largest growth after it {grown:+.1f} MB "
                      f"(bound {max_warm_growth_mb:g} MB), at the end {(after[-1]['rss'] - after[0]['rss']) / 1024:+.1f} MB")
                failed |= grown > max_warm_growth_mb
        else:
            print("not every window was shown: no growth after the warm-up to report")
        print(f"CPU: mean {statistics.fmean(cpus):.1f} %, max {max(cpus):.1f} % (of one core, 10 s samples)")
        print(f"open files: {last[0]['fds']} -> {last[-1]['fds']}; threads {last[0]['threads']} -> "
              f"{last[-1]['threads']}; Xvfb RSS kB {last[0]['xvfb']} -> {last[-1]['xvfb']}")
        if t1 - t0 < 0.6 * soak.minutes:
            print(f"note: the last process ran {t1 - t0:.1f} of {soak.minutes:g} min")
        failed |= growth > max_growth
    else:
        print("too few samples of one process for the memory figures")
    for log in soak.crash_logs:
        print("\n-- crash --\n" + log)
    print("RESULT: " + ("FAIL" if failed else "PASS"))
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("target", nargs="?", default=os.path.join(ROOT, "build"),
                        help="a build folder (installed into a temporary prefix) or an install prefix")
    parser.add_argument("--minutes", type=float, default=30)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--sample", type=float, default=10, help="seconds between samples")
    parser.add_argument("--csv", help="also write the samples to this file")
    parser.add_argument("--max-growth", type=float, default=10, help="percent of RSS allowed to grow")
    parser.add_argument("--max-warm-growth", type=float, default=2,
                        help="MB RSS may grow once every window has been shown once")
    parser.add_argument("--sound", action="store_true",
                        help="play with a sound driver chosen (SDL's silent dummy device)")
    parser.add_argument("--heaptrack", metavar="FILE",
                        help="record the allocations after the warm-up with heaptrack into FILE.zst")
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else time.time_ns() % 1_000_000
    installed = None
    if os.path.exists(os.path.join(args.target, "quibbler-sim")):
        app = args.target
    elif os.path.exists(os.path.join(args.target, "CMakeCache.txt")):
        app = installed = desktop.install(args.target)
    else:
        sys.exit(f"{args.target}: neither a build folder nor an install prefix")
    print(f"soak of {app}, {args.minutes:g} min, seed {seed} (replay with --seed {seed})", flush=True)
    soak = Soak(app, args.minutes, seed, args.sound)
    try:
        heap = HeapRecording(args.heaptrack) if args.heaptrack else None
        rows, clean = soak.run(args.sample, args.csv, heap)
        status = summary(soak, rows, clean, args.max_growth, args.max_warm_growth)
    finally:
        soak.cleanup()
        if installed:
            desktop.remove(installed)
    sys.exit(status)


if __name__ == "__main__":
    main()
