"""A game played on the installed program by keys at real speed is kept when it ends;
--verify replays its file and agrees with it, and disagrees once its claimed score is
changed; --replay plays it in the window and comes to the same final face, storing
nothing."""

import glob
import os
import re
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import desktop  # noqa: E402

SETTINGS = {"SoundMode": "2", "SplashScreen": "0", "FullscreenMode": "0", "HiScore1": "0"}
GAME_DEADLINE = 180  # seconds; an idle game ends in well under a minute
FACE_DEADLINE = 120


def games_in(program):
    return sorted(glob.glob(os.path.join(program.config_home, "data", "quibbler-sim", "games", "*.txt")))


class Replay(desktop.InstalledCase):
    def face(self, display, window):
        x, y, w, h = display.geometry(window)
        return display.screenshot().region(x, y, w, h)

    def test_a_kept_game_verifies_and_replays_to_the_same_face(self):
        program = os.path.join(self.app, "quibbler-sim")
        with desktop.Display() as display:
            with desktop.Program(display, self.app, settings=SETTINGS) as live:
                window = display.find_window("Quibbler")
                self.assertIsNotNone(window, "the main window appears")
                # Game A (its first press ends the switch-on test and shows the time face,
                # the second brings the game), a few steps, then the game is left to end
                # by itself.
                x, y = display.geometry(window)[:2]
                display.xdotool("mousemove", x + 160, y + 600)  # keys go to the window under the pointer
                for key in ("1", "1", "Left", "Right", "Right", "Left"):
                    display.xdotool("key", key)
                self.assertTrue(desktop.wait_until(lambda: games_in(live), timeout=GAME_DEADLINE),
                                "the game was kept when it ended")
                final_face = self.face(display, window)  # the final face stays for 30 s
                kept = games_in(live)
                self.assertEqual(len(kept), 1)
                stored_after_game = live.settings()

            name = os.path.basename(kept[0])
            self.assertRegex(name, r"^\d{4}-\d\d-\d\d_\d{6}_game-a_\d+(_high-score)?\.txt$")
            with open(kept[0]) as f:
                text = f.read()
            score = int(re.search(r"^score (\d+)$", text, re.M).group(1))
            self.assertEqual(name.endswith("_high-score.txt"), score > 0)

            verified = subprocess.run([program, "--verify", kept[0]], capture_output=True, text=True,
                                      env={"PATH": os.environ["PATH"]})  # no display
            self.assertEqual(verified.returncode, 0, verified.stdout + verified.stderr)
            self.assertIn(f"Game A, replayed score {score}", verified.stdout)
            self.assertIn("matches", verified.stdout)

            edited = os.path.join(os.path.dirname(kept[0]), "edited.txt")
            with open(edited, "w") as f:
                f.write(re.sub(r"^score \d+$", f"score {score + 10}", text, flags=re.M))
            refused = subprocess.run([program, "--verify", kept[0], edited], capture_output=True, text=True)
            self.assertEqual(refused.returncode, 1, refused.stdout + refused.stderr)
            self.assertIn("does not match", refused.stdout)

            # The replay, in a new run with the same settings, at eight times the speed.
            with desktop.Program(display, self.app, settings=stored_after_game,
                                 args=("--replay", kept[0], "--speed", "8")) as replay:
                window = display.find_window("Quibbler")
                self.assertIsNotNone(window, "the replay's window appears")
                self.assertIsNotNone(display.find_window("Replay", timeout=30), "a note says it is a replay")
                self.assertTrue(desktop.wait_until(lambda: self.face(display, window) == final_face,
                                                   timeout=FACE_DEADLINE, step=0.5),
                                "the replay comes to the final face the game left")
                display.screenshot(os.path.join(os.environ["QUIBBLER_BUILD_DIR"], "e2e-shots", "replay-end.png"))
                x, y = display.geometry(window)[:2]
                display.xdotool("mousemove", x + 160, y + 600, "key", "Escape")
                self.assertEqual(replay.wait(desktop.WAIT), 0, "Escape ends the replay")
                self.assertEqual(replay.settings(), stored_after_game, "a replay stores nothing")
                self.assertEqual(games_in(replay), [], "a replay is not kept again")

    def test_bad_replay_arguments_are_refused_in_one_line(self):
        program = os.path.join(self.app, "quibbler-sim")
        env = {"PATH": os.environ["PATH"], "XDG_DATA_HOME": os.path.join(self.app, "no-data")}
        cases = [
            (["--replay", "/nonexistent/game.txt"], 2, "no such file"),
            (["--replay", "last"], 2, "no game"),
            (["--replay", self.app], 2, "folder"),
            (["--verify"], 2, "FILE"),
            (["--replay", os.path.join(self.app, "Config.ini")], 2, "not a kept game"),
        ]
        for args, status, says in cases:
            with self.subTest(args=args):
                result = subprocess.run([program, *args], capture_output=True, text=True, env=env)
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertIn(says, result.stderr)
                self.assertEqual(result.stderr.count("\n"), 1, result.stderr)


if __name__ == "__main__":
    unittest.main()
