"""A bound key on the installed program under Xvfb, with Ctrl held around it: 0 bound
to Game A reaches the device, press and release, whatever Ctrl does (Ctrl+0 zooms to
100 %, where the window already is). Each sequence on a fresh program; every step waits
for what it checks."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import desktop  # noqa: E402

BTN_GAME_A_DOWN, BTN_TIME_TOP, IM_PANEL_GAME_A = 3, 8, 14
# Windowed, no start dialog, Game A on the key 0 (choice 1).
SETTINGS = {"SoundMode": "2", "SplashScreen": "0", "FullscreenMode": "0", "Key1": "1"}

# Each sequence: xdotool steps and the step after which Game A is held.
SEQUENCES = [
    ("Ctrl+0", [("keydown", "ctrl"), ("keydown", "0"), ("keyup", "0"), ("keyup", "ctrl")], 2),
    ("0 held, Ctrl pressed, 0 released, Ctrl released",
     [("keydown", "0"), ("keydown", "ctrl"), ("keyup", "0"), ("keyup", "ctrl")], 1),
    ("Ctrl, 0, Ctrl released before 0", [("keydown", "ctrl"), ("keydown", "0"), ("keyup", "ctrl"), ("keyup", "0")],
     2),
]


class BoundKeyWithCtrl(desktop.InstalledCase):

    def test_a_bound_key_works_the_device_whatever_ctrl_does(self):
        for name, steps, held_after in SEQUENCES:
            with self.subTest(sequence=name), desktop.Display() as d, \
                    desktop.Program(d, self.app, settings=SETTINGS) as program:
                self.run_sequence(d, program, steps, held_after)

    def run_sequence(self, d, program, steps, held_after):
        main = d.find_window("Quibbler")
        self.assertIsNotNone(main, "the main window is on the screen")
        gx, gy, width, _ = desktop.client_geometry(d, main)

        def region(section):
            x, y, w, h = self.boxes[section]
            return d.screenshot().region(gx + x, gy + y, w, h)

        d.xdotool("mousemove", gx + 4, gy + 4)  # keys go to the window under the pointer
        self.assertTrue(desktop.wait_until(lambda: len(set(region(IM_PANEL_GAME_A))) > 1, timeout=desktop.WAIT),
                        "the all-segments face is drawn")
        lit = region(IM_PANEL_GAME_A)
        x, y, w, h = self.boxes[BTN_TIME_TOP]
        d.xdotool("mousemove", gx + x + w // 2, gy + y + h // 2, "click", "1")
        self.assertTrue(desktop.wait_until(lambda: region(IM_PANEL_GAME_A) != lit, timeout=desktop.WAIT),
                        "the time face")
        d.xdotool("mousemove", gx + 4, gy + 4)
        dark = region(IM_PANEL_GAME_A)
        released = region(BTN_GAME_A_DOWN)

        for number, step in enumerate(steps, start=1):
            d.xdotool(*step)
            if number == held_after:
                self.assertTrue(desktop.wait_until(lambda: region(BTN_GAME_A_DOWN) != released, timeout=desktop.WAIT),
                                f"Game A held after {step}")
        self.assertTrue(desktop.wait_until(lambda: region(BTN_GAME_A_DOWN) == released, timeout=desktop.WAIT),
                        "Game A released")
        self.assertNotEqual(region(IM_PANEL_GAME_A), dark, "the Game A mark is lit: the game runs")
        self.assertEqual(desktop.client_geometry(d, main)[2], width, "still 100 %")
        d.xdotool("key", "Escape")
        self.assertEqual(program.wait(desktop.WAIT), 0, "Escape ends the program")


if __name__ == "__main__":
    unittest.main(verbosity=2)
