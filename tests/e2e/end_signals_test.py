"""SIGTERM, SIGINT and SIGHUP sent to the installed program in each phase a user meets
(the start dialog, the time face, a game, a game's end), with a sound driver chosen
and without: each ends the program within a few seconds with status 128 plus the
signal's number, and leaves a settings file that parses, holds every value as it was
or as the run could have written it, and no high score lower than before. Each row
runs on its own display, several at once."""

import concurrent.futures
import os
import signal
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import desktop  # noqa: E402
from crash_safety_test import FINAL_SCORE, GAME_A, STORED, TIME, read_store, store_folder, write_store  # noqa: E402

END_LIMIT = 5.0      # seconds from the signal to the program's end
GAME_LIMIT = 120.0   # a still, silenced game ends well within this
PARALLEL = 6

SIGNALS = {"SIGTERM": signal.SIGTERM, "SIGINT": signal.SIGINT, "SIGHUP": signal.SIGHUP}
# "(no sound)", or a driver chosen: SoundMode 0 or 1, played by SDL's dummy or disk
# back-end (the environment's choice wins over the driver's own back-end).
SOUNDS = {
    "no sound": ({"SoundMode": "2"}, {}),
    "sound 0, dummy": ({"SoundMode": "0"}, {"SDL_AUDIODRIVER": "dummy"}),
    "sound 1, disk": ({"SoundMode": "1"}, {"SDL_AUDIODRIVER": "disk"}),
}
PHASES = ("start dialog", "time face", "game", "game over")


def rows():
    """Every phase with every signal, once without sound and once with: the driver
    taking turns between the signals so both back-ends meet each phase."""
    table = []
    for phase in PHASES:
        for i, name in enumerate(SIGNALS):
            table.append((phase, name, "no sound"))
            table.append((phase, name, "sound 0, dummy" if i % 2 == 0 else "sound 1, disk"))
    # The longest rows first, so the short ones fill in beside them.
    return sorted(table, key=lambda row: row[0] != "game over")


def run_row(app, home, phase, signal_name, sound):
    """One row; returns None when it passed, else what went wrong."""
    stored, sound_env = SOUNDS[sound]
    before = dict(STORED, HiScore1="-1", **stored)  # every final score is a new high score
    if phase == "start dialog":
        before["SplashScreen"] = "1"
    write_store(home, before)
    env = dict(sound_env)
    if sound_env.get("SDL_AUDIODRIVER") == "disk":
        env["SDL_DISKAUDIOFILE"] = os.path.join(home, "sound.raw")
    with desktop.Display() as display, desktop.Program(display, app, config_home=home, env=env) as program:
        title = "About this game..." if phase == "start dialog" else "Quibbler"
        window = display.find_window(title)
        if window is None:
            return f"no {title!r} window; exit {program.process.poll()}"
        box = desktop.client_geometry(display, window)
        shown = display.wait_area_drawn(box)
        if shown is None:
            return f"the {title!r} window is not drawn"
        may_write = {}
        if phase in ("time face", "game", "game over"):
            display.xdotool("key", TIME)
            shown = display.wait_area_differs(box, shown)
            if shown is None:
                return "no time face"
        if phase == "game":
            display.xdotool("key", GAME_A)
            if display.wait_area_differs(box, shown) is None:
                return "no game"
            time.sleep(1.5)  # the signal comes in the middle of play
        if phase == "game over":
            display.xdotool("keydown", GAME_A)
            if display.wait_area_differs(box, shown) is None:
                return "no ready face"
            display.xdotool("key", "Left")  # silenced: the end comes 3 s after the third miss
            time.sleep(0.2)  # Left first, then the release that starts the game
            display.xdotool("keyup", GAME_A)
            folder = store_folder(home)
            if not desktop.wait_until(lambda: read_store(folder)["HiScore1"] != "-1", GAME_LIMIT, 0.2):
                return f"the game did not end within {GAME_LIMIT:.0f} s"
            may_write["HiScore1"] = "final score"
            time.sleep(0.3)  # the signal comes in the pause after the high-score write
        if program.process.poll() is not None:
            return f"ended before the signal, status {program.process.poll()}"
        sent = time.monotonic()
        os.kill(program.process.pid, SIGNALS[signal_name])
        status = program.wait(timeout=END_LIMIT)
        if status is None:
            return f"still running {END_LIMIT:.0f} s after {signal_name}"
        took = time.monotonic() - sent
        if status != 128 + SIGNALS[signal_name]:
            return f"ended with status {status} after {took:.2f} s"
    try:
        values = read_store(store_folder(home))
    except AssertionError as e:
        return str(e)
    if sorted(values) != sorted(before):
        return f"the names stored changed: {values}"
    for name, value in values.items():
        if value == before[name]:
            continue
        if may_write.get(name) == "final score" and FINAL_SCORE.fullmatch(value):
            continue
        return f"{name} became {value!r} (was {before[name]!r})"
    for name in ("HiScore1", "HiScore2"):
        if int(values[name]) < int(before[name]):
            return f"{name} went down to {values[name]}"
    return None


class EndSignals(desktop.InstalledCase):
    def test_every_signal_in_every_phase_ends_the_program_with_the_settings_whole(self):
        table = rows()
        homes = [desktop.tempfile.mkdtemp(prefix="quibbler-signal-config-") for _ in table]
        try:
            with concurrent.futures.ThreadPoolExecutor(PARALLEL) as pool:
                outcomes = list(pool.map(lambda args: run_row(self.app, *args), zip(homes, *zip(*table))))
        finally:
            for home in homes:
                desktop.remove(home)
        for row, outcome in zip(table, outcomes):
            with self.subTest(phase=row[0], signal=row[1], sound=row[2]):
                self.assertIsNone(outcome)
        print(f"{len(table)} rows: {sum(o is None for o in outcomes)} passed", flush=True)


if __name__ == "__main__":
    unittest.main(verbosity=2)
