"""The Debian package on a clean Debian 12: installed with apt into a root made by
debootstrap, started under Xvfb by a user from its menu entry and by name from a
login shell, removed with apt, and nothing of it left behind.

Needs root (debootstrap, chroot, a private /proc) and Debian's package mirror. Without
them it reports itself skipped (exit code 77) and says why. The debootstrapped root is
kept as a tarball in the build folder, so later runs only fetch the dependencies."""

import os
import shlex
import shutil
import signal
import subprocess
import sys
import tarfile
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
import desktop  # noqa: E402
import installed  # noqa: E402

BUILD_DIR = os.environ["QUIBBLER_BUILD_DIR"]
SKIPPED = 77
BASE = os.path.join(BUILD_DIR, "package-test", "bookworm-minbase.tar")
# Folders whose contents apt, dpkg and the runs themselves change; the rest of the root
# must be exactly as before the package came.
CHANGING = ("proc", "dev", "run", "tmp", "root", "home", "var/cache", "var/log", "var/lib/apt", "var/lib/dpkg")
USER = "player"  # a desktop user of the root: /usr/games is on a user's PATH


def skip(reason):
    print(f"SKIPPED: {reason}", flush=True)
    sys.exit(SKIPPED)


def make_base():
    if os.path.exists(BASE):
        return
    root = tempfile.mkdtemp(prefix="quibbler-debootstrap-")
    try:
        made = subprocess.run(["debootstrap", "--variant=minbase", "bookworm", root], capture_output=True, text=True)
        if made.returncode != 0:
            skip("debootstrap could not make a Debian 12 root (is the package mirror reachable?): "
                 + made.stdout.strip().splitlines()[-1:][0] if made.stdout.strip() else made.stderr.strip())
        os.makedirs(os.path.dirname(BASE), exist_ok=True)
        with tarfile.open(BASE + ".part", "w") as tar:
            tar.add(root, arcname=".")
        os.replace(BASE + ".part", BASE)
    finally:
        shutil.rmtree(root, ignore_errors=True)


def tree(root):
    """Every file and folder of the root outside the changing folders."""
    found = set()
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root)
        dirs[:] = [d for d in dirs if os.path.normpath(os.path.join(rel, d)) not in CHANGING]
        found.update(os.path.normpath(os.path.join(rel, name)) for name in dirs + files)
    return found


class CleanRoot(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="quibbler-deb-root-")
        cls.deb = installed.build_deb(BUILD_DIR, os.path.join(cls.work, "deb"))
        cls.root = os.path.join(cls.work, "root")
        os.makedirs(cls.root)
        with tarfile.open(BASE) as tar:
            tar.extractall(cls.root, numeric_owner=True)
        os.chmod(cls.root, 0o755)  # the root folder as a root folder is, for the user
        shutil.copy(cls.deb, os.path.join(cls.root, "tmp"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def command(self, script):
        """script run by sh in the root, in its own mount and process namespaces (its
        own /proc, gone with it), as root with HOME=/root."""
        return ["unshare", "--mount", "--pid", "--fork", "--kill-child", f"--mount-proc={self.root}/proc",
                "chroot", self.root, "/usr/bin/env", "-i", "HOME=/root", "PATH=/usr/sbin:/usr/bin:/sbin:/bin",
                "LANG=C.UTF-8", "/bin/sh", "-c", script]

    def inside(self, script, timeout=600):
        done = subprocess.run(self.command(script), capture_output=True, text=True, timeout=timeout)
        self.assertEqual(done.returncode, 0, f"{script}:\n{done.stdout}\n{done.stderr}")
        return done.stdout

    def start(self, display, script, name, play=False):
        """script run by the user's login shell in the root (in the user's home, as a
        launcher starts programs), on the display; the start dialog is awaited."""
        log = open(os.path.join(self.work, f"{name}.log"), "wb")
        self.addCleanup(log.close)
        user_script = shlex.quote(script)
        process = subprocess.Popen(
            self.command(f"export DISPLAY={display.name} SDL_AUDIODRIVER=dummy && "
                         f"exec runuser -l {USER} -w DISPLAY,SDL_AUDIODRIVER -c {user_script}"),
            stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        try:
            window = display.find_window("About this game", timeout=30)
            if window is None:
                log.flush()
                with open(log.name, errors="replace") as f:
                    self.fail(f"{name}: no start dialog; the program's output:\n{f.read()}")
            self.assertIsNotNone(display.wait_area_drawn(desktop.client_geometry(display, window)),
                                 f"{name}: the start dialog is drawn")
            if play:
                # The first sound driver and Play: the sounds, the skin and the manual
                # load from the installed data folder, the device comes up fullscreen.
                display.xdotool("key", "Down")
                display.xdotool("key", "Return")
                device = display.find_window("^Quibbler")
                self.assertIsNotNone(device, f"{name}: the device comes up")
                self.assertIsNotNone(display.wait_area_drawn(desktop.client_geometry(display, device)),
                                     f"{name}: the device is drawn")
                for message in ("Sound", "Skin problems", "Manual pages", "Error"):
                    self.assertIsNone(display.find_window(message, timeout=0.2), f"{name}: no message '{message}'")
            shot = display.screenshot(os.path.join(BUILD_DIR, "e2e-shots", f"deb-{name}.png"))
            self.assertNotIn((255, 0, 0), shot.region(0, 0, shot.width, shot.height), "no picture is missing")
            self.assertIsNone(process.poll(), f"{name}: the program runs")
        finally:
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            process.wait()
            deadline = time.time() + desktop.WAIT
            while display.find_window("About this game", timeout=0.1) and time.time() < deadline:
                time.sleep(0.1)

    def test_install_start_remove(self):
        apt = "DEBIAN_FRONTEND=noninteractive apt-get -y -qq"
        self.inside(f"apt-get update -qq && useradd --create-home {USER}")
        before = tree(self.root)

        self.inside(f"{apt} install --no-install-recommends /tmp/{os.path.basename(self.deb)}")
        files = self.inside("dpkg -L quibbler-sim").split()
        self.assertIn("/usr/games/quibbler-sim", files)
        self.assertTrue(os.path.isfile(os.path.join(self.root, "usr/share/quibbler-sim/Config.ini")))

        os.makedirs(os.path.join(BUILD_DIR, "e2e-shots"), exist_ok=True)
        display = desktop.Display()
        self.addCleanup(display.close)
        entry = os.path.join(self.root, "usr/share/applications/quibbler-sim.desktop")
        launch = shlex.join(installed.exec_arguments(installed.desktop_key(entry, "Exec")))
        self.start(display, f"exec {launch}", "menu-entry")
        self.start(display, "exec quibbler-sim", "login-shell", play=True)

        self.inside(f"{apt} purge --autoremove quibbler-sim")
        self.assertNotEqual(subprocess.run(self.command("dpkg -s quibbler-sim"), capture_output=True).returncode, 0)
        self.assertEqual([f for f in files if os.path.lexists(os.path.join(self.root, f.lstrip("/")))
                          and not os.path.isdir(os.path.join(self.root, f.lstrip("/")))], [])
        self.assertEqual(sorted(tree(self.root) - before), [], "left behind in the root")
        self.assertEqual(sorted(before - tree(self.root)), [], "taken away from the root")


if __name__ == "__main__":
    if os.geteuid() != 0:
        skip("needs root: debootstrap, chroot and a private /proc")
    for tool in ("debootstrap", "unshare", "chroot", "dpkg-deb"):
        if not shutil.which(tool):
            skip(f"{tool} is not installed (tools/deps.sh installs it)")
    make_base()
    unittest.main()
