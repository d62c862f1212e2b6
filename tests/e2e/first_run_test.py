"""The installed program under Xvfb, as a new user meets it: the start dialog,
"(no sound)" and Play, the all-segments test, the buttons by mouse and by key,
both presentations, Escape, and the settings left behind."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import desktop  # noqa: E402

BUILD_DIR = os.environ["QUIBBLER_BUILD_DIR"]
SHOTS = os.path.join(BUILD_DIR, "e2e-shots")

# Section numbers of the skin pictures the test looks at.
IM_BACKGROUND, BTN_TIME_TOP, IM_PANEL_GAME_A, IM_PANEL_BELL = 1, 8, 14, 25
IM_HERO_1_2, IM_HERO_2_2 = 55, 59


def differs(a, b, box, offset):
    x, y, w, h = box
    return a.region(x + offset[0], y + offset[1], w, h) != b.region(x + offset[0], y + offset[1], w, h)


class FirstRun(desktop.InstalledCase):
    def setUp(self):
        self.display = desktop.Display()

    def tearDown(self):
        self.display.close()

    def test_new_user_plays_with_mouse_and_keys(self):
        d = self.display
        program = desktop.Program(d, self.app)
        try:
            self.start_dialog(d)
            d.screenshot(os.path.join(SHOTS, "start-dialog.png"))
            d.xdotool("key", "Return")  # no driver chosen yet: Play is disabled
            desktop.settle()
            self.assertIsNotNone(d.find_window(desktop.START_DIALOG, timeout=1))
            desktop.choose_no_sound(d)
            d.xdotool("key", "Return")
            desktop.settle(1.0)

            main = d.find_window("Quibbler")
            self.assertIsNotNone(main)
            self.assertEqual(d.geometry(main), (0, 0, d.width, d.height), "first start is fullscreen")
            offset_x = (d.width - int(self.ini["Common"].get("gamewidth", "317"))) // 2
            offset = (offset_x, 0)
            lit = d.screenshot(os.path.join(SHOTS, "fullscreen-all-segments.png"))

            # Time with the mouse: the all-segments test gives way to the time face.
            x, y, w, h = self.boxes[BTN_TIME_TOP]
            d.xdotool("mousemove", offset_x + x + w // 2, y + h // 2, "click", "1")
            desktop.settle()
            time_face = d.screenshot(os.path.join(SHOTS, "fullscreen-time-face.png"))
            self.assertTrue(differs(lit, time_face, self.boxes[IM_PANEL_BELL], offset), "the bell goes out")
            self.assertTrue(differs(lit, time_face, self.boxes[IM_HERO_1_2], offset), "the hero goes out")

            # F12: the windowed presentation, placed at the top, centred, over the key colour.
            d.xdotool("key", "F12")
            desktop.settle(1.0)
            gx, gy, gw, gh = d.geometry(main)
            self.assertEqual((gx, gy, gw, gh), (offset_x, 0, 317, 656))
            windowed = d.screenshot(os.path.join(SHOTS, "windowed-time-face.png"))
            magenta = [p for p in windowed.region(gx, gy, gw, gh) if p == (255, 0, 255)]
            self.assertEqual(magenta, [], "key-coloured pixels are see-through")
            self.assertEqual(windowed.pixel(5, 5), (0, 0, 0), "the desktop shows around the device")

            # Game A by its key: the ready face while held, play after the release.
            d.xdotool("keydown", "1")
            desktop.settle()
            ready = d.screenshot(os.path.join(SHOTS, "windowed-ready-face.png"))
            self.assertTrue(differs(windowed, ready, self.boxes[IM_PANEL_GAME_A], offset), "Game A mark lit")
            d.xdotool("keyup", "1")
            desktop.settle(3.5)
            before = d.screenshot()
            d.xdotool("key", "Left")
            desktop.settle(0.3)
            after = d.screenshot(os.path.join(SHOTS, "windowed-game.png"))
            self.assertTrue(differs(before, after, self.boxes[IM_HERO_1_2], offset), "the hero moves left")

            d.xdotool("key", "Escape")
            self.assertEqual(program.wait(), 0, "Escape ends the program")
        finally:
            program.stop()

        stored = program.settings()
        expected = {"Key1": "2", "Key2": "3", "Key3": "4", "Key4": "39", "Key5": "40",
                    "SoundMode": "2", "SplashScreen": "1", "FullscreenMode": "0"}
        for name, value in expected.items():
            self.assertEqual(stored.get(name), value, name)

    def test_missing_config_ini_is_reported_and_ends_the_program(self):
        os.rename(os.path.join(self.app, "Config.ini"), os.path.join(self.app, "Config.moved"))
        try:
            program = desktop.Program(self.display, self.app)
            try:
                box = self.display.find_window("Error")
                self.assertIsNotNone(box, "the error message appears")
                self.display.screenshot(os.path.join(SHOTS, "missing-config.png"))
                self.display.xdotool("key", "Return")
                self.assertEqual(program.wait(), 0)
            finally:
                program.stop()
        finally:
            os.rename(os.path.join(self.app, "Config.moved"), os.path.join(self.app, "Config.ini"))


if __name__ == "__main__":
    unittest.main(verbosity=2)
