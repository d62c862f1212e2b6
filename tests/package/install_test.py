"""`cmake --install` as a user or a packager runs it: the Debian layout under
prefixes with spaces, % and $ and staged with DESTDIR; a desktop entry that
desktop-file-validate accepts and whose Exec names the final place; valid AppStream
metadata; a manual page without warnings; a staged program that finds its data; the
uninstall target; and the command line's answers."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import installed  # noqa: E402

BUILD_DIR = os.environ["QUIBBLER_BUILD_DIR"]
SOURCE_DIR = os.environ["QUIBBLER_SOURCE_DIR"]

# Prefixes and the program folder each gets; /usr is where the package installs.
PREFIXES = [
    ("/opt/Quibbler Games", "bin"),
    ("/opt/100% sim", "bin"),
    ("/opt/$HOME sim", "bin"),
    ("/opt/a `b` \"c\" d", "bin"),
    ("/usr", "games"),
]


def run(*command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


class Layout(unittest.TestCase):
    def setUp(self):
        self.stage = tempfile.mkdtemp(prefix="quibbler-stage-")
        self.addCleanup(shutil.rmtree, self.stage, True)

    def test_every_prefix_gets_the_layout_and_a_valid_entry_naming_it(self):
        for prefix, bin_dir in PREFIXES:
            with self.subTest(prefix=prefix):
                destdir = os.path.join(self.stage, str(PREFIXES.index((prefix, bin_dir))))
                root = installed.install(BUILD_DIR, prefix, destdir)
                missing = [f for f in (e.format(bin=bin_dir) for e in installed.EXPECTED)
                           if not os.path.isfile(os.path.join(root, f))]
                self.assertEqual(missing, [])
                self.assertFalse(os.path.exists(os.path.join(root, "Config.ini")), "nothing lands in the prefix")

                entry = os.path.join(root, "share/applications/quibbler-sim.desktop")
                check = run("desktop-file-validate", entry)
                self.assertEqual((check.returncode, check.stdout + check.stderr), (0, ""))
                program = f"{prefix}/{bin_dir}/quibbler-sim"
                self.assertEqual(installed.exec_arguments(installed.desktop_key(entry, "Exec")), [program])
                with open(entry, encoding="utf-8") as f:
                    self.assertNotIn(self.stage, f.read(), "no staging folder in the entry")

                # The staged program runs from where it lies.
                version = run(destdir + program, "--version", cwd=self.stage)
                self.assertEqual(version.returncode, 0, version.stderr)

    def test_metainfo_is_valid_and_names_the_entry(self):
        root = installed.install(BUILD_DIR, "/usr", self.stage)
        metainfo = os.path.join(root, "share/metainfo/org.example.sim.quibbler_sim.metainfo.xml")
        check = run("appstreamcli", "validate", "--no-net", "--pedantic", metainfo)
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
        with open(metainfo, encoding="utf-8") as f:
            self.assertIn("<launchable type=\"desktop-id\">quibbler-sim.desktop</launchable>", f.read())

    def test_manual_page_renders_without_warnings(self):
        root = installed.install(BUILD_DIR, "/usr", self.stage)
        page = run("man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z",
                   os.path.join(root, "share/man/man6/quibbler-sim.6.gz"),
                   env=dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8"))
        self.assertEqual((page.returncode, page.stderr), (0, ""))

    def test_uninstall_removes_the_files_and_the_games_own_folders(self):
        root = installed.install(BUILD_DIR, "/home/someone/.local", self.stage)
        keep = os.path.join(root, "share/applications/other.desktop")
        open(keep, "w").close()
        manifest = os.path.join(BUILD_DIR, "install_manifest_Unspecified.txt")
        done = run("cmake", f"-DMANIFEST={manifest}", "-P", os.path.join(SOURCE_DIR, "packaging/Uninstall.cmake"),
                   env=dict(os.environ, DESTDIR=self.stage))
        self.assertEqual(done.returncode, 0, done.stderr)
        left = sorted(os.path.relpath(os.path.join(d, f), root) for d, _, fs in os.walk(root) for f in fs)
        self.assertEqual(left, ["share/applications/other.desktop"])
        for folder in ("share/quibbler-sim", "share/doc/quibbler-sim"):
            self.assertFalse(os.path.exists(os.path.join(root, folder)))


class CommandLine(unittest.TestCase):
    """Answered before any display is opened: DISPLAY is unset here."""

    CASES = [
        # arguments, exit code, text on stdout, text on stderr (None: must be empty)
        (["--help"], 0, "Usage: quibbler-sim [--config FILE]", None),
        (["-h"], 0, "--version", None),
        (["--version"], 0, "Quibbler (Orvane, Brisko) Simulator 5.", None),
        (["--frobnicate"], 2, None, "quibbler-sim: unknown option '--frobnicate' (see quibbler-sim --help)\n"),
        (["-q"], 2, None, "quibbler-sim: unknown option '-q' (see quibbler-sim --help)\n"),
        (["-frobnicate"], 2, None, "quibbler-sim: unknown option '-frobnicate' (see quibbler-sim --help)\n"),
        (["--bad\x1b[2Jname\n"], 2, None, "unknown option '--bad\\x1b[2Jname\\n'"),
        (["--config", "no/such/Config.ini"], 2, None, "no such file 'no/such/Config.ini'"),
        (["--config", "/"], 2, None, "--config: '/' is a folder"),
        (["--config", "/dev/null"], 2, None, "--config: '/dev/null' is a device"),
        (["--config"], 2, None, "--config"),
        (["extra"], 2, None, "unexpected argument 'extra'"),
        # Qt's own options are Qt's.
        (["-platform", "offscreen", "--version"], 0, "Simulator 5.", None),
        (["--style", "fusion", "-reverse", "-h"], 0, "Usage:", None),
        (["--platform=offscreen"], 2, None, "option '--platform' takes its value as the next argument"),
        # No display: one line, status 1, no abort.
        ([], 1, None, "quibbler-sim: there is no display to open: no X display is named (DISPLAY is not set)\n"),
        (["-display", ":9999"], 1, None, "there is no display to open: the X display ':9999' cannot be opened"),
    ]

    def test_answers_and_exit_codes(self):
        program = os.path.join(BUILD_DIR, "app", "quibbler-sim")
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        for args, code, out, err in self.CASES:
            with self.subTest(args=args):
                answer = run(program, *args, env=env, cwd=tempfile.gettempdir(), timeout=20)
                self.assertEqual(answer.returncode, code, answer.stderr)
                if out is None:
                    self.assertEqual(answer.stdout, "")
                else:
                    self.assertIn(out, answer.stdout)
                if err is None:
                    self.assertEqual(answer.stderr, "")
                else:
                    self.assertIn(err, answer.stderr)
                    self.assertEqual(answer.stderr.count("\n"), 1, "one line")


if __name__ == "__main__":
    unittest.main()
