"""The program killed with SIGKILL at random moments (during play, a presentation
switch, a high-score reset, the start-up's own writes and the high-score write at a
game's end) must leave a settings file that reads back whole: every value either as it
was before the run or as the run could have written it, nothing torn, no stray value,
nothing beside the file that the next start would read, and a next start that comes up
at once and keeps the values.

The runs are random but seeded with a fixed seed, so every run of the test kills at
the same moments; the seed is printed, and QUIBBLER_CRASH_SEED=<seed> picks another one and
replays the same kill delays, kinds of run and presentations (the input around them
depends on timing and may differ); QUIBBLER_CRASH_RUNS sets the number of random runs
(40)."""

import os
import random
import re
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import desktop  # noqa: E402

SEED = int(os.environ.get("QUIBBLER_CRASH_SEED") or 20270102)
RANDOM_RUNS = int(os.environ.get("QUIBBLER_CRASH_RUNS") or 40)

# What every run starts from. Three keys are not the defaults: a start that failed to
# read them would write the defaults back, and that shows.
STORED = {"FullscreenMode": "0", "SplashScreen": "0", "SoundMode": "2",
          "Key1": "11", "Key2": "12", "Key3": "13", "Key4": "39", "Key5": "40",
          "HiScore1": "4321", "HiScore2": "1234"}
GAME_A, TIME = "a", "c"              # choices 11 and 13; Left and Right keep their arrows
HELD = ["a", "b", "c", "Left", "Right"]
STORE, LOCK = "Larkspur50.conf", "Larkspur50.conf.lock"
# What Qt may leave beside the file when its writer dies: the lock, the lock that
# guards a stale lock's removal, and a finished copy not yet renamed over the file.
LEFTOVER = re.compile(r"Larkspur50\.conf(\.lock|\.lock\.rmlock|\.[A-Za-z0-9]{6})")
INTEGER = re.compile(r"-?[1-9][0-9]*|0")
FINAL_SCORE = re.compile(r"0|[1-9][0-9]{0,2}0")  # tens, 0 to 9990
START_LIMIT = 10.0  # seconds; a start takes well under one
DEVICE_WIDTH = 317
MENU_POINT = (160, 600)  # on the device face in either presentation



def store_folder(config_home):
    return os.path.join(config_home, "Tamrick")


def write_store(config_home, values):
    folder = store_folder(config_home)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, STORE), "w") as f:
        f.write("[General]\n" + "".join(f"{k}={v}\n" for k, v in values.items()))


def read_store(folder):
    """The stored values; fails on anything that no whole write leaves behind."""
    path = os.path.join(folder, STORE)
    if not os.path.isfile(path):
        raise AssertionError("the settings file is gone")
    with open(path, "rb") as f:
        raw = f.read()
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError:
        raise AssertionError(f"the settings file is not text: {raw!r}") from None
    lines = text.split("\n")
    if lines[-1] != "" or lines[0] != "[General]":
        raise AssertionError(f"the settings file is torn: {raw!r}")
    values = {}
    for line in filter(None, lines[1:-1]):
        name, sep, value = line.partition("=")
        if not sep or not INTEGER.fullmatch(value) or name in values:
            raise AssertionError(f"torn or malformed line {line!r} in {raw!r}")
        values[name] = value
    return values


def leftovers(folder):
    """What lies beside the settings file; fails on anything Qt would not leave."""
    names = sorted(set(os.listdir(folder)) - {STORE})
    strays = [n for n in names if not LEFTOVER.fullmatch(n)]
    if strays:
        raise AssertionError(f"unexpected files beside the settings file: {strays}")
    return names


def lock_state(folder):
    path = os.path.join(folder, LOCK)
    if not os.path.exists(path):
        return "none"
    return "empty" if os.path.getsize(path) == 0 else "owned"


def lock_watch(folder):
    """Wakes when the store's lock file is created, that is when a write begins."""
    return desktop.FileWatch(folder, LOCK, desktop.FileWatch.IN_CREATE)


def spin(seconds):
    """A wait precise to microseconds, for landing a kill inside a write."""
    end = time.perf_counter() + seconds
    while time.perf_counter() < end:
        pass


class Run:
    """One start of the installed program on a display, with its settings folder."""

    def __init__(self, display, app, config_home):
        self.display = display
        self.folder = store_folder(config_home)
        self.killed_by_us = threading.Event()
        self.started = time.monotonic()
        self.program = desktop.Program(display, app, config_home=config_home)
        self.write_seen_at = None

    def output(self):
        if not self.program.log.closed:
            self.program.log.flush()
        with open(self.program.log.name, errors="replace") as log:
            return log.read()[-2000:]

    def diagnosis(self):
        """What a stalled start is doing, for the failure message."""
        lock = os.path.join(self.folder, LOCK)
        owner = open(lock, "rb").read() if os.path.exists(lock) else b""
        where = subprocess.run(["gdb", "-batch", "-p", str(self.program.process.pid), "-ex", "bt"],
                               capture_output=True, text=True).stdout
        frames = [line for line in where.splitlines() if line.startswith("#")]
        return f"lock {owner!r}; files {sorted(os.listdir(self.folder))}; stack: " + " | ".join(frames[:14])

    def alive(self):
        return self.program.process.poll() is None

    def kill(self):
        if self.alive():
            self.killed_by_us.set()
            os.kill(self.program.process.pid, signal.SIGKILL)

    def kill_after(self, seconds):
        timer = threading.Timer(max(0.0, seconds - (time.monotonic() - self.started)), self.kill)
        timer.daemon = True
        timer.start()
        return timer

    def kill_at_write(self, watch, deadline, delay):
        """Kills the program `delay` seconds after its next write began, or at the deadline."""
        def run():
            if watch.wait(deadline):
                self.write_seen_at = time.monotonic()
                spin(delay)
            self.kill()
        thread = threading.Thread(target=run, daemon=True)
        thread.start()
        return thread

    def window(self, limit=START_LIMIT):
        """The main window once shown, or None when the program died or the limit passed."""
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline and self.alive():
            ids = self.display.xdotool("search", "--onlyvisible", "--name", "Quibbler").split()
            if ids:
                return ids[-1]
            time.sleep(0.03)
        return None

    def finish(self):
        """Waits for the end, releases whatever input was held; the exit code."""
        code = self.program.process.wait(timeout=30)
        self.program.stop()
        self.display.xdotool("keyup", *HELD)
        self.display.xdotool("mouseup", "1")
        deadline = time.monotonic() + desktop.WAIT
        while time.monotonic() < deadline and self.display.xdotool(
                "search", "--onlyvisible", "--name", "Quibbler").split():
            time.sleep(0.02)
        return code


class CrashSafety(desktop.InstalledCase):
    @classmethod
    def setUpClass(cls):
        print(f"\ncrash-safety seed {SEED} (replay with QUIBBLER_CRASH_SEED={SEED})", flush=True)
        super().setUpClass()

    def setUp(self):
        self.homes = []

    def tearDown(self):
        for home in self.homes:
            desktop.remove(home)

    def new_home(self):
        home = tempfile.mkdtemp(prefix="quibbler-crash-config-")
        self.homes.append(home)
        return home

    def assert_stays_whole(self, folder, before, may_write, context):
        """The file parses, holds the same ten names, and each value is its old one or
        one the run could have written."""
        try:
            leftovers(folder)
            values = read_store(folder)
        except AssertionError as e:
            self.fail(f"{context}: {e}")
        self.assertEqual(sorted(values), sorted(before), f"{context}: the names stored")
        for name, value in values.items():
            allowed = {before[name], *may_write.get(name, ())}
            self.assertIn(value, allowed, f"{context}: {name} (allowed {sorted(allowed)}), file {values}")
        return values

    def assert_comes_up(self, run, fullscreen, context):
        started = time.monotonic()
        window = run.window()
        if window is None and run.alive():
            self.fail(f"{context}: no window after {START_LIMIT:.0f} s; the lock beside the settings file is "
                      f"{lock_state(run.folder)}; {run.diagnosis()}")
        if window is None:
            self.fail(f"{context}: the program ended while starting, code {run.program.process.poll()}; "
                      f"its output: {run.output()}")
        size = run.display.geometry(window)[2:]
        expected = (run.display.width, run.display.height) if fullscreen else (DEVICE_WIDTH, 656)
        self.assertEqual(size, expected, f"{context}: the presentation read from the store")
        return window, time.monotonic() - started

    # -- kills at random moments ---------------------------------------------------------

    def test_kills_at_random_moments_keep_every_setting_whole(self):
        display = desktop.Display()
        home = self.new_home()
        folder = store_folder(home)
        tally = {"timed": 0, "at a write": 0, "lock left owned": 0, "lock left empty": 0, "copy left": 0}
        run = None
        try:
            for i in range(RANDOM_RUNS):
                plan = random.Random(f"{SEED}:{i}")
                fullscreen = plan.random() < 0.5
                at_write = plan.random() < 1 / 3
                kill_delay = plan.uniform(0.0, 3.0)
                target = plan.choice(["F12", "reset"])
                spin_delay = 0.0 if plan.random() < 0.3 else plan.uniform(0.0, 0.006)
                settle = plan.uniform(0.1, 0.6)
                context = f"seed {SEED}, run {i} ({'at the ' + target + ' write' if at_write else f'{kill_delay:.2f} s'})"
                before = dict(STORED, FullscreenMode="1" if fullscreen else "0")
                # The file as the user left it; what the last kill left beside it stays.
                write_store(home, before)
                stalled_lock = lock_state(folder) == "empty"
                copies_before = set(leftovers(folder))

                run = Run(display, self.app, home)
                if not at_write and not stalled_lock:
                    run.kill_after(kill_delay)
                input_rng = random.Random(f"{SEED}:{i}:input")
                if at_write or stalled_lock:
                    window, _ = self.assert_comes_up(run, fullscreen, context)
                    if stalled_lock and not at_write:
                        run.kill_after(time.monotonic() - run.started + kill_delay)
                if at_write:
                    self.play(run, window, input_rng, settle)
                    watch = lock_watch(folder)
                    run.kill_at_write(watch, time.monotonic() + 3.0, spin_delay)
                    self.command(run, window, target)
                else:
                    window = run.window()
                while run.alive() and window:
                    self.random_input(run, window, input_rng)
                code = run.finish()
                if at_write:
                    watch.close()
                if not run.killed_by_us.is_set() or code != -signal.SIGKILL:
                    self.fail(f"{context}: the program ended by itself with code {code}; its output: {run.output()}")
                values = self.assert_stays_whole(folder, before, {"FullscreenMode": ("0", "1"),
                                                                  "HiScore1": ("0",), "HiScore2": ("0",)}, context)
                if values["HiScore2"] == "0":
                    self.assertEqual(values["HiScore1"], "0", f"{context}: the reset stores HiScore1 first")
                tally["at a write" if at_write else "timed"] += 1
                state = lock_state(folder)
                if state != "none":
                    tally[f"lock left {state}"] += 1
                copies = {n for n in leftovers(folder) if len(n) == len(STORE) + 7}
                tally["copy left"] += len(copies - copies_before)

            # After all that, a plain start reads the values and stores again.
            before = read_store(folder)
            run = Run(display, self.app, home)
            window, took = self.assert_comes_up(run, before["FullscreenMode"] == "1", "the start after the kills")
            display.xdotool("key", "F12")
            deadline = time.monotonic() + desktop.WAIT
            while time.monotonic() < deadline and read_store(folder)["FullscreenMode"] == before["FullscreenMode"]:
                time.sleep(0.05)
            display.xdotool("key", "Escape")
            self.assertEqual(run.program.wait(desktop.WAIT), 0)
            run.finish()
            after = read_store(folder)
            self.assertNotEqual(after["FullscreenMode"], before["FullscreenMode"], "F12 is stored after the kills")
            self.assertEqual({k: v for k, v in after.items() if k != "FullscreenMode"},
                             {k: v for k, v in before.items() if k != "FullscreenMode"})
            self.assertEqual(lock_state(folder), "none", "a finished write leaves no lock")
            print(f"random kills: {tally}; left beside the file at the end: {leftovers(folder)}; "
                  f"last start {took:.2f} s", flush=True)
        finally:
            if run:
                run.kill()
                run.program.stop()
            display.close()

    def device_point(self, run, window, x, y):
        wx, wy, w, h = run.display.geometry(window)
        if (w, h) == (run.display.width, run.display.height):
            return (w - DEVICE_WIDTH) // 2 + x, y
        return wx + x, wy + y

    def command(self, run, window, name):
        d = run.display
        if name == "F12":
            d.xdotool("key", "F12")
        else:  # "Reset Hiscores" from the context menu
            before = d.visible_windows()
            d.xdotool("mousemove", *self.device_point(run, window, *MENU_POINT), "click", "3")
            desktop.wait_until(lambda: d.visible_windows() - before or not run.alive())
            d.xdotool("key", *["Down"] * 7, "Return")

    def play(self, run, window, rng, seconds):
        """Device input: the time face, Game A held and let go, the hero's keys."""
        d = run.display
        end = time.monotonic() + seconds
        while time.monotonic() < end and run.alive():
            choice = rng.random()
            if choice < 0.3:
                d.xdotool("key", TIME)
            elif choice < 0.5:
                d.xdotool("keydown", GAME_A)
                time.sleep(rng.uniform(0.05, 0.4))  # held for a random time, as a player does
                if rng.random() < 0.5:
                    d.xdotool("key", "Left")
                d.xdotool("keyup", GAME_A)
            else:
                d.xdotool("key", rng.choice(["Left", "Right"]))
            time.sleep(rng.uniform(0.02, 0.2))  # random input comes at random moments

    def random_input(self, run, window, rng):
        try:
            choice = rng.random()
            if choice < 0.2:
                self.command(run, window, "F12")
                time.sleep(rng.uniform(0.05, 0.3))  # a random moment before the next input
            elif choice < 0.4:
                self.command(run, window, "reset")
                time.sleep(rng.uniform(0.05, 0.3))  # a random moment before the next input
            else:
                self.play(run, window, rng, rng.uniform(0.1, 0.5))
        except (KeyError, ValueError):
            pass  # the window went away with the program

    # -- kills during the high-score write at a game's end ----------------------------------

    def test_kills_during_the_high_score_write_at_game_over(self):
        """Four games with the hero still, silenced (Left while Game A is held), so the
        game over comes about 3 s after the third miss. One runs to its end and measures
        when the high score is written; the other three, played beside it, are killed
        a few microseconds to milliseconds after that write began."""
        rng = random.Random(f"{SEED}:game-over")
        delays = [None, 0.0, rng.uniform(0.0, 0.002), rng.uniform(0.002, 0.008)]
        before = dict(STORED, HiScore1="-1")  # every final score is a new high score
        results = [None] * len(delays)

        # One display each, made one after another: Display takes the first free number.
        displays = [desktop.Display() for _ in delays]

        def game(index, delay):
            display = displays[index]
            home = self.new_home()
            write_store(home, before)
            run = Run(display, self.app, home)
            watch = None
            try:
                window = run.window()
                if window is None:
                    results[index] = (f"no window, code {run.program.process.poll()}: {run.output()}", None, home)
                    return
                box = display.geometry(window)
                shown = display.wait_area_drawn(box)
                display.xdotool("key", TIME)  # from the all-segments test to the time face
                shown = display.wait_area_differs(box, shown)
                display.xdotool("keydown", GAME_A)
                display.wait_area_differs(box, shown)  # the ready face while the key is held
                display.xdotool("key", "Left")
                time.sleep(0.2)  # Left first, then the release that starts the game
                killer = None
                if delay is not None:
                    watch = lock_watch(run.folder)
                    killer = run.kill_at_write(watch, time.monotonic() + 120, delay)
                display.xdotool("keyup", GAME_A)
                released = time.monotonic()
                if killer:
                    killer.join()
                else:
                    deadline = released + 120
                    while time.monotonic() < deadline and read_store(run.folder)["HiScore1"] == "-1":
                        time.sleep(0.01)
                    run.write_seen_at = time.monotonic()
                    run.kill()
                code = run.finish()
                took = run.write_seen_at - released if run.write_seen_at else None
                results[index] = (code, took, home)
            finally:
                if watch:
                    watch.close()
                run.program.stop()
                display.close()

        threads = [threading.Thread(target=game, args=(i, d), daemon=True) for i, d in enumerate(delays)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()

        measured = results[0][1]
        self.assertIsNotNone(measured, f"seed {SEED}: the measured game wrote no high score: {results[0]}")
        outcomes = []
        display = desktop.Display()
        try:
            for (code, took, home), delay in zip(results, delays):
                context = f"seed {SEED}, game over killed {'after the write' if delay is None else f'{delay * 1000:.2f} ms into it'}"
                self.assertTrue(code == -signal.SIGKILL, f"{context}: the program ended by itself: {code}")
                self.assertIsNotNone(took, f"{context}: no high-score write within 120 s")
                self.assertLess(abs(took - measured), 5.0, f"{context}: a still game ends at about the same time")
                folder = store_folder(home)
                try:
                    leftovers(folder)
                    values = read_store(folder)
                except AssertionError as e:
                    self.fail(f"{context}: {e}")
                self.assertEqual(sorted(values), sorted(before), context)
                for name in before:
                    if name != "HiScore1":
                        self.assertEqual(values[name], before[name], f"{context}: {name}")
                self.assertTrue(values["HiScore1"] == "-1" or FINAL_SCORE.fullmatch(values["HiScore1"]),
                                f"{context}: HiScore1 = {values['HiScore1']!r}")
                if delay is None:
                    self.assertNotEqual(values["HiScore1"], "-1", context)
                else:
                    outcomes.append(f"{took:.2f} s + {delay * 1000:.2f} ms: HiScore1 {values['HiScore1']}, "
                                    f"lock {lock_state(folder)}")
                # The next start comes up and keeps what was stored.
                run = Run(display, self.app, home)
                try:
                    self.assert_comes_up(run, False, f"{context}, next start (lock {lock_state(folder)})")
                finally:
                    run.kill()
                    run.finish()
                self.assertEqual(read_store(folder), values, f"{context}: the next start keeps the values")
            print(f"game over: HiScore1 written {measured:.2f} s after Game A was let go; killed at "
                  + "; ".join(outcomes), flush=True)
        finally:
            display.close()

    # -- the one leftover that a start must step over ---------------------------------------

    def test_a_lock_left_empty_by_a_kill_does_not_stall_the_next_start(self):
        """A kill between the lock file's creation and the writing of its owner into it
        (Qt reads two system files in between: microseconds, more on a busy machine)
        leaves an empty lock that names no owner. The next start must still come up at
        once and store its values."""
        display = desktop.Display()
        home = self.new_home()
        write_store(home, STORED)
        open(os.path.join(store_folder(home), LOCK), "w").close()
        run = Run(display, self.app, home)
        try:
            window, took = self.assert_comes_up(run, False, "a start beside an empty lock")
            self.assertLess(took, 3.0)
            display.xdotool("windowfocus", "--sync", window)  # the key goes to the window, however slow its start
            display.xdotool("key", "F12")
            deadline = time.monotonic() + desktop.WAIT
            while time.monotonic() < deadline and read_store(run.folder)["FullscreenMode"] == "0":
                time.sleep(0.05)
            self.assertEqual(read_store(run.folder), dict(STORED, FullscreenMode="1"))
            self.assertEqual(lock_state(run.folder), "none")
        finally:
            run.kill()
            run.finish()
            display.close()


if __name__ == "__main__":
    unittest.main(verbosity=2)
