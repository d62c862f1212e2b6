"""The program started from folders other than its own, as a desktop entry, a shell
on PATH or a file manager starts it: always the program's own skin (one-folder and system
layouts), whatever Config.ini the working directory holds, or the skin named by --config;
in every case with its pictures and sounds found and nothing reset in the settings
store."""

import configparser
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import desktop  # noqa: E402

BUILD_DIR = os.environ["QUIBBLER_BUILD_DIR"]
SHOTS = os.path.join(BUILD_DIR, "e2e-shots")
TITLE = "^Quibbler"  # a regular expression for xdotool
# The start dialog switched off, a sound driver chosen, the windowed presentation:
# a start that loads the sounds at once and shows the device at its skin's size.
STORED = {"SoundMode": "0", "SplashScreen": "0", "FullscreenMode": "0", "HiScore1": "420"}
NO_SOUND = dict(STORED, SoundMode="2")  # "(no sound)", the last of the start dialog's list
DEFAULT_SIZE = (317, 656)
BLUE = (20, 60, 200)
RED = (255, 0, 0)  # the inside of the picture that stands for a missing file


def skin_pixel(data_dir, x, y):
    """The colour of the skin's background picture at (x, y) of the device area."""
    left, top, _, _ = desktop.skin_boxes(data_dir)[0][1]
    ppm = subprocess.run(["convert", os.path.join(data_dir, "Graphics", "Skin", "im_background.png"),
                          "-crop", f"1x1+{x - left}+{y - top}", "-alpha", "off", "ppm:-"],
                         capture_output=True, check=True).stdout
    return desktop.Picture(ppm).pixel(0, 0)


def blue_skin(data_dir, folder):
    """A copy of the installed skin with a blue background and a shorter device."""
    shutil.copytree(data_dir, folder)
    subprocess.run(["convert", "-size", "317x600", f"xc:rgb{BLUE}",
                    os.path.join(folder, "Graphics", "Skin", "im_background.png")], check=True)
    ini = os.path.join(folder, "Config.ini")
    with open(ini, encoding="latin-1") as f:
        text = f.read()
    with open(ini, "w", encoding="latin-1") as f:
        f.write(text.replace("GameHeight=656", "GameHeight=600", 1))


class StartedFromAnotherFolder(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        os.makedirs(SHOTS, exist_ok=True)
        cls.root = tempfile.mkdtemp(prefix="quibbler-e2e-folders-")
        cls.portable = desktop.install(BUILD_DIR)
        cls.system = desktop.install_system(BUILD_DIR, os.path.join(cls.root, "prefix"))
        cls.data = os.path.join(cls.root, "prefix", "share", "quibbler-sim")
        cls.elsewhere = os.path.join(cls.root, "home")
        os.makedirs(cls.elsewhere)
        cls.skins = os.path.join(cls.root, "my skins")
        blue_skin(cls.data, os.path.join(cls.skins, "blue"))
        # Another program's Config.ini in a home folder, as a desktop entry starts the game there.
        cls.other_home = os.path.join(cls.root, "other home")
        os.makedirs(cls.other_home)
        with open(os.path.join(cls.other_home, "Config.ini"), "w") as f:
            f.write("[General]\nlanguage=en\n")

    @classmethod
    def tearDownClass(cls):
        desktop.remove(cls.portable)
        desktop.remove(cls.root)

    def start(self, program, cwd, args=(), stored=STORED):
        display = desktop.Display()
        self.addCleanup(display.close)
        run = desktop.Program(display, None, settings=stored, program=program, cwd=cwd, args=args)
        self.addCleanup(run.stop)
        return display, run

    def assert_device_up(self, name, program, cwd, args=(), size=DEFAULT_SIZE, colour=None, stored=STORED):
        display, run = self.start(program, cwd, args, stored)
        window = display.find_window(TITLE)
        self.assertIsNotNone(window, f"{name}: the device's window comes up")
        self.assertIsNotNone(display.wait_area_drawn(display.geometry(window)), f"{name}: the device is drawn")
        self.assertIsNone(run.process.poll(), f"{name}: the program keeps running")
        x, y, w, h = display.geometry(window)
        self.assertEqual((w, h), size, f"{name}: the size of the skin in use")
        shot = display.screenshot(os.path.join(SHOTS, f"folder-{name}.png"))
        self.assertNotIn(RED, shot.region(x, y, w, h), f"{name}: every picture of the skin is found")
        for other in ("Skin problems", "Manual pages", "Error", "Sound"):
            self.assertIsNone(display.find_window(other, timeout=0.2), f"{name}: no message '{other}'")
        if colour:
            self.assertEqual(shot.pixel(x + 4, y + h // 2), colour, f"{name}: the background of the skin in use")
        self.assertEqual({k: run.settings().get(k) for k in stored}, stored, f"{name}: nothing reset in the store")

    def test_the_programs_own_skin_when_the_working_directory_has_none(self):
        for name, program in (("system", self.system), ("one-folder", os.path.join(self.portable, "quibbler-sim"))):
            with self.subTest(name):
                self.assert_device_up(name, program, self.elsewhere)

    def test_a_config_ini_in_the_working_directory_plays_no_part(self):
        own = skin_pixel(self.data, 4, DEFAULT_SIZE[1] // 2)
        blue = os.path.join(self.skins, "blue")
        one_folder = os.path.join(self.portable, "quibbler-sim")
        for name, program, cwd, stored in (
                ("system-in-other-home", self.system, self.other_home, STORED),
                ("system-in-other-home-no-sound", self.system, self.other_home, NO_SOUND),
                ("one-folder-in-other-home", one_folder, self.other_home, STORED),
                ("system-in-skin", self.system, blue, STORED),
                ("one-folder-in-skin-no-sound", one_folder, blue, NO_SOUND)):
            with self.subTest(name):
                self.assert_device_up(name, program, cwd, colour=own, stored=stored)

    def test_config_option_names_the_skin_and_its_folder(self):
        relative = os.path.relpath(os.path.join(self.skins, "blue", "Config.ini"), self.elsewhere)
        self.assert_device_up("config-option", self.system, self.elsewhere, args=("--config", relative),
                              size=(317, 600), colour=BLUE)

    def test_a_second_start_with_a_skin_says_the_running_copy_keeps_its_own(self):
        display, first = self.start(self.system, self.elsewhere)
        self.assertIsNotNone(display.find_window(TITLE), "the first copy comes up")
        blue = os.path.join(self.skins, "blue", "Config.ini")
        env = {**display.env, "XDG_CONFIG_HOME": first.config_home, "QT_QPA_PLATFORM": "xcb",
               "DBUS_SESSION_BUS_ADDRESS": "unix:path=/nonexistent/quibbler-e2e-bus"}
        for args, note in ((["--config", blue], True), ([], False)):
            with self.subTest(args=args):
                second = subprocess.run([self.system, *args], cwd=self.elsewhere, env=env, capture_output=True,
                                        text=True, timeout=60)
                self.assertEqual(second.returncode, 0, second.stderr)
                said = [line for line in second.stderr.splitlines() if line.startswith("quibbler-sim:")]
                if note:
                    self.assertEqual(len(said), 1, second.stderr)
                    self.assertIn("the running copy was brought to the front with its own skin", said[0])
                    self.assertIn(f"'{blue}' was not loaded", said[0])
                else:
                    self.assertEqual(said, [])
        self.assertIsNone(first.process.poll(), "the running copy runs on")


if __name__ == "__main__":
    unittest.main()
