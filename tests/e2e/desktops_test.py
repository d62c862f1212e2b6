"""The installed program on the desktops people use: under openbox, xfwm4, mutter and
with no window manager, each on its own Xvfb. Each case runs under each window
manager: the dark device before Play, the keyboard after Play and around the key
settings dialog, and every close and minimise a window manager offers on the
dialogs."""

import contextlib
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import desktop  # noqa: E402

BUILD_DIR = os.environ["QUIBBLER_BUILD_DIR"]
SHOTS = os.path.join(BUILD_DIR, "e2e-shots")
IM_BACKGROUND, IM_BACKGROUND_SCREEN_TOP, BTN_GAME_A_TOP, BTN_TIME_TOP = 1, 2, 4, 8
WINDOWED_DRIVER_STORED = {"SoundMode": "2", "SplashScreen": "0", "FullscreenMode": "0"}


class DesktopCase(desktop.InstalledCase):
    """The installed program and the helpers the cases share."""

    def each_window_manager(self, case, names=desktop.WindowManager.NAMES, **program):
        """Runs case(display, program) under each window manager, on a fresh display."""
        for name in names:
            with self.subTest(window_manager=name), contextlib.ExitStack() as started:
                display = desktop.Display()
                started.callback(display.close)
                started.callback(desktop.WindowManager(display, name).close)
                running = desktop.Program(display, self.app, **program)
                started.callback(running.stop)
                case(display, running, name)

    def centre(self, section, origin=(0, 0)):
        x, y, w, h = self.boxes[section]
        return origin[0] + x + w // 2, origin[1] + y + h // 2

    def main_window(self, d, program):
        main = d.find_window("Quibbler")
        self.assertIsNotNone(main, "the main window is on the screen")
        self.assertEqual(desktop.program_windows(d, program.process.pid), [main])
        self.drawn(d, main)
        return main

    def drawn(self, d, window):
        """Waits until the window is painted on the screen."""
        self.assertIsNotNone(d.wait_area_drawn(desktop.client_geometry(d, window)), "the window is drawn")

    def open_key_settings(self, d, main):
        """Key settings from the context menu: the seventh row, the sixth command."""
        gx, gy = desktop.client_geometry(d, main)[:2]
        before = d.visible_windows()
        d.xdotool("mousemove", *self.centre(IM_BACKGROUND, (gx, gy)), "click", "3")
        self.assertTrue(d.wait_new_windows(before), "the context menu opens")
        for _ in range(6):
            d.xdotool("key", "Down")
        d.xdotool("key", "Return")
        keys = d.find_window("Key settings")
        self.assertIsNotNone(keys, "the key settings dialog opens")
        self.drawn(d, keys)
        return keys

    def minimise(self, d, window, wm):
        """A minimise asked of the window manager, once the program has had it undone:
        openbox and xfwm4 iconify the window and the program shows it again; mutter leaves a
        dialog as it is, so there is no change to wait for and it gets a moment to act."""
        states = desktop.StateWatch(d, window)
        try:
            desktop.wm_minimise(d, window)
            if wm in ("openbox", "xfwm4"):
                self.assertTrue(states.wait_away_and_back(), f"minimised and back: {states.states}")
            else:
                time.sleep(0.8)
        finally:
            states.close()

    def focus(self, d, window):
        d.xdotool("windowactivate", window)  # through the window manager, when there is one
        d.xdotool("windowfocus", window)
        desktop.wait_until(lambda: d.xdotool("getwindowfocus").strip() == window)


class Desktops(DesktopCase):

    # Before Play the device is dark, out of sight and deaf, whatever the window
    # manager does with windows placed off the screen.
    def test_before_play_the_device_takes_no_input(self):
        def case(d, program, wm):
            splash = self.start_dialog(d)
            self.assertEqual(desktop.program_windows(d, program.process.pid), [splash],
                             "only the start dialog is on the screen")
            # Where the windowed device's Game A would be at the screen's corner, and
            # its key, twice each: a game would start on a device that took them.
            for _ in range(2):
                d.xdotool("mousemove", *self.centre(BTN_GAME_A_TOP), "click", "1")
                d.xdotool("key", "1")
            self.focus(d, splash)
            desktop.choose_no_sound(d)
            d.xdotool("key", "Return")
            main = self.main_window(d, program)
            desktop.wait_until(lambda: desktop.client_geometry(d, main)[:2]
                               == ((d.width - desktop.client_geometry(d, main)[2]) // 2, 0))
            gx, gy, gw, gh = desktop.client_geometry(d, main)
            self.assertEqual((gx, gy), ((d.width - gw) // 2, 0), "placed by Play")
            self.drawn(d, main)
            first = d.screenshot(os.path.join(SHOTS, f"{wm}-after-play.png")).region(gx, gy, gw, gh)
            # A game started by the clicks and keys above would move within this time.
            time.sleep(1.5)
            second = d.screenshot().region(gx, gy, gw, gh)
            self.assertTrue(first == second, "the all-segments test stands still: no game runs beneath it")
        self.each_window_manager(case, settings={"FullscreenMode": "0"})

    # Play, by key or by mouse, leaves the keyboard with the device: its shortcuts work.
    def test_play_gives_the_device_the_keyboard(self):
        for how in ("Enter", "mouse"):
            def case(d, program, wm):
                splash = self.start_dialog(d)
                desktop.choose_no_sound(d)
                if how == "Enter":
                    d.xdotool("key", "Return")
                else:
                    sx, sy = desktop.client_geometry(d, splash)[:2]
                    d.xdotool("mousemove", sx + 116 + 53, sy + 340 + 15, "click", "1")
                main = self.main_window(d, program)
                offset_x = (d.width - int(self.ini["Common"].get("gamewidth", "317"))) // 2  # fullscreen
                d.xdotool("mousemove", *self.centre(BTN_TIME_TOP, (offset_x, 0)))
                self.assertTrue(desktop.wait_until(lambda: len(desktop.program_windows(d, program.process.pid)) > 1),
                                f"the button's hint shows after Play by {how}")
                d.xdotool("mousemove", 5, 5)
                d.xdotool("key", "F1")
                self.assertIsNotNone(d.find_window("About the author..."), f"F1 after Play by {how}")
                d.xdotool("key", "Escape")  # closes the about window
                self.assertTrue(d.wait_no_window("About the author..."), f"Escape closes the about window ({how})")
                desktop.wait_until(lambda: d.xdotool("getwindowfocus").strip() == main)
                d.xdotool("key", "Escape")  # ends the program
                self.assertEqual(program.wait(desktop.WAIT), 0, f"Escape after Play by {how}")
            with self.subTest(play=how):
                self.each_window_manager(case)

    # A click on the disabled face does not take the keyboard from the key dialog.
    def test_the_key_dialog_keeps_the_keyboard_while_the_face_is_clicked(self):
        def case(d, program, wm):
            main = self.main_window(d, program)
            keys = self.open_key_settings(d, main)
            gx, gy = desktop.client_geometry(d, main)[:2]
            # The LCD's frame, above the centred dialog.
            d.xdotool("mousemove", *self.centre(IM_BACKGROUND_SCREEN_TOP, (gx, gy)), "click", "1")
            # Nothing on the screen shows that the click on the disabled face was handled; a
            # moment for it, so that a wrong hand-over of the keyboard comes before Escape.
            time.sleep(0.4)
            d.xdotool("key", "Escape")
            self.assertTrue(desktop.wait_until(lambda: keys not in desktop.program_windows(d, program.process.pid)),
                            "Escape cancels the dialog")
            desktop.wait_until(lambda: d.xdotool("getwindowfocus").strip() == main)
            d.xdotool("key", "Escape")
            self.assertEqual(program.wait(desktop.WAIT), 0, "the main window has the keyboard again")
        self.each_window_manager(case, settings=WINDOWED_DRIVER_STORED)


    # The key dialog's client area is centred on the screen's work area, whatever frame
    # the window manager puts around it; reopened, it is centred again.
    def test_the_key_dialog_centres_its_client_area(self):
        def case(d, program, wm):
            main = self.main_window(d, program)
            left, top, width, height = desktop.work_area(d)
            centred = (left + (width - 448) // 2, top + (height - 163) // 2, 448, 163)
            for opening in (1, 2):
                keys = self.open_key_settings(d, main)
                self.assertTrue(desktop.wait_until(lambda: desktop.client_geometry(d, keys) == centred, ),
                                f"opening {opening}: client area {desktop.client_geometry(d, keys)}, centred {centred}")
                d.xdotool("key", "Escape")
                self.assertTrue(desktop.wait_until(lambda: keys not in desktop.program_windows(d, program.process.pid)))
        self.each_window_manager(case, settings=WINDOWED_DRIVER_STORED)


class WindowManagerRequests(DesktopCase):
    """Close and minimise asked of the window manager, as its buttons (shown on
    dialogs that ask for none) do. Without a window manager nobody offers them."""

    WITH_BUTTONS = ("openbox", "xfwm4", "mutter")

    def test_start_dialog_close_is_quit_and_its_minimise_is_undone(self):
        def case(d, program, wm):
            splash = self.start_dialog(d)
            self.minimise(d, splash, wm)
            self.assertEqual(desktop.window_state(d, splash), "Normal", "the dialog stays on the screen")
            self.assertIn(splash, desktop.program_windows(d, program.process.pid))
            desktop.wm_close(d, splash)
            self.assertEqual(program.wait(desktop.WAIT), 0, "closing the start dialog quits")
        self.each_window_manager(case, self.WITH_BUTTONS)

    def test_key_dialog_close_cancels_and_its_minimise_is_undone(self):
        def case(d, program, wm):
            main = self.main_window(d, program)
            keys = self.open_key_settings(d, main)
            self.minimise(d, keys, wm)
            desktop.wait_until(lambda: sorted(desktop.program_windows(d, program.process.pid)) == sorted([main, keys]))
            windows = desktop.program_windows(d, program.process.pid)
            self.assertEqual(sorted(windows), sorted([main, keys]), "both windows stay on the screen")
            self.assertEqual([desktop.window_state(d, w) for w in (main, keys)], ["Normal", "Normal"])
            desktop.wm_close(d, keys)
            self.assertTrue(desktop.wait_until(lambda: desktop.program_windows(d, program.process.pid) == [main]),
                            "closing the key dialog cancels it")
            self.assertTrue(desktop.wait_until(lambda: d.xdotool("getwindowfocus").strip() == main),
                            "the keyboard goes back to the main window")
            d.xdotool("key", "Escape")
            self.assertEqual(program.wait(desktop.WAIT), 0, "the main window takes input again")
        self.each_window_manager(case, self.WITH_BUTTONS, settings=WINDOWED_DRIVER_STORED)

    def test_about_window_minimise_is_undone_and_close_hides_it(self):
        def case(d, program, wm):
            self.main_window(d, program)
            d.xdotool("key", "F1")
            about = d.find_window("About the author...")
            self.assertIsNotNone(about)
            self.drawn(d, about)
            self.minimise(d, about, wm)
            self.assertEqual(desktop.window_state(d, about), "Normal")
            desktop.wm_close(d, about)
            self.assertTrue(desktop.wait_until(lambda: about not in desktop.program_windows(d, program.process.pid)))
            self.assertIsNone(program.process.poll(), "closing the about window only hides it")
        self.each_window_manager(case, self.WITH_BUTTONS, settings=WINDOWED_DRIVER_STORED)


if __name__ == "__main__":
    unittest.main(verbosity=2)
