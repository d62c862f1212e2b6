"""The Debian package that `cpack -G DEB` makes: lintian finds no error and no
warning, its dependencies come from the linked libraries, and its files are the
Debian layout under /usr with a menu entry naming /usr/games."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import installed  # noqa: E402

BUILD_DIR = os.environ["QUIBBLER_BUILD_DIR"]
# Packages the program's shared libraries and its texts need.
DEPENDS = ["libqt6core6", "libqt6gui6", "libqt6widgets6", "libsdl2-2.0-0", "libc6",
           "libstdc++6", "fonts-liberation"]


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.out = tempfile.mkdtemp(prefix="quibbler-deb-")
        cls.deb = installed.build_deb(BUILD_DIR, cls.out)
        cls.tree = os.path.join(cls.out, "tree")
        subprocess.run(["dpkg-deb", "-x", cls.deb, cls.tree], check=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.out, ignore_errors=True)

    def field(self, name):
        return subprocess.run(["dpkg-deb", "-f", self.deb, name], capture_output=True, text=True,
                              check=True).stdout.strip()

    def test_lintian_finds_no_error_and_no_warning(self):
        report = subprocess.run(["lintian", "--pedantic", self.deb], capture_output=True, text=True)
        tags = [line for line in report.stdout.splitlines() if re.match(r"[EW]: ", line)]
        self.assertEqual(tags, [], report.stdout)
        self.assertEqual(report.returncode, 0, report.stdout + report.stderr)

    def test_control_fields(self):
        self.assertEqual(os.path.basename(self.deb), f"quibbler-sim_{self.field('Version')}_amd64.deb")
        self.assertEqual(self.field("Section"), "games")
        depends = [d.split()[0] for d in self.field("Depends").split(", ")]
        for package in DEPENDS:
            self.assertIn(package, depends)
        # The documents are opened with xdg-open.
        self.assertIn("xdg-utils", [r.split()[0] for r in self.field("Recommends").split(", ") if r])

    def test_files_are_the_debian_layout_under_usr(self):
        files = sorted(os.path.relpath(os.path.join(d, f), self.tree)
                       for d, _, fs in os.walk(self.tree) for f in fs)
        self.assertTrue(all(f.startswith("usr/") for f in files), files)
        self.assertFalse([f for f in files if f.startswith("usr/local/") or f.startswith("usr/bin/")])
        missing = [f for f in (e.format(bin="games") for e in installed.EXPECTED) if f"usr/{f}" not in files]
        self.assertEqual(missing, [])

        entry = os.path.join(self.tree, "usr/share/applications/quibbler-sim.desktop")
        check = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
        self.assertEqual((check.returncode, check.stdout), (0, ""))
        self.assertEqual(installed.exec_arguments(installed.desktop_key(entry, "Exec")), ["/usr/games/quibbler-sim"])


if __name__ == "__main__":
    unittest.main()
