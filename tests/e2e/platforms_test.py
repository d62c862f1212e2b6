"""The installed program on a scaled desktop (Xft.dpi 144), on a Wayland session
(weston's headless back-end with Xwayland), and with two start-up faults at once."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import desktop  # noqa: E402

BUILD_DIR = os.environ["QUIBBLER_BUILD_DIR"]
WINDOWED_DRIVER_STORED = {"SoundMode": "2", "SplashScreen": "0", "FullscreenMode": "0"}


class WaylandSession:
    """weston on its headless back-end with Xwayland, in a runtime folder of its own.
    env is what a program started in that session sees: WAYLAND_DISPLAY, the
    Xwayland DISPLAY and XDG_SESSION_TYPE=wayland, as a desktop's session sets them."""

    SOCKET = "quibbler-test"

    def __init__(self, timeout=20):
        self.runtime = tempfile.mkdtemp(prefix="quibbler-e2e-wayland-")
        os.chmod(self.runtime, 0o700)
        log = os.path.join(self.runtime, "weston.log")
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
            env.pop(name, None)
        self.process = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--xwayland", f"--socket={self.SOCKET}", "--width=1024",
             "--height=768", "--idle-time=0", f"--log={log}"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        deadline = time.time() + timeout
        display = None
        while display is None:
            if time.time() > deadline or self.process.poll() is not None:
                self.close()
                raise RuntimeError("weston did not start")
            time.sleep(0.1)
            text = ""
            if os.path.exists(log):
                with open(log, errors="replace") as f:
                    text = f.read()
            found = re.search(r"xserver listening on display (:\d+)", text)
            if found and os.path.exists(os.path.join(self.runtime, self.SOCKET)):
                display = found.group(1)
        self.env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=self.SOCKET, DISPLAY=display,
                        XDG_SESSION_TYPE="wayland")
        self.env.pop("QT_QPA_PLATFORM", None)

    def x_windows(self, name):
        return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name], env=self.env,
                              capture_output=True, text=True).stdout.split()

    def close(self):
        desktop.stop_group(self.process)
        shutil.rmtree(self.runtime, ignore_errors=True)


def started_environment(pid):
    """The environment a running program was started with (its own changes are not seen)."""
    with open(f"/proc/{pid}/environ", "rb") as f:
        return dict(item.split(b"=", 1) for item in f.read().split(b"\0") if b"=" in item)


class Platforms(desktop.InstalledCase):
    # The layout is in fixed screen pixels on a desktop scaled by its text size;
    # a scale factor the user sets explicitly still applies.
    def test_a_scaled_desktop_keeps_the_skins_size_in_device_pixels(self):
        cases = [
            ("no setting of the user's", {}, (460, 420), (317, 656)),
            ("QT_SCALE_FACTOR=2", {"QT_SCALE_FACTOR": "2"}, (920, 840), (634, 1312)),
        ]
        for what, extra, dialog_size, window_size in cases:
            with self.subTest(what):
                d = desktop.Display()
                subprocess.run(["xrdb", "-merge"], input=b"Xft.dpi: 144\n", env=d.env, check=True)
                d.env.update(extra)
                program = desktop.Program(d, self.app, settings={"SoundMode": "2", "FullscreenMode": "0"})
                try:
                    splash = d.find_window("About this game...")
                    self.assertIsNotNone(splash)
                    self.assertEqual(desktop.client_geometry(d, splash)[2:], dialog_size)
                    d.xdotool("key", "Return")
                    main = d.find_window("Quibbler")
                    self.assertIsNotNone(main)
                    self.assertEqual(desktop.client_geometry(d, main)[2:], window_size)
                finally:
                    program.stop()
                    d.close()

    # On a Wayland session the program runs through XWayland, unless the user's
    # environment names a platform.
    def test_on_wayland_it_runs_through_xwayland_unless_told_otherwise(self):
        cases = [
            ("the session's defaults", {}, True),
            ("QT_QPA_PLATFORM=wayland", {"QT_QPA_PLATFORM": "wayland"}, False),
        ]
        session = WaylandSession()
        try:
            for what, extra, on_x in cases:
                with self.subTest(what):
                    session.env.update(extra)
                    program = desktop.Program(session, self.app, settings=WINDOWED_DRIVER_STORED)
                    try:
                        deadline = time.time() + desktop.WAIT
                        windows = []
                        while time.time() < deadline and not windows and on_x:
                            windows = session.x_windows("Quibbler")
                            time.sleep(0.1)
                        if not on_x:
                            # A Wayland window leaves no trace on the X display to wait
                            # for: the time an X window would take to show up.
                            time.sleep(2)
                            windows = session.x_windows("Quibbler")
                        self.assertIsNone(program.process.poll(), "the program runs")
                        self.assertEqual(started_environment(program.process.pid).get(b"QT_QPA_PLATFORM"),
                                         extra.get("QT_QPA_PLATFORM", "").encode() or None,
                                         "started with the platform the case names, and no other")
                        self.assertEqual(bool(windows), on_x, "its window is an X window, through XWayland")
                    finally:
                        program.stop()
                        for name in extra:
                            session.env.pop(name)
        finally:
            session.close()

    # A missing Config.ini and an undecodable manual page: both are reported, then
    # the program ends, as with the missing Config.ini alone.
    def test_a_missing_config_and_a_broken_manual_page_end_the_program(self):
        app = desktop.install(BUILD_DIR)
        d = desktop.Display()
        try:
            os.remove(os.path.join(app, "Config.ini"))
            with open(os.path.join(app, "Graphics", "Manual", "1.bmp"), "wb") as f:
                f.write(b"BM not a picture")
            program = desktop.Program(d, app)
            try:
                for title in ("Error", "Manual pages"):
                    box = d.find_window(title)
                    self.assertIsNotNone(box, f"the message {title!r} appears")
                    self.assertIsNotNone(d.wait_area_drawn(desktop.client_geometry(d, box)), f"{title!r} is drawn")
                    d.xdotool("windowfocus", box)
                    d.xdotool("key", "Return")
                    self.assertTrue(wait_gone(d, box), f"{title!r} is answered")
                self.assertEqual(program.wait(desktop.WAIT), 0, "the program ends")
                self.assertIsNone(d.find_window("About this game...", timeout=0.5))
            finally:
                program.stop()
        finally:
            d.close()
            desktop.remove(app)


def wait_gone(display, window, timeout=desktop.WAIT):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if window not in display.xdotool("search", "--onlyvisible", "--name", "").split():
            return True
        time.sleep(0.1)
    return False


if __name__ == "__main__":
    unittest.main(verbosity=2)
