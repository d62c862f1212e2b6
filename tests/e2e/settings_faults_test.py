"""The installed program with its settings folder in the states a real machine gets
into: a nearly full disk (0, 1, 4 and 8 KiB free, and a disk that fills during play so
that the high-score write at the game's end is the one that fails), a read-only folder,
a read-only file, a folder in the file's place, two copies sharing the folder (as on
two machines sharing a home folder) playing both games and quitting in either order,
a greater high score stored meanwhile, and a second start on the same machine. After
each row: the file parses and each value is its old or its new text (a write that
failed leaves the file byte for byte), no stored high score went down, the user was
told once where a write failed, and the program ended or kept running as the row says.

The disk rows need tmpfs mounts, and the read-only rows read-only mounts when run as
root (whom file modes do not stop): without root they are skipped, saying so."""

import concurrent.futures
import hashlib
import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import desktop  # noqa: E402
from crash_safety_test import GAME_A, STORE, STORED, TIME, read_store, store_folder  # noqa: E402

NOTE = "Settings not saved"
GAME_B = "b"          # choice 12 in STORED
GAME_LIMIT = 120.0    # a still, silenced game ends well within this
TMPFS_BYTES = 64 * 1024
IS_ROOT = os.geteuid() == 0


def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def write_file(path, content):
    with open(path, "wb") as f:
        f.write(content)


def stored_bytes(values):
    return ("[General]\n" + "".join(f"{k}={v}\n" for k, v in sorted(values.items()))).encode()


def fill(folder, leave_kib):
    """Fills the file system of the folder until `leave_kib` KiB are free (as statvfs
    counts: a tmpfs hands out whole pages)."""
    stats = os.statvfs(folder)
    size = stats.f_bavail * stats.f_frsize - leave_kib * 1024
    with open(os.path.join(folder, "filler"), "ab") as f:
        try:
            f.write(b"\0" * max(0, size))
            f.flush()
        except OSError:
            pass  # full: what was asked for


class Row:
    """One row's settings folder, display and copies of the program."""

    def __init__(self, app, name):
        self.app, self.name = app, name
        self.home = tempfile.mkdtemp(prefix="quibbler-fault-config-")
        self.folder = store_folder(self.home)
        os.makedirs(self.folder)
        self.file = os.path.join(self.folder, STORE)
        self.mounts = []
        self.display = None
        self.programs = []

    def mount_tmpfs(self, size=TMPFS_BYTES):
        run("mount", "-t", "tmpfs", "-o", f"size={size},mode=0755", "tmpfs", self.folder)
        self.mounts.append(self.folder)

    def start(self, env=None):
        if self.display is None:
            self.display = desktop.Display()
        program = desktop.Program(self.display, self.app, config_home=self.home, env=env)
        self.programs.append(program)
        return program

    def main_window(self, program, timeout=desktop.WAIT):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline and program.process.poll() is None:
            ids = self.display.xdotool("search", "--all", "--onlyvisible", "--pid", program.process.pid,
                                       "--name", "Quibbler").split()
            if ids:
                return ids[-1]
            time.sleep(0.05)
        return None

    def note_shown(self, timeout):
        return self.display.find_window(NOTE, timeout=timeout) is not None

    def key(self, window, *keys):
        self.display.xdotool("windowfocus", "--sync", window)
        self.display.xdotool("key", *keys)

    def drawn(self, window):
        """The window's pixels once it is painted (None if it never is)."""
        return self.display.wait_area_drawn(self.display.geometry(window))

    def changed(self, window, before):
        """The window's pixels once they differ from `before` (None if they never do)."""
        return self.display.wait_area_differs(self.display.geometry(window), before)

    def play_still_game(self, window, game):
        """A game with the hero still, silenced (Left while the game key is held)."""
        self.display.xdotool("windowfocus", "--sync", window)
        shown = self.display.screenshot().area(*self.display.geometry(window))
        self.display.xdotool("keydown", game)
        self.changed(window, shown)  # the ready face while the key is held
        self.display.xdotool("key", "Left")
        time.sleep(0.2)  # Left first, then the release that starts the game
        self.display.xdotool("keyup", game)

    def games_ended(self, windows, timeout, still=2.5):
        """Whether every window's picture stood still for `still` seconds: a game moves
        its figures at least every second, the final face stands for 30 seconds."""
        boxes = [self.display.geometry(w) for w in windows]
        last, changed = [None] * len(windows), [time.monotonic()] * len(windows)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            shot = self.display.screenshot()
            now = time.monotonic()
            for i, box in enumerate(boxes):
                picture = shot.region(*box)
                if picture != last[i]:
                    last[i], changed[i] = picture, now
            if all(now - c >= still for c in changed):
                return True
            time.sleep(0.4)
        return False

    def close(self):
        for program in self.programs:
            program.stop()
        if self.display:
            self.display.close()
        for path in reversed(self.mounts):
            subprocess.run(["umount", "-l", path], check=False)
        desktop.remove(self.home)


class SettingsFaults(desktop.InstalledCase):
    def rows(self, table, run_row):
        """Runs the rows side by side, each on its own display; reports each as a subtest."""
        def one(entry):
            row = Row(self.app, entry[0])
            try:
                return run_row(row, *entry[1:])
            except Exception as e:  # noqa: BLE001 - the row's failure, reported below
                return f"{type(e).__name__}: {e}"
            finally:
                row.close()
        with concurrent.futures.ThreadPoolExecutor(len(table)) as pool:
            outcomes = list(pool.map(one, table))
        for entry, outcome in zip(table, outcomes):
            with self.subTest(row=entry[0]):
                if isinstance(outcome, str) and outcome.startswith("skip:"):
                    self.skipTest(f"{entry[0]}: {outcome[5:].strip()}")
                self.assertIsNone(outcome, entry[0])

    # -- writes that fail, and one that just fits ----------------------------------------

    def test_a_failed_write_leaves_the_file_and_tells_the_user_once(self):
        before = dict(STORED, FullscreenMode="0")
        old = stored_bytes(before)

        def f12_row(row, fault, fails):
            """F12 twice (two writes), then Escape: the file stays byte for byte and the
            note shows where the writes fail; both are stored where they fit."""
            if fault.startswith("tmpfs") and not IS_ROOT:
                return "skip: mounting a tmpfs needs root"
            if fault.startswith("tmpfs"):
                row.mount_tmpfs()
            write_file(row.file, old)
            if fault.startswith("tmpfs"):
                fill(row.folder, int(fault.split()[1]))
            elif fault == "read-only folder":
                if IS_ROOT:
                    row.mount_tmpfs()
                    write_file(row.file, old)
                    run("mount", "-o", "remount,ro", row.folder)
                else:
                    os.chmod(row.folder, 0o555)
            elif fault == "read-only file":
                if IS_ROOT:
                    run("mount", "--bind", row.file, row.file)
                    row.mounts.append(row.file)
                    run("mount", "-o", "remount,ro,bind", row.file)
                else:
                    os.chmod(row.file, 0o444)
            program = row.start()
            window = row.main_window(program)
            if window is None:
                return f"no main window; status {program.process.poll()}"
            if row.drawn(window) is None:
                return "the main window is not drawn"
            windowed = row.display.geometry(window)
            row.key(window, "F12")
            if not desktop.wait_until(lambda: row.display.geometry(window) != windowed):
                return "F12 did not switch to fullscreen"
            # The note comes with the failed write, which comes with the switch.
            shown = row.note_shown(timeout=desktop.WAIT if fails else 1.5)
            row.key(window, "F12")
            if not desktop.wait_until(lambda: row.display.geometry(window) == windowed):
                return "F12 did not switch back"
            second = row.display.xdotool("search", "--onlyvisible", "--name", NOTE).split()
            if program.process.poll() is not None:
                return f"the program ended: status {program.process.poll()}"
            row.key(window, "Escape")
            status = program.wait(desktop.WAIT)
            with open(row.file, "rb") as f:
                now = f.read()
            if fails:
                if not shown:
                    return "no note that the settings were not saved"
                if len(second) != 1:
                    return f"{len(second)} notes after the second failed write (one per run)"
                if now != old:
                    return f"the file changed: {now!r}"
            else:
                if shown:
                    return "a note although the writes fit"
                if read_store(row.folder) != before:
                    return f"two F12 should leave the values as they were: {now!r}"
            if status != 0:
                return f"Escape ended the program with status {status}"
            return None

        self.rows([(f"tmpfs {kib} KiB free", f"tmpfs {kib}", kib < 8) for kib in (0, 1, 4, 8)]
                  + [("read-only folder", "read-only folder", True),
                     ("read-only file", "read-only file", True)], f12_row)

    def test_a_folder_in_the_files_place_runs_and_tells_after_play(self):
        row = Row(self.app, "folder")
        try:
            os.makedirs(row.file)
            program = row.start()
            splash = row.display.find_window("About this game...")
            self.assertIsNotNone(splash, "nothing stored can be read: the start dialog shows")
            self.assertIsNotNone(row.drawn(splash), "the start dialog is drawn")
            self.assertFalse(row.note_shown(timeout=0.5), "the note waits for the device to be on the screen")
            row.display.xdotool("key", "Down", "Down", "Down", "Return")  # "(no sound)", Play
            self.assertTrue(row.note_shown(timeout=desktop.WAIT), "start-up's own writes failed: the user is told")
            self.assertIsNone(program.process.poll(), "the program runs on")
            self.assertTrue(os.path.isdir(row.file), "the folder stays")
            window = row.main_window(program)
            row.key(window, "Escape")
            self.assertEqual(program.wait(desktop.WAIT), 0)
        finally:
            row.close()

    def test_a_disk_that_fills_during_play_keeps_the_file_at_the_game_over_write(self):
        if not IS_ROOT:
            self.skipTest("mounting a tmpfs needs root")
        row = Row(self.app, "filled during play")
        try:
            row.mount_tmpfs()
            before = dict(STORED, HiScore1="-1")  # every final score is a new high score
            old = stored_bytes(before)
            write_file(row.file, old)
            program = row.start()
            window = row.main_window(program)
            self.assertIsNotNone(window)
            shown = row.drawn(window)
            self.assertIsNotNone(shown, "the main window is drawn")
            row.key(window, TIME)
            self.assertIsNotNone(row.changed(window, shown), "the time face")
            row.play_still_game(window, GAME_A)
            time.sleep(1.0)  # the disk fills during play
            fill(row.folder, 0)
            self.assertTrue(row.note_shown(timeout=GAME_LIMIT), "the game's end could not store its high score")
            self.assertIsNone(program.process.poll(), "the program runs on")
            with open(row.file, "rb") as f:
                self.assertEqual(f.read(), old, "the failed write left the file as it was")
            row.key(window, "Escape")
            self.assertEqual(program.wait(desktop.WAIT), 0)
            with open(row.file, "rb") as f:
                self.assertEqual(f.read(), old)
        finally:
            row.close()

    # -- copies of the program sharing the folder ------------------------------------------

    def test_copies_sharing_the_folder_never_lower_a_high_score(self):
        before = dict(STORED, HiScore1="-1", HiScore2="-1")

        def two_copies(row, first):
            """Both copies come up (each reads the high scores of -1) and play side by
            side: one Game A while the other plays Game B, then the other way round, so
            that each game's second end comes from a copy that still holds -1 as its
            high score. After each round every stored high score is at least what it was,
            and the copies quit in the row's order."""
            write_file(row.file, stored_bytes(before))
            # Each its own temporary folder, as on two machines: neither finds the other.
            copies = [row.start({"TMPDIR": tempfile.mkdtemp(dir=row.home)}) for _ in range(2)]
            windows = [row.main_window(p) for p in copies]
            if None in windows:
                return f"a copy did not come up: {[p.process.poll() for p in copies]}"
            row.display.xdotool("windowmove", windows[1], 600, 0)  # side by side, both in sight
            for window in windows:
                row.key(window, TIME)
            seen = [(-1, -1)]
            for games in ((GAME_A, GAME_B), (GAME_B, GAME_A)):
                for window, game in zip(windows, games):
                    row.play_still_game(window, game)
                if not row.games_ended(windows, GAME_LIMIT):
                    return f"the games {games} did not both end"
                values = read_store(row.folder)
                seen.append((int(values["HiScore1"]), int(values["HiScore2"])))
            if any(min(now) < 0 or now[0] < was[0] or now[1] < was[1] for was, now in zip(seen, seen[1:])):
                return f"the high scores as stored after each round: {seen}"
            for i in (first, 1 - first):
                row.key(windows[i], "Escape")
                if copies[i].wait(desktop.WAIT) != 0:
                    return f"copy {i + 1} did not end with Escape"
            values = read_store(row.folder)
            if (int(values["HiScore1"]), int(values["HiScore2"])) != seen[-1] or \
                    {k: v for k, v in values.items() if not k.startswith("HiScore")} != \
                    {k: v for k, v in before.items() if not k.startswith("HiScore")}:
                return f"the values after quitting: {values}"
            print(f"{row.name}: (HiScore1, HiScore2) stored after each round {seen}", flush=True)
            return None

        def greater_meanwhile(row, _):
            """A copy elsewhere stores a high score greater than any this game can make
            while this copy plays: the game's end leaves it."""
            write_file(row.file, stored_bytes(before))
            program = row.start()
            window = row.main_window(program)
            if window is None:
                return "no main window"
            shown = row.drawn(window)
            row.key(window, TIME)
            row.changed(window, shown)  # the time face
            row.play_still_game(window, GAME_A)
            time.sleep(1.0)  # the other copy's write comes during play
            elsewhere = dict(before, HiScore1="9990")
            write_file(row.file + ".new", stored_bytes(elsewhere))
            os.replace(row.file + ".new", row.file)
            # After start-up the program reads the file only when it is about to write
            # (a game's end), whether or not it writes then.
            watch_open = desktop.FileWatch(row.folder, STORE, desktop.FileWatch.IN_OPEN)
            ended = watch_open.wait(time.monotonic() + GAME_LIMIT)
            watch_open.close()
            if not ended:
                return "the game did not end"
            # Nothing marks a write left out: a moment for a wrong one to land.
            time.sleep(0.5)
            if read_store(row.folder) != elsewhere:
                return f"the game's end changed the store: {read_store(row.folder)}"
            if row.note_shown(timeout=0.2):
                return "a note although nothing failed"
            row.key(window, "Escape")
            return None if program.wait(desktop.WAIT) == 0 else "Escape did not end the program"

        self.rows([("two copies, the first quits first", 0, two_copies),
                   ("two copies, the second quits first", 1, two_copies),
                   ("a greater score stored meanwhile", None, greater_meanwhile)],
                  lambda row, arg, run_row: run_row(row, arg))

    def test_a_second_start_brings_the_running_copy_to_the_front(self):
        row = Row(self.app, "second start")
        row.display = desktop.Display()
        manager = desktop.WindowManager(row.display, "openbox")
        other = None
        try:
            write_file(row.file, stored_bytes(STORED))
            first = row.start()
            window = row.main_window(first)
            self.assertIsNotNone(window)
            # Another program's window takes the keyboard.
            other = subprocess.Popen(["xev", "-name", "elsewhere"], env=row.display.env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            elsewhere = row.display.find_window("elsewhere")
            self.assertIsNotNone(elsewhere)
            row.display.xdotool("windowactivate", "--sync", elsewhere)
            self.assertTrue(desktop.wait_until(lambda: row.display.xdotool("getwindowfocus").strip() != window))

            second = row.start()
            self.assertEqual(second.wait(desktop.WAIT), 0, "the second start hands over and ends")
            self.assertIsNone(first.process.poll(), "the running copy runs on")
            self.assertTrue(desktop.wait_until(lambda: row.display.xdotool("getwindowfocus").strip() == window),
                            "the running copy has the keyboard")
            row.key(window, "Escape")
            self.assertEqual(first.wait(desktop.WAIT), 0)
            # The next start is a first one again.
            third = row.start()
            self.assertIsNotNone(row.main_window(third), "a start after the copy ended comes up")
        finally:
            if other:
                other.kill()
                other.wait()
            manager.close()
            row.close()

    # -- special files where the program keeps its own -------------------------------------

    def test_special_files_in_its_own_places_never_hold_it_up(self):
        """A pipe where the program keeps a file of its own (the settings file's lock, the
        company's file beside the settings folder, the one-copy lock and front file in the
        runtime folder), or the settings folder reached through a link: it starts, a
        settings change comes back (with the note where it cannot be stored), a second
        start hands over and ends, and SIGTERM ends it."""
        def one_copy_files(row):
            name = "quibbler-sim-" + hashlib.sha1(os.path.realpath(row.file).encode()).hexdigest()[:16]
            return os.path.join(row.runtime, name + ".lock"), os.path.join(row.runtime, name + ".front")

        def pipe_at(path):
            """A pipe put in the path's place at once, as another program might."""
            spare = path + ".pipe"
            os.mkfifo(spare)
            os.replace(spare, path)

        def ended_by_sigterm(program):
            if program.process.poll() is not None:
                return f"ended before SIGTERM, status {program.process.poll()}"
            os.kill(program.process.pid, signal.SIGTERM)
            status = program.wait(desktop.WAIT)
            return None if status == 128 + signal.SIGTERM else f"SIGTERM: status {status}"

        def second_start_hands_over(row, first, times, config_home=None):
            for _ in range(times):
                second = desktop.Program(row.display, self.app, config_home=config_home or row.home,
                                         env={"XDG_RUNTIME_DIR": row.runtime})
                row.programs.append(second)
                if second.wait(desktop.WAIT) != 0:
                    return f"a second start did not hand over and end: status {second.process.poll()}"
            return None if first.process.poll() is None else "the running copy ended"

        def special_row(row, place):
            row.runtime = tempfile.mkdtemp(dir=row.home, prefix="runtime-")
            write_file(row.file, stored_bytes(STORED))
            lock, front = one_copy_files(row)
            if place == "settings lock":
                pipe_at(row.file + ".lock")
            elif place == "company file":
                pipe_at(os.path.join(row.home, "Tamrick.conf"))
            elif place == "one-copy lock":
                pipe_at(lock)
            elif place == "front file":
                pipe_at(front)
            program = row.start({"XDG_RUNTIME_DIR": row.runtime})
            window = row.main_window(program)
            if window is None:
                return f"no main window; status {program.process.poll()}"
            if place == "front file while it runs":
                row.drawn(window)  # up and running
                pipe_at(front)
            if place == "settings lock":
                row.key(window, "F12")
                # SIGTERM is sent whatever came of the change, to a program that may hang.
                shown = row.note_shown(timeout=desktop.WAIT)
                problems = [] if shown else ["no note after a change that cannot be stored"]
                with open(row.file, "rb") as f:
                    if f.read() != stored_bytes(STORED):
                        problems.append("the file changed")
                ended = ended_by_sigterm(program)
                return "; ".join(problems + [ended] if ended else problems) or None
            elif place == "linked settings folder":
                other = tempfile.mkdtemp(dir=row.home, prefix="linked-")
                os.symlink(row.folder, store_folder(other))
                failed = second_start_hands_over(row, program, 1, config_home=other)
                if failed:
                    return failed
            else:
                failed = second_start_hands_over(row, program, 2)
                if failed:
                    return failed
            return ended_by_sigterm(program)

        self.rows([(place, place) for place in ("settings lock", "company file", "one-copy lock", "front file",
                                                "front file while it runs", "linked settings folder")],
                  special_row)


if __name__ == "__main__":
    unittest.main(verbosity=2)
