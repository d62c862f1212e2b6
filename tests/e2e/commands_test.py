"""Every command of the running program under Xvfb: the context menu and its
shortcuts, the about window, the manual's paging, the key settings dialog, the
fullscreen game menu, and a presentation switch that shows an edited skin."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import desktop  # noqa: E402

BUILD_DIR = os.environ["QUIBBLER_BUILD_DIR"]
SHOTS = os.path.join(BUILD_DIR, "e2e-shots")
IM_PANEL_GAME_A = 14


def settle(seconds=0.4):
    time.sleep(seconds)


class Commands(unittest.TestCase):
    def setUp(self):
        os.makedirs(SHOTS, exist_ok=True)
        self.app = desktop.install(BUILD_DIR)
        self.boxes, self.ini = desktop.skin_boxes(self.app)
        self.display = desktop.Display()
        self.program = desktop.Program(self.display, self.app,
                                       settings={"SoundMode": "2", "SplashScreen": "0", "FullscreenMode": "0"})
        self.main = self.display.find_window("Quibbler")
        self.assertIsNotNone(self.main)
        settle(0.8)
        self.origin = self.display.geometry(self.main)[:2]

    def tearDown(self):
        self.program.stop()
        self.display.close()
        desktop.remove(self.app)

    def visible_windows(self):
        return set(self.display.xdotool("search", "--onlyvisible", "--name", "").split())

    def on_device(self, x, y):
        return self.origin[0] + x, self.origin[1] + y

    def test_context_menu_and_its_shortcuts(self):
        d = self.display
        before = self.visible_windows()
        d.xdotool("mousemove", *self.on_device(160, 600), "click", "3")
        settle()
        popups = self.visible_windows() - before
        self.assertEqual(len(popups), 1, "a right click shows the context menu")
        height = d.geometry(popups.pop())[3]
        self.assertGreater(height, 13 * 15, "thirteen items")
        d.screenshot(os.path.join(SHOTS, "context-menu.png"))
        d.xdotool("key", "Escape")  # closes the menu, not the program
        settle()
        self.assertIsNone(self.program.process.poll())

        d.xdotool("key", "F1")
        self.assertIsNotNone(d.find_window("About the author...", timeout=5))
        d.screenshot(os.path.join(SHOTS, "about.png"))
        d.xdotool("key", "Escape")
        settle()
        self.assertIsNone(d.find_window("About the author...", timeout=0.5))

        d.xdotool("key", "F8")  # no such shortcut: nothing happens
        d.xdotool("key", "Escape")
        self.assertEqual(self.program.wait(), 0, "Escape ends the program")

    def test_manual_turns_pages_and_stops_at_both_ends(self):
        d = self.display
        d.xdotool("key", "F4")
        manual = d.find_window("Manual", timeout=5)
        self.assertIsNotNone(manual)
        settle()
        x, y, w, h = d.geometry(manual)

        def page():
            return d.screenshot().region(x + 1, y + 1, w - 2, h - 24)

        first = page()
        d.xdotool("key", "Left")
        settle(0.2)
        self.assertEqual(page(), first, "no page before 1")
        d.xdotool("key", "Right")
        settle(0.2)
        self.assertNotEqual(page(), first)
        for _ in range(20):
            d.xdotool("key", "Right")
        settle(0.3)
        last = page()
        d.screenshot(os.path.join(SHOTS, "manual-page-16.png"))
        d.xdotool("key", "Right")
        settle(0.2)
        self.assertEqual(page(), last, "no page after 16")
        for _ in range(15):
            d.xdotool("key", "Left")
        settle(0.3)
        self.assertEqual(page(), first, "fifteen pages back is page 1")
        d.xdotool("key", "Escape")
        settle()
        self.assertIsNone(d.find_window("Manual", timeout=0.5))

    def test_key_dialog_refuses_duplicates_and_rebinds(self):
        d = self.display
        d.xdotool("mousemove", *self.on_device(160, 600), "click", "3")
        settle()
        d.xdotool("key", *["Down"] * 6, "Return")  # "Key settings"
        dialog = d.find_window("Key settings", timeout=5)
        self.assertIsNotNone(dialog)
        settle()
        d.xdotool("type", "3")  # Game A on Time's key
        settle(0.2)
        d.screenshot(os.path.join(SHOTS, "keys-duplicate.png"))
        d.xdotool("key", "Return")
        settle()
        self.assertIsNotNone(d.find_window("Key settings", timeout=0.5), "a duplicate is refused")
        d.xdotool("type", "a")
        settle(0.2)
        d.xdotool("key", "Return")
        settle()
        self.assertIsNone(d.find_window("Key settings", timeout=0.5))
        self.assertEqual(self.program.settings().get("Key1"), "11")

        before = d.screenshot()
        d.xdotool("keydown", "a")
        settle()
        ready = d.screenshot()
        d.xdotool("keyup", "a")
        bx, by, bw, bh = self.boxes[IM_PANEL_GAME_A]
        ox, oy = self.origin
        self.assertNotEqual(before.region(ox + bx, oy + by, bw, bh), ready.region(ox + bx, oy + by, bw, bh),
                            "the new key starts Game A")

    def test_game_menu_and_an_edited_skin_across_two_switches(self):
        d = self.display
        d.xdotool("key", "F12")
        settle(1.0)
        self.assertEqual(d.geometry(self.main), (0, 0, d.width, d.height))
        d.xdotool("mousemove", 18, 16, "click", "1")
        settle()
        d.xdotool("mousemove", 100, 11 * 32 + 16)  # "Display splash screen at startup"
        settle(0.2)
        d.screenshot(os.path.join(SHOTS, "fullscreen-game-menu.png"))
        d.xdotool("click", "1")
        settle()
        self.assertEqual(self.program.settings().get("SplashScreen"), "1", "the row runs its command")
        d.xdotool("mousemove", 18, 16, "click", "1")
        settle()
        d.screenshot(os.path.join(SHOTS, "fullscreen-game-menu-ticked.png"))
        d.xdotool("mousemove", 18, 16, "click", "1")
        settle()

        top_right = d.screenshot().region(d.width - 120, 0, 120, 60)
        config = os.path.join(self.app, "Config.ini")
        with open(config, encoding="latin-1") as f:
            text = f.read()
        with open(config, "w", encoding="latin-1") as f:
            f.write(text.replace("LogoPosition=1", "LogoPosition=3"))
        d.xdotool("key", "F12")
        settle(0.8)
        d.xdotool("key", "F12")
        settle(1.0)
        after = d.screenshot(os.path.join(SHOTS, "fullscreen-logo-moved.png"))
        self.assertNotEqual(after.region(d.width - 120, 0, 120, 60), top_right, "the logo left the top right")
        self.assertEqual(self.program.settings().get("FullscreenMode"), "1")


if __name__ == "__main__":
    unittest.main(verbosity=2)
