"""The window benchmark: the real program's window against a floor, on a real X
display (its own Xvfb, 1024x768x24), and a table of the figures beside their targets.

The floor is bench_floor, a minimal Qt program that shows one picture of the
device's size (the skin's background) in a frameless window. The figures:

  1. Timer_Game's gaps against the interval in force: bench_window plays Game A
     with a perfect player; beside it, at the same time, bench_floor runs one
     precise timer of Game A's first interval (310 ms).
  2. CPU (user + sys, every thread): bench_window in-process (getrusage) on the time
     face and in the played game; the installed quibbler-sim driven with xdotool keys
     (time face, then an unplayed Game A) beside the idle floor, both read from /proc
     over the same seconds.
  3. Start-up: process spawn to its first window mapped, and to the first drawing
     into that window, both programs alike and alternated. The X server reports both
     (MapNotify on the root window, DamageNotify of a DAMAGE object put on each new
     top-level window) to a bare protocol client of this script, so nothing is
     polled. bench_window adds main() to device on, and the start-up step by step.
  4. Peak memory (VmHWM) of both after the same scenario.

The machine's load is printed with the table: on a busy machine start-up times and
timer gaps spread, so read medians and the fastest runs.

  5. Keys in a game: CPU while Left and Right are pressed 19 times a second (XTEST), and
     key to pixel: from an XTEST press to the first changed pixel of the hero's box, read
     back with GetImage on the same connection (p50, p99 of at least 50 presses).
  6. Fullscreen on a 3840x2160 screen: peak memory.

The CPU figures are taken with "(no sound)" and with a sound driver chosen: SDL's
"dummy" driver (SDL_AUDIODRIVER=dummy), which has no sound card to wait for, but whose
audio thread wakes once per buffer like a real one's while the device is open.

Usage: window_bench.py --build-dir DIR [--starts 11] [--face-seconds 20] [--game-seconds 120]
       [--unplayed-seconds 10] [--sound-game-seconds 60] [--key-rate 19] [--key-seconds 20]
       [--presses 200]
"""

import argparse
import os
import select
import shutil
import socket
import statistics
import struct
import subprocess
import sys
import tempfile
import time

import results as results_file
import sound_onset
import sound_servers

# A returning user's settings: every value the program keeps, no start dialog, windowed.
# SoundMode 2 is "(no sound)", 0 a driver (SDL_AUDIODRIVER names which).
SETTINGS = {"SoundMode": "2", "SplashScreen": "0", "FullscreenMode": "0",
            "Key1": "2", "Key2": "3", "Key3": "4", "Key4": "39", "Key5": "40", "HiScore1": "0", "HiScore2": "0"}
WITH_SOUND = dict(SETTINGS, SoundMode="0")
FIRST_RUN = {}  # an empty settings store: the start dialog is shown
KEYSYM = {"Left": 0xFF51, "Right": 0xFF53, "1": 0x31, "3": 0x33}
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


# --- The X display --------------------------------------------------------------

class Xvfb:
    """Xvfb on a display number the server picks itself (so two benchmarks or tests
    never share one), black root, no key repeat."""

    def __init__(self, width=1024, height=768):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24", "-br", "-nolisten", "tcp"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(write_end,))
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 10
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            if not select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))[0]:
                break
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        if not number.strip().isdigit():
            self.process.kill()
            raise RuntimeError("Xvfb did not start")
        self.name = f":{int(number)}"
        self.env = dict(os.environ, DISPLAY=self.name)
        self.env.pop("WAYLAND_DISPLAY", None)
        subprocess.run(["xset", "r", "off"], env=self.env, check=False)

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=10)

    def xdotool(self, *args):
        subprocess.run(["xdotool", *map(str, args)], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def screenshot(self):
        png = subprocess.run(["import", "-window", "root", "png:-"], env=self.env, capture_output=True,
                             check=True).stdout
        ppm = subprocess.run(["convert", "png:-", "ppm:-"], input=png, capture_output=True, check=True).stdout
        return Picture(ppm)


class Picture:
    def __init__(self, ppm):
        parts = ppm.split(maxsplit=4)
        self.width, self.height, self.data = int(parts[1]), int(parts[2]), parts[4]

    def region(self, x, y, w, h):
        rows = []
        for py in range(max(0, y), min(self.height, y + h)):
            start = (py * self.width + max(0, x)) * 3
            rows.append(self.data[start:start + 3 * (min(self.width, x + w) - max(0, x))])
        return b"".join(rows)


def pad4(n):
    return (n + 3) & ~3


class WindowWatcher:
    """A bare X11 protocol client that hears of top-level windows the moment they are
    mapped and first drawn into: it asks for the root window's substructure events,
    and puts a DAMAGE object on every top-level window as it is created."""

    CHANGE_WINDOW_ATTRIBUTES, GET_GEOMETRY, QUERY_EXTENSION = 2, 14, 98
    CREATE_NOTIFY, MAP_NOTIFY = 16, 19
    SUBSTRUCTURE_NOTIFY_MASK, CW_EVENT_MASK = 0x80000, 0x800
    DAMAGE_QUERY_VERSION, DAMAGE_CREATE, DAMAGE_REPORT_NON_EMPTY = 0, 1, 3

    def __init__(self, display):
        number = display.lstrip(":").split(".")[0]
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(f"/tmp/.X11-unix/X{number}")
        self.sock.sendall(struct.pack("<cxHHHHxx", b"l", 11, 0, 0, 0))
        status, reason_length, _, _, length = struct.unpack("<BBHHH", self._read(8))
        body = self._read(length * 4)
        if status != 1:
            raise RuntimeError("the X server refused the connection: " + body[:reason_length].decode(errors="replace"))
        self.id_base, self.id_mask = struct.unpack_from("<II", body, 4)
        vendor_length = struct.unpack_from("<H", body, 16)[0]
        formats = body[21]
        self.root = struct.unpack_from("<I", body, 32 + pad4(vendor_length) + 8 * formats)[0]
        self.next_id = 1
        self.mapped, self.drawn, self.map_order = {}, {}, []
        self.damage_opcode = self.damage_event = None  # until the server names them
        self.sock.sendall(struct.pack("<BxHIII", self.CHANGE_WINDOW_ATTRIBUTES, 4, self.root,
                                      self.CW_EVENT_MASK, self.SUBSTRUCTURE_NOTIFY_MASK))
        name = b"DAMAGE"
        self.sock.sendall(struct.pack("<BxHHxx", self.QUERY_EXTENSION, 2 + pad4(len(name)) // 4, len(name))
                          + name.ljust(pad4(len(name)), b"\0"))
        reply = self._reply(self.QUERY_EXTENSION)
        if not reply[8]:
            raise RuntimeError("the X server has no DAMAGE extension")
        self.damage_opcode, self.damage_event = reply[9], reply[10]
        # A client names the version it speaks before any other DAMAGE request.
        self.sock.sendall(struct.pack("<BBHII", self.damage_opcode, self.DAMAGE_QUERY_VERSION, 3, 1, 1))
        self._reply(self.damage_opcode)

    def _read(self, n, deadline=None):
        data = b""
        while len(data) < n:
            if deadline is not None:
                remaining = deadline - time.monotonic()
                if remaining <= 0 or not select.select([self.sock], [], [], remaining)[0]:
                    raise TimeoutError
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise RuntimeError("the X server closed the connection")
            data += chunk
        return data

    def _next(self, deadline):
        """The next packet; events are noted as they come, with the time they came."""
        packet = self._read(32, deadline)
        at = time.monotonic()
        code = packet[0] & 0x7F
        if code == self.CREATE_NOTIFY:
            parent, window = struct.unpack_from("<II", packet, 4)
            if parent == self.root:  # watch it before it can be drawn into
                damage = self.id_base | (self.next_id & self.id_mask)
                self.next_id += 1
                self.sock.sendall(struct.pack("<BBHIIBxxx", self.damage_opcode, self.DAMAGE_CREATE, 4, damage,
                                              window, self.DAMAGE_REPORT_NON_EMPTY))
        elif code == self.MAP_NOTIFY:
            event, window = struct.unpack_from("<II", packet, 4)
            if event == self.root and window not in self.mapped:
                self.mapped[window] = at
                self.map_order.append(window)
        elif code == self.damage_event:
            self.drawn.setdefault(struct.unpack_from("<I", packet, 4)[0], at)
        return packet

    def _reply(self, opcode, timeout=5):
        deadline = time.monotonic() + timeout
        while True:
            packet = self._next(deadline)
            if packet[0] == 1:
                return packet
            if packet[0] == 0 and packet[10] == opcode:
                raise RuntimeError(f"X request {opcode} failed with error {packet[1]}")

    def first_mapped(self, timeout):
        """(monotonic time, window) of the first top-level window mapped from now on."""
        deadline = time.monotonic() + timeout
        while not self.map_order:
            self._next(deadline)
        window = self.map_order[0]
        return self.mapped[window], window

    def first_drawn(self, window, timeout):
        """Monotonic time of the first drawing into the window."""
        deadline = time.monotonic() + timeout
        while window not in self.drawn:
            self._next(deadline)
        return self.drawn[window]

    def geometry(self, window):
        self.sock.sendall(struct.pack("<BxHI", self.GET_GEOMETRY, 2, window))
        return struct.unpack_from("<hhHH", self._reply(self.GET_GEOMETRY), 12)

    def close(self):
        self.sock.close()


class KeyProbe(WindowWatcher):
    """Presses keys the way a keyboard does (the XTEST extension) and reads the screen
    back (GetImage) on the same connection, so a press and the look after it are timed
    against each other without another process in between."""

    GET_IMAGE, GET_KEYBOARD_MAPPING = 73, 101
    KEY_PRESS, KEY_RELEASE = 2, 3

    def __init__(self, display):
        super().__init__(display)
        name = b"XTEST"
        self.sock.sendall(struct.pack("<BxHHxx", self.QUERY_EXTENSION, 2 + pad4(len(name)) // 4, len(name))
                          + name.ljust(pad4(len(name)), b"\0"))
        reply = self._reply(self.QUERY_EXTENSION)
        if not reply[8]:
            raise RuntimeError("the X server has no XTEST extension")
        self.xtest = reply[9]
        self.keycodes = self._keycodes()

    def _reply_body(self, opcode):
        header = self._reply(opcode)
        return header, self._read(struct.unpack_from("<I", header, 4)[0] * 4)

    def _keycodes(self):
        low, high = 8, 255
        self.sock.sendall(struct.pack("<BxHBBxx", self.GET_KEYBOARD_MAPPING, 2, low, high - low + 1))
        header, body = self._reply_body(self.GET_KEYBOARD_MAPPING)
        per = header[1]
        codes = {}
        for i in range((len(body) // 4) // max(per, 1)):
            for j in range(per):
                codes.setdefault(struct.unpack_from("<I", body, 4 * (i * per + j))[0], low + i)
        return codes

    def key(self, keysym, press):
        self.sock.sendall(struct.pack("<BBHBBHIIIIhhIHBB", self.xtest, 2, 9, self.KEY_PRESS if press else self.KEY_RELEASE,
                                      self.keycodes[keysym], 0, 0, self.root, 0, 0, 0, 0, 0, 0, 0, 0))

    def image(self, x, y, w, h):
        self.sock.sendall(struct.pack("<BBHIhhHHI", self.GET_IMAGE, 2, 5, self.root, x, y, w, h, 0xFFFFFFFF))
        return self._reply_body(self.GET_IMAGE)[1]


# --- Processes ------------------------------------------------------------------

def write_settings(config_home, settings=None):
    folder = os.path.join(config_home, "Tamrick")
    os.makedirs(folder, exist_ok=True)
    settings = SETTINGS if settings is None else settings
    with open(os.path.join(folder, "Larkspur50.conf"), "w") as f:
        f.write("[General]\n" + "".join(f"{k}={v}\n" for k, v in settings.items()))


def cpu_seconds(pid):
    """User + system time of the process so far. The scheduler's own account per thread
    (nanoseconds) where the kernel keeps it, else /proc/<pid>/stat's clock ticks."""
    total, found = 0, False
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            try:
                with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                    total += int(f.read().split()[0])
                    found = True
            except (FileNotFoundError, ProcessLookupError):
                pass  # a thread that just ended
    except FileNotFoundError:
        pass
    if found:
        return total / 1e9
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS  # utime, stime


def peak_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return -1


def cpu_percent_over(pids, seconds):
    """The share of a core each process used over the same seconds."""
    wall, cpu = time.monotonic(), [cpu_seconds(pid) for pid in pids]
    time.sleep(seconds)
    elapsed = time.monotonic() - wall
    return [(cpu_seconds(pid) - before) / elapsed * 100.0 for pid, before in zip(pids, cpu)]


class Run:
    """One program started in the program folder, with the display watched for its first window."""

    def __init__(self, display, command, cwd, env):
        watcher = WindowWatcher(display.name)
        try:
            spawned = time.monotonic()
            self.process = subprocess.Popen(command, cwd=cwd, env=env, stdout=subprocess.DEVNULL,
                                            stderr=subprocess.DEVNULL)
            mapped, window = watcher.first_mapped(timeout=30)
            self.start_ms = (mapped - spawned) * 1000.0
            self.drawn_ms = (watcher.first_drawn(window, timeout=30) - spawned) * 1000.0
            self.geometry = watcher.geometry(window)
        finally:
            watcher.close()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def figures(text):
    values = {}
    for line in text.splitlines():
        parts = line.split()
        if len(parts) == 2:
            try:
                values[parts[0]] = float(parts[1])
            except ValueError:
                values[parts[0]] = parts[1]
    return values


def run_to_end(command, cwd, env, timeout):
    return run_together([command], cwd, env, timeout)[0]


def run_together(commands, cwd, env, timeout):
    """Runs the commands at the same time and returns the figures each printed."""
    processes = [subprocess.Popen(c, cwd=cwd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
                 for c in commands]
    results = []
    try:
        for command, process in zip(commands, processes):
            out, err = process.communicate(timeout=timeout)
            if process.returncode != 0:
                raise RuntimeError(f"{os.path.basename(command[0])} failed ({process.returncode}): {err.strip()[-500:]}")
            results.append(figures(out))
    finally:
        for process in processes:
            if process.poll() is None:
                process.kill()
                process.wait()
    return results


def hero_box(app_dir, window):
    """The hero's pictures (skin sections 54 to 67) on the screen: one box round them all."""
    import configparser
    ini = configparser.ConfigParser(interpolation=None, strict=False)
    ini.read(os.path.join(app_dir, "Config.ini"), encoding="latin-1")
    boxes = [tuple(int(ini[f"Image{n}"][k]) for k in ("Left", "Top", "Width", "Height")) for n in range(54, 68)]
    left, top = min(b[0] for b in boxes), min(b[1] for b in boxes)
    right, bottom = max(b[0] + b[2] for b in boxes), max(b[1] + b[3] for b in boxes)
    return window[0] + left, window[1] + top, right - left, bottom - top


def start_game(probe):
    probe.key(KEYSYM["1"], True)
    time.sleep(0.1)
    probe.key(KEYSYM["1"], False)
    time.sleep(3.3)  # Timer_Game_Start's 3100 ms


LATE_MS = 100


def key_to_pixel(display, command, app_dir, env, presses):
    """Milliseconds from an XTEST press of Left or Right, in a running Game A, to the first
    GetImage of the hero's box that differs from the box before the press. Only a press
    that moved the hero counts: the box must then look as it did after the last counted
    press of the same key (the first press of each key only sets that look). A press
    that changes nothing within 250 ms (a reprise, the game over), or that something
    else changed (an item passing through the box, a miss), is not counted; the game is
    started again when presses stop moving the hero. A move later than LATE_MS comes
    from the device holding the hero in a sequence (a hit, a miss) when the key came,
    not from drawing: those are returned apart, as `late`."""
    run = Run(display, command, app_dir, env)
    probe = KeyProbe(display.name)
    samples, late, idle, moved = [], [], 0, {}
    try:
        box = hero_box(app_dir, run.geometry)
        time.sleep(0.5)
        start_game(probe)
        deadline = time.monotonic() + 60 + presses * 0.5
        side = "Left"
        while len(samples) < presses and time.monotonic() < deadline:
            before = probe.image(*box)
            pressed = time.monotonic()
            probe.key(KEYSYM[side], True)
            changed = after = None
            while time.monotonic() - pressed < 0.25:
                after = probe.image(*box)
                if after != before:
                    changed = time.monotonic()
                    break
            probe.key(KEYSYM[side], False)
            if changed is None:
                idle += 1
                if idle >= 4:
                    start_game(probe)
                    idle = 0
                    moved.clear()
            else:
                idle = 0
                if moved.get(side) == after:
                    ms = (changed - pressed) * 1000.0
                    (samples if ms <= LATE_MS else late).append(ms)
                moved[side] = after
            side = "Right" if side == "Left" else "Left"
            time.sleep(0.12)
    finally:
        probe.close()
        run.stop()
    return samples, late


def cpu_at_key_rate(display, command, app_dir, env, rate, seconds):
    """CPU of the program in a Game A while Left and Right are pressed `rate` times a second."""
    run = Run(display, command, app_dir, env)
    probe = KeyProbe(display.name)
    try:
        time.sleep(0.5)
        start_game(probe)
        period = 1.0 / rate
        wall, cpu = time.monotonic(), cpu_seconds(run.process.pid)
        side, n = "Left", 0
        while time.monotonic() - wall < seconds:
            probe.key(KEYSYM[side], True)
            time.sleep(period / 2)
            probe.key(KEYSYM[side], False)
            side = "Right" if side == "Left" else "Left"
            n += 1
            time.sleep(max(0.0, wall + n * period - time.monotonic()))
        elapsed = time.monotonic() - wall
        return (cpu_seconds(run.process.pid) - cpu) / elapsed * 100.0
    finally:
        probe.close()
        run.stop()


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100.0 * (len(ordered) - 1))))]


# --- The benchmark --------------------------------------------------------------

def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build-dir", default=os.environ.get("QUIBBLER_BUILD_DIR"),
                        help="the CMake build folder (default: $QUIBBLER_BUILD_DIR)")
    parser.add_argument("--starts", type=int, default=11, help="start-up runs of each program (after one warm-up)")
    parser.add_argument("--face-seconds", type=float, default=20)
    parser.add_argument("--game-seconds", type=float, default=120)
    parser.add_argument("--unplayed-seconds", type=float, default=10)
    parser.add_argument("--sound-game-seconds", type=float, default=60, help="Game A played with a sound driver")
    parser.add_argument("--key-rate", type=float, default=19, help="key presses a second in a game")
    parser.add_argument("--key-seconds", type=float, default=20)
    parser.add_argument("--presses", type=int, default=200, help="presses timed from key to pixel (at least 50)")
    parser.add_argument("--server-seconds", type=float, default=20,
                        help="each CPU figure of the pass with real sound servers")
    parser.add_argument("--server-presses", type=int, default=10,
                        help="key to first sample: presses after a rest, and as many with the output open")
    parser.add_argument("--servers", default="pipewire,pulseaudio",
                        help="the real sound servers measured, in order (empty: none)")
    parser.add_argument("--servers-only", action="store_true", help="only the pass with real sound servers")
    parser.add_argument("--write-results", action="store_true",
                        help="also write the tables into bench/RESULTS.md, each in place of its last")
    args = parser.parse_args()
    if not args.build_dir:
        parser.error("--build-dir is needed")
    build = os.path.abspath(args.build_dir)
    app_dir = os.path.join(build, "app")
    program = os.path.join(app_dir, "quibbler-sim")
    bench_window = os.path.join(build, "bench", "bench_window")
    bench_floor = os.path.join(build, "bench", "bench_floor")
    picture = os.path.join(app_dir, "Graphics", "Skin", "im_background.png")
    for path in (program, bench_window, bench_floor, picture):
        if not os.path.exists(path):
            sys.exit(f"missing {path}: build the project first")

    if args.servers_only:
        return servers_pass(args, program, bench_window, app_dir)

    display = Xvfb()
    config_home = tempfile.mkdtemp(prefix="quibbler-bench-config-")
    # Games played to their end are kept in a data folder of the bench's own.
    env = dict(display.env, XDG_CONFIG_HOME=config_home, XDG_DATA_HOME=os.path.join(config_home, "data"),
               SDL_AUDIODRIVER="dummy")
    floor_command = [bench_floor, "--picture", picture]
    results = {}
    try:
        log = lambda text: print(text, file=sys.stderr, flush=True)  # noqa: E731

        results["load_before"] = os.getloadavg()
        # 3. Start-up, alternating the programs so all meet the same caches: the program
        # for a returning user (every setting stored, no start dialog) and for a first
        # run (an empty store: the start dialog), beside the floor; bench_window says
        # where the program's time to switch-on goes.
        log(f"start-up: {args.starts} runs of each after a warm-up")
        kinds = (("program", [program], SETTINGS), ("first run", [program], FIRST_RUN), ("floor", floor_command, SETTINGS))
        starts = {name: [] for name, _, _ in kinds}
        drawn = {name: [] for name, _, _ in kinds}
        inside, floor_inside = [], []
        for i in range(args.starts + 1):
            for name, command, settings in kinds:
                write_settings(config_home, settings)
                run = Run(display, command, app_dir, env)
                run.stop()
                if i > 0:
                    starts[name].append(run.start_ms)
                    drawn[name].append(run.drawn_ms)
                results[f"{name}_window"] = run.geometry
            write_settings(config_home)
            steps = run_to_end([bench_window, "--scenario", "time", "--seconds", "0.2", "--app-dir", app_dir],
                               app_dir, env, 60)
            floor_steps = run_to_end(floor_command + ["--seconds", "0.2"], app_dir, env, 60)
            if i > 0:
                inside.append(steps)
                floor_inside.append(floor_steps["main_to_first_paint_ms"])
        results["inside"] = {key: statistics.median(run[key] for run in inside)
                             for key in inside[0] if key.startswith(("start_", "main_to_"))}
        results["floor_inside"] = statistics.median(floor_inside)

        # 2 and 4, both programs side by side over the same seconds: the installed
        # program on the time face, then an unplayed Game A, worked by keys; the floor
        # idle. The floor is mapped first, so the program's window is on top and has
        # the keyboard. Once with "(no sound)", once with a driver.
        for suffix, settings in (("", SETTINGS), ("_sound", WITH_SOUND)):
            log(f"quibbler-sim by keys{' with a sound driver' if suffix else ''}, beside the floor: "
                "time face, then an unplayed game")
            floor_run = Run(display, floor_command, app_dir, env)
            write_settings(config_home, settings)
            run = Run(display, [program], app_dir, env)
            try:
                x, y, w, h = run.geometry
                time.sleep(1.0)
                lit = display.screenshot().region(x, y, w, h)
                results["program_drawn" + suffix] = lit.count(b"\x00") < len(lit) * 0.9
                display.xdotool("key", "3")  # Time: the all-segments test gives way to the time face
                time.sleep(4.0)  # past the audio device's rest after the last effect
                face = display.screenshot().region(x, y, w, h)
                results["program_time_key" + suffix] = face != lit
                results["program_cpu_face" + suffix], results["floor_cpu_idle" + suffix] = cpu_percent_over(
                    [run.process.pid, floor_run.process.pid], args.face_seconds)
                display.xdotool("keydown", "1")  # Game A: its ready face while held, play on release
                time.sleep(0.1)
                display.xdotool("keyup", "1")
                time.sleep(3.3)  # Timer_Game_Start's 3100 ms
                results["program_game_key" + suffix] = display.screenshot().region(x, y, w, h) != face
                results["program_cpu_unplayed" + suffix], = cpu_percent_over([run.process.pid], args.unplayed_seconds)
                results["program_peak_kib" + suffix] = peak_kib(run.process.pid)
                results["floor_peak_kib" + suffix] = peak_kib(floor_run.process.pid)
            finally:
                run.stop()
                floor_run.stop()

        # Keys pressed fast in a game, and how soon a press shows: without sound, and
        # the rate with a driver too.
        for suffix, settings in (("", SETTINGS), ("_sound", WITH_SOUND)):
            log(f"Game A at {args.key_rate:g} key presses/s{' with a sound driver' if suffix else ''}")
            write_settings(config_home, settings)
            results["cpu_keys" + suffix] = cpu_at_key_rate(display, [program], app_dir, env, args.key_rate,
                                                           args.key_seconds)
        results["cpu_keys_floor"] = cpu_at_key_rate(display, floor_command, app_dir, env, args.key_rate, args.key_seconds)
        log(f"key to pixel: {args.presses} presses")
        write_settings(config_home)
        results["key_to_pixel"], results["key_to_pixel_late"] = key_to_pixel(display, [program], app_dir, env,
                                                                             args.presses)

        # Fullscreen on a large screen: peak memory after the first picture.
        log("fullscreen on a 3840x2160 screen")
        large = Xvfb(3840, 2160)
        try:
            large_env = dict(env, DISPLAY=large.name)
            peaks = []
            for _ in range(3):
                write_settings(config_home, dict(SETTINGS, FullscreenMode="1"))
                run = Run(large, [program], app_dir, large_env)
                time.sleep(2.0)
                peaks.append(peak_kib(run.process.pid))
                run.stop()
            results["fullscreen_peak_kib"] = statistics.median(peaks)
        finally:
            large.close()

        # 1 and 2 in-process: the real window on the time face, then played, the played
        # game side by side with the floor's one timer so both meet the same machine.
        for suffix, settings in (("", SETTINGS), ("_sound", WITH_SOUND)):
            log(f"bench_window: time face {args.face_seconds:g} s{' with a sound driver' if suffix else ''}")
            write_settings(config_home, settings)
            results["face" + suffix] = run_to_end([bench_window, "--scenario", "time", "--seconds",
                                                   str(args.face_seconds), "--app-dir", app_dir],
                                                  app_dir, env, args.face_seconds + 60)
        log(f"bench_window: Game A played {args.game_seconds:g} s, beside bench_floor's 310 ms precise timer")
        write_settings(config_home)
        results["game"], results["floor_ticks"] = run_together(
            [[bench_window, "--scenario", "game", "--seconds", str(args.game_seconds), "--app-dir", app_dir],
             floor_command + ["--seconds", str(args.game_seconds), "--tick-ms", "310"]],
            app_dir, env, args.game_seconds + 60)
        log(f"bench_window: Game A played {args.sound_game_seconds:g} s with a sound driver")
        write_settings(config_home, WITH_SOUND)
        results["game_sound"] = run_to_end(
            [bench_window, "--scenario", "game", "--seconds", str(args.sound_game_seconds), "--app-dir", app_dir],
            app_dir, env, args.sound_game_seconds + 60)
        results["load_after"] = os.getloadavg()
    finally:
        display.close()
        shutil.rmtree(config_home, ignore_errors=True)

    print_table(results, starts, drawn, args)
    print()
    return servers_pass(args, program, bench_window, app_dir)


def servers_pass(args, program, bench_window, app_dir):
    """Sound chosen as a user chooses it, on each real sound server in turn."""
    kinds = [k for k in args.servers.split(",") if k]
    if not kinds:
        return 0
    display = Xvfb()
    config_home = tempfile.mkdtemp(prefix="quibbler-bench-config-")
    log = lambda text: print(text, file=sys.stderr, flush=True)  # noqa: E731
    results = []
    try:
        for kind in kinds:
            try:
                results.append(sound_servers.measure(
                    kind, display, program, bench_window, app_dir, config_home, SETTINGS, write_settings,
                    cpu_seconds, Run, KeyProbe, KEYSYM, args.server_seconds, args.server_presses, log))
                results[-1]["whole"] = sound_onset.run(kind, os.path.dirname(app_dir), args.server_presses, 1500, log)
            except RuntimeError as error:
                log(f"{kind}: {error}")
                results.append({"server": kind, "error": str(error)})
    finally:
        display.close()
        shutil.rmtree(config_home, ignore_errors=True)
    print(f"real sound servers, machine load {os.getloadavg()[0]:.1f} on {os.cpu_count()} CPUs")
    table = sound_servers.print_servers(results, args.server_seconds, percentile)
    if args.write_results:
        results_file.write_section("sound servers", results_file.run_line(
            f"`--servers-only --servers {args.servers} --server-seconds {args.server_seconds:g} "
            f"--server-presses {args.server_presses}`") + "\n\n" + table)
    return 0


def print_table(r, starts, drawn, args):
    game, face, floor, inside = r["game"], r["face"], r["floor_ticks"], r["inside"]
    med = {name: statistics.median(values) for name, values in starts.items()}
    span = {name: f"{min(v):.0f}-{max(v):.0f}" for name, v in starts.items()}
    start_ratio = med["program"] / med["floor"]
    drawn_med = {name: statistics.median(values) for name, values in drawn.items()}
    drawn_ratio = drawn_med["program"] / drawn_med["floor"]
    first_ratio = drawn_med["first run"] / drawn_med["floor"]
    mem_ratio = r["program_peak_kib"] / r["floor_peak_kib"]
    mem_ratio_sound = r["program_peak_kib_sound"] / r["floor_peak_kib_sound"]
    presses = r["key_to_pixel"]
    p50, p99 = (percentile(presses, 50), percentile(presses, 99)) if presses else (float("nan"), float("nan"))
    verdict = lambda ok: "met" if ok else "MISSED"  # noqa: E731
    rows = [
        ("Timer_Game |gap - interval| p50, ms", f"{game['tick_p50_ms']:.2f}", f"{floor['tick_p50_ms']:.2f}", "", ""),
        ("Timer_Game |gap - interval| p99, ms", f"{game['tick_p99_ms']:.2f}", f"{floor['tick_p99_ms']:.2f}",
         "p99 <= 0.92 ms", verdict(game["tick_p99_ms"] <= 0.92)),
        ("  worst gap error, ms", f"{game['tick_max_ms']:.2f}", f"{floor['tick_max_ms']:.2f}", "", ""),
        ("  gaps off by more than 2 ms", f"{game['tick_over_2ms']:.0f}", f"{floor['tick_over_2ms']:.0f}", "", ""),
        ("  undisturbed gaps / ticks", f"{game['tick_gaps']:.0f} / {game['tick_count']:.0f}",
         f"{floor['tick_gaps']:.0f} / {floor['tick_count']:.0f}", "", ""),
        (f"CPU, time face, {args.face_seconds:g} s, % of a core", f"{face['cpu_percent']:.3f}",
         f"{r['floor_cpu_idle']:.3f}", "near 0", verdict(face["cpu_percent"] < 0.1)),
        ("  with a sound driver", f"{r['face_sound']['cpu_percent']:.3f}", "", "<= 0.1 %",
         verdict(r["face_sound"]["cpu_percent"] <= 0.1)),
        (f"CPU, Game A played, {args.game_seconds:g} s, %", f"{game['cpu_percent']:.3f}",
         f"{floor['cpu_percent']:.3f}", "< 1 %", verdict(game["cpu_percent"] < 1)),
        (f"  with a sound driver, {args.sound_game_seconds:g} s", f"{r['game_sound']['cpu_percent']:.3f}", "",
         "<= 0.3 %", verdict(r["game_sound"]["cpu_percent"] <= 0.3)),
        (f"CPU, quibbler-sim time face, {args.face_seconds:g} s, %", f"{r['program_cpu_face']:.3f}",
         f"{r['floor_cpu_idle']:.3f}", "near 0", verdict(r["program_cpu_face"] < 0.1)),
        ("  with a sound driver", f"{r['program_cpu_face_sound']:.3f}", f"{r['floor_cpu_idle_sound']:.3f}",
         "<= 0.1 %", verdict(r["program_cpu_face_sound"] <= 0.1)),
        (f"CPU, quibbler-sim Game A unplayed, {args.unplayed_seconds:g} s, %", f"{r['program_cpu_unplayed']:.3f}",
         "", "< 1 %", verdict(r["program_cpu_unplayed"] < 1)),
        ("  with a sound driver", f"{r['program_cpu_unplayed_sound']:.3f}", "", "<= 0.3 %",
         verdict(r["program_cpu_unplayed_sound"] <= 0.3)),
        (f"CPU, Game A at {args.key_rate:g} key presses/s, {args.key_seconds:g} s, %", f"{r['cpu_keys']:.3f}",
         f"{r['cpu_keys_floor']:.3f}",
         "<= 1.5 %", verdict(r["cpu_keys"] <= 1.5)),
        ("  with a sound driver", f"{r['cpu_keys_sound']:.3f}", "", "", ""),
        (f"key to pixel p50 / p99, ms ({len(presses)} presses, {len(r['key_to_pixel_late'])} late)",
         f"{p50:.1f} / {p99:.1f}", "", "p99 <= 16.7 ms", verdict(p99 <= 16.7)),
        (f"start-up, spawn to window mapped, ms (median of {args.starts})", f"{med['program']:.0f}",
         f"{med['floor']:.0f}", "", f"{start_ratio:.2f} x"),
        ("  fastest, ms", f"{min(starts['program']):.0f}", f"{min(starts['floor']):.0f}", "",
         f"{min(starts['program']) / min(starts['floor']):.2f} x"),
        ("  range, ms", span["program"], span["floor"], "", ""),
        ("start-up, spawn to first drawn into the window, ms (median)", f"{drawn_med['program']:.0f}",
         f"{drawn_med['floor']:.0f}", "<= 1.5 x floor", f"{drawn_ratio:.2f} x, " + verdict(drawn_ratio <= 1.5)),
        ("  first run (start dialog), ms (median)", f"{drawn_med['first run']:.0f}", f"{drawn_med['floor']:.0f}",
         "<= 1.5 x floor", f"{first_ratio:.2f} x, " + verdict(first_ratio <= 1.5)),
        (f"start-up in-process: main() to device on, ms (median of {args.starts})",
         f"{inside['main_to_device_on_ms']:.0f}", "", "", ""),
        ("start-up in-process: main() to first paint, ms (median)", f"{inside['main_to_first_paint_ms']:.0f}",
         f"{r['floor_inside']:.0f}", "", ""),
        ("peak memory VmHWM after the scenario, MiB", f"{r['program_peak_kib'] / 1024:.1f}",
         f"{r['floor_peak_kib'] / 1024:.1f}", "<= 1.3 x floor", f"{mem_ratio:.2f} x, " + verdict(mem_ratio <= 1.3)),
        ("  with a sound driver, MiB", f"{r['program_peak_kib_sound'] / 1024:.1f}",
         f"{r['floor_peak_kib_sound'] / 1024:.1f}", "", f"{mem_ratio_sound:.2f} x"),
        ("  fullscreen on 3840x2160, MiB", f"{r['fullscreen_peak_kib'] / 1024:.1f}", "", "<= 80 MiB",
         verdict(r["fullscreen_peak_kib"] / 1024 <= 80)),
        ("  bench_window after its game, MiB", f"{game['vmhwm_kib'] / 1024:.1f}", "", "", ""),
    ]
    headers = ("figure", "program", "floor", "target", "result")
    widths = [max(len(row[i]) for row in rows + [headers]) for i in range(5)]
    line = lambda cells: "  ".join(c.ljust(widths[i]) if i == 0 else c.rjust(widths[i]) if i < 3 else c.ljust(widths[i])  # noqa: E731
                                   for i, c in enumerate(cells)).rstrip()
    print(line(headers))
    print(line(["-" * w for w in widths]))
    for row in rows:
        print(line(row))
    if args.write_results:
        results_file.write_section("window", results_file.run_line("`window_bench.py`, sound on SDL's `dummy`") +
                                   "\n\n" + results_file.markdown(headers, rows))
    steps = ", ".join(f"{key[len('start_'):-len('_ms')].replace('_', ' ')} {value:.1f}"
                      for key, value in inside.items() if key.startswith("start_"))
    checks = {
        "machine load (1, 5, 15 min) before / after": "{:.1f} {:.1f} {:.1f} / {:.1f} {:.1f} {:.1f}".format(
            *r["load_before"], *r["load_after"]) + f" on {os.cpu_count()} CPUs",
        "start-up steps to device on, ms (median)": steps,
        "program window mapped": f"{r['program_window']}",
        "floor window mapped": f"{r['floor_window']}",
        "face drawn": r["program_drawn"], "Time key changed the face": r["program_time_key"],
        "Game A key changed the face": r["program_game_key"],
        "with a sound driver: face drawn, Time and Game A keys changed it": (
            r["program_drawn_sound"], r["program_time_key_sound"], r["program_game_key_sound"]),
        "played game": f"score {game['score']:.0f}, misses {game['misses']:.0f}, "
                       f"mode {game['device_mode']:.0f}, unconfirmed tick candidates {game['unconfirmed_candidates']:.0f}",
        "game tick handler": f"p50 {game['tick_handler_p50_us']:.0f} us, max {game['tick_handler_max_us']:.0f} us",
        "events dispatched": f"time face {face['events_per_s']:.1f}/s, game {game['events_per_s']:.1f}/s",
    }
    print()
    print(f"key to pixel p50: {p50:.1f} ms")
    print(f"key to pixel p99: {p99:.1f} ms")
    for name, value in checks.items():
        print(f"{name}: {value}")


if __name__ == "__main__":
    sys.exit(main())
