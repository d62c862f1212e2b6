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
            splash = self.start_dialog(d)
            dialog = desktop.client_geometry(d, splash)
            shown = d.wait_area_drawn(dialog)
            d.screenshot(os.path.join(SHOTS, "start-dialog.png"))
            d.xdotool("key", "Return")  # no driver chosen yet: Play is disabled
            desktop.choose_no_sound(d)
            # The driver list moves only if Return left the dialog open.
            self.assertIsNotNone(d.wait_area_differs(dialog, shown), "the start dialog takes the next keys")
            self.assertIsNotNone(d.find_window(desktop.START_DIALOG, timeout=1))
            d.xdotool("key", "Return")

            main = d.find_window("Quibbler")
            self.assertIsNotNone(main)
            full = (0, 0, d.width, d.height)
            d.wait_geometry(main, full)
            self.assertEqual(d.geometry(main), full, "first start is fullscreen")
            offset_x = (d.width - int(self.ini["Common"].get("gamewidth", "317"))) // 2
            offset = (offset_x, 0)

            def box(section):
                x, y, w, h = self.boxes[section]
                return x + offset[0], y + offset[1], w, h

            self.assertIsNotNone(d.wait_area_drawn(box(IM_PANEL_BELL)), "the all-segments test shows the bell")
            lit = d.screenshot(os.path.join(SHOTS, "fullscreen-all-segments.png"))

            # Time with the mouse: the all-segments test gives way to the time face.
            x, y, w, h = self.boxes[BTN_TIME_TOP]
            d.xdotool("mousemove", offset_x + x + w // 2, y + h // 2, "click", "1")
            d.wait_area_differs(box(IM_PANEL_BELL), lit.area(*box(IM_PANEL_BELL)))
            d.wait_area_differs(box(IM_HERO_1_2), lit.area(*box(IM_HERO_1_2)))
            time_face = d.screenshot(os.path.join(SHOTS, "fullscreen-time-face.png"))
            self.assertTrue(differs(lit, time_face, self.boxes[IM_PANEL_BELL], offset), "the bell goes out")
            self.assertTrue(differs(lit, time_face, self.boxes[IM_HERO_1_2], offset), "the hero goes out")

            # F12: the windowed presentation, placed at the top, centred, over the key colour.
            d.xdotool("key", "F12")
            d.wait_geometry(main, (offset_x, 0, 317, 656))
            gx, gy, gw, gh = d.geometry(main)
            self.assertEqual((gx, gy, gw, gh), (offset_x, 0, 317, 656))
            # Drawn once the desktop shows around the device again.
            d.wait_area((0, 0, 10, 10), lambda corner: corner == bytes(10 * 10 * 3))
            d.wait_area_drawn((gx, gy, gw, gh))
            windowed = d.screenshot(os.path.join(SHOTS, "windowed-time-face.png"))
            magenta = [p for p in windowed.region(gx, gy, gw, gh) if p == (255, 0, 255)]
            self.assertEqual(magenta, [], "key-coloured pixels are see-through")
            self.assertEqual(windowed.pixel(5, 5), (0, 0, 0), "the desktop shows around the device")

            # Game A by its key: the ready face while held, play after the release.
            d.xdotool("keydown", "1")
            d.wait_area_differs(box(IM_PANEL_GAME_A), windowed.area(*box(IM_PANEL_GAME_A)))
            ready = d.screenshot(os.path.join(SHOTS, "windowed-ready-face.png"))
            self.assertTrue(differs(windowed, ready, self.boxes[IM_PANEL_GAME_A], offset), "Game A mark lit")
            d.xdotool("keyup", "1")
            # Play starts a moment after the release, on the device's own clock: Left until
            # the hero answers it.
            before = d.screenshot()
            hero = before.area(*box(IM_HERO_1_2))

            def left_moves_hero():
                d.xdotool("key", "Left")
                return d.wait_area_differs(box(IM_HERO_1_2), hero, timeout=1) is not None

            desktop.wait_until(left_moves_hero)
            after = d.screenshot(os.path.join(SHOTS, "windowed-game.png"))
            self.assertTrue(differs(before, after, self.boxes[IM_HERO_1_2], offset), "the hero moves left")

            d.xdotool("key", "Escape")
            self.assertEqual(program.wait(desktop.WAIT), 0, "Escape ends the program")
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
                self.assertEqual(program.wait(desktop.WAIT), 0)
            finally:
                program.stop()
        finally:
            os.rename(os.path.join(self.app, "Config.moved"), os.path.join(self.app, "Config.ini"))


if __name__ == "__main__":
    unittest.main(verbosity=2)
