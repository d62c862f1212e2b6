"""Every command of the running program under Xvfb: the context menu and its
shortcuts, the about window, the manual's paging, the key settings dialog, the
fullscreen game menu, and a presentation switch that shows an edited skin."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import desktop  # noqa: E402

BUILD_DIR = os.environ["QUIBBLER_BUILD_DIR"]
SHOTS = os.path.join(BUILD_DIR, "e2e-shots")
IM_PANEL_GAME_A = 14


# The fullscreen game menu's panel in the top-left corner: thirteen rows of 32 pixels
# under its button.
GAME_MENU = (0, 0, 300, 14 * 32 + 16)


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
        self.assertIsNotNone(self.display.wait_area_drawn(self.display.geometry(self.main)), "the device is drawn")
        self.origin = self.display.geometry(self.main)[:2]

    def tearDown(self):
        self.program.stop()
        self.display.close()
        desktop.remove(self.app)

    def on_device(self, x, y):
        return self.origin[0] + x, self.origin[1] + y

    def test_context_menu_and_its_shortcuts(self):
        d = self.display
        before = d.visible_windows()
        d.xdotool("mousemove", *self.on_device(160, 600), "click", "3")
        popups = d.wait_new_windows(before)
        self.assertEqual(len(popups), 1, "a right click shows the context menu")
        menu = popups.pop()
        height = d.geometry(menu)[3]
        self.assertGreater(height, 13 * 15, "thirteen items")
        d.screenshot(os.path.join(SHOTS, "context-menu.png"))
        d.xdotool("key", "Escape")  # closes the menu, not the program
        self.assertTrue(d.wait_unmapped(menu), "Escape closes the menu")
        self.assertIsNone(self.program.process.poll())

        d.xdotool("key", "F1")
        self.assertIsNotNone(d.find_window("About the author..."))
        d.screenshot(os.path.join(SHOTS, "about.png"))
        d.xdotool("key", "Escape")
        self.assertTrue(d.wait_no_window("About the author..."))

        d.xdotool("key", "F8")  # no such shortcut: nothing happens
        d.xdotool("key", "Escape")
        self.assertEqual(self.program.wait(desktop.WAIT), 0, "Escape ends the program")

    def test_manual_turns_pages_and_stops_at_both_ends(self):
        d = self.display
        d.xdotool("key", "F4")
        manual = d.find_window("Manual")
        self.assertIsNotNone(manual)
        x, y, w, h = d.geometry(manual)
        page = (x + 1, y + 1, w - 2, h - 24)
        first = d.wait_area_drawn(page)
        self.assertIsNotNone(first, "the manual shows its first page")

        # Left on page 1 does nothing: Left then Right shows another page, and Left from
        # there is page 1 again.
        d.xdotool("key", "Left")
        d.xdotool("key", "Right")
        self.assertIsNotNone(d.wait_area_differs(page, first))
        d.xdotool("key", "Left")
        self.assertTrue(d.wait_area_equals(page, first), "no page before 1")

        pages = [first]
        for number in range(2, 17):
            d.xdotool("key", "Right")
            pages.append(d.wait_area_differs(page, pages[-1]))
            self.assertIsNotNone(pages[-1], f"Right turns to page {number}")
        last = pages[-1]
        d.screenshot(os.path.join(SHOTS, "manual-page-16.png"))
        # Right on page 16 does nothing: after five of them one Left shows page 15.
        for _ in range(5):
            d.xdotool("key", "Right")
        d.xdotool("key", "Left")
        self.assertTrue(d.wait_area_equals(page, pages[14]), "no page after 16")
        d.xdotool("key", "Right")
        self.assertTrue(d.wait_area_equals(page, last))
        for _ in range(15):
            d.xdotool("key", "Left")
        self.assertTrue(d.wait_area_equals(page, first), "fifteen pages back is page 1")
        d.xdotool("key", "Escape")
        self.assertTrue(d.wait_no_window("Manual"))

    def test_key_dialog_refuses_duplicates_and_rebinds(self):
        d = self.display
        before = d.visible_windows()
        d.xdotool("mousemove", *self.on_device(160, 600), "click", "3")
        self.assertTrue(d.wait_new_windows(before), "a right click shows the context menu")
        d.xdotool("key", *["Down"] * 6, "Return")  # "Key settings"
        dialog = d.find_window("Key settings")
        self.assertIsNotNone(dialog)
        box = desktop.client_geometry(d, dialog)
        shown = d.wait_area_drawn(box)
        self.assertIsNotNone(shown, "the key settings dialog is drawn")
        d.xdotool("type", "3")  # Game A on Time's key
        duplicate = d.wait_area_differs(box, shown)
        self.assertIsNotNone(duplicate, "the duplicate is marked")
        d.screenshot(os.path.join(SHOTS, "keys-duplicate.png"))
        d.xdotool("key", "Return")
        # The next key reaches the dialog only if Return left it open.
        d.xdotool("type", "a")
        self.assertIsNotNone(d.wait_area_differs(box, duplicate), "the dialog takes the next key")
        self.assertIn(dialog, d.visible_windows(), "a duplicate is refused")
        d.xdotool("key", "Return")
        self.assertTrue(d.wait_no_window("Key settings"))
        desktop.wait_until(lambda: self.program.settings().get("Key1") == "11")
        self.assertEqual(self.program.settings().get("Key1"), "11")

        bx, by, bw, bh = self.boxes[IM_PANEL_GAME_A]
        ox, oy = self.origin
        game_a = (ox + bx, oy + by, bw, bh)
        before = d.screenshot().area(*game_a)
        d.xdotool("keydown", "a")
        ready = d.wait_area_differs(game_a, before)
        d.xdotool("keyup", "a")
        self.assertIsNotNone(ready, "the new key starts Game A")

    def test_game_menu_and_an_edited_skin_across_two_switches(self):
        d = self.display
        full = (0, 0, d.width, d.height)
        d.xdotool("key", "F12")
        self.assertTrue(d.wait_geometry(self.main, full))
        self.assertEqual(d.geometry(self.main), full)
        closed = d.wait_area_drawn(GAME_MENU)
        d.xdotool("mousemove", 18, 16, "click", "1")
        self.assertIsNotNone(d.wait_area_differs(GAME_MENU, closed), "the menu button opens the menu")
        d.xdotool("mousemove", 100, 11 * 32 + 16)  # "Display splash screen at startup"
        d.screenshot(os.path.join(SHOTS, "fullscreen-game-menu.png"))
        d.xdotool("click", "1")
        desktop.wait_until(lambda: self.program.settings().get("SplashScreen") == "1")
        self.assertEqual(self.program.settings().get("SplashScreen"), "1", "the row runs its command")
        closed = d.wait_area_drawn(GAME_MENU)
        d.xdotool("mousemove", 18, 16, "click", "1")
        ticked = d.wait_area_differs(GAME_MENU, closed)
        self.assertIsNotNone(ticked, "the menu opens again")
        d.screenshot(os.path.join(SHOTS, "fullscreen-game-menu-ticked.png"))
        d.xdotool("mousemove", 18, 16, "click", "1")
        self.assertIsNotNone(d.wait_area_differs(GAME_MENU, ticked), "the menu button closes the menu")

        corner = (d.width - 120, 0, 120, 60)
        top_right = d.wait_area_drawn(corner)
        config = os.path.join(self.app, "Config.ini")
        with open(config, encoding="latin-1") as f:
            text = f.read()
        with open(config, "w", encoding="latin-1") as f:
            f.write(text.replace("LogoPosition=1", "LogoPosition=3"))
        d.xdotool("key", "F12")
        self.assertTrue(desktop.wait_until(lambda: d.geometry(self.main) != full), "F12 leaves fullscreen")
        d.xdotool("key", "F12")
        self.assertTrue(d.wait_geometry(self.main, full), "F12 goes fullscreen again")
        moved = d.wait_area_differs(corner, top_right)
        d.screenshot(os.path.join(SHOTS, "fullscreen-logo-moved.png"))
        self.assertIsNotNone(moved, "the logo left the top right")
        self.assertNotEqual(moved, top_right, "the logo left the top right")
        desktop.wait_until(lambda: self.program.settings().get("FullscreenMode") == "1")
        self.assertEqual(self.program.settings().get("FullscreenMode"), "1")


if __name__ == "__main__":
    unittest.main(verbosity=2)
