"""What the package tests share: installing the build into a staging folder, the
files every installation must hold, and reading a desktop entry's Exec as a desktop
does."""

import os
import re
import subprocess

# The files of an installation, relative to its prefix; {bin} is the program's folder.
EXPECTED = [
    "{bin}/quibbler-sim",
    "share/quibbler-sim/Config.ini",
    "share/quibbler-sim/Graphics/Skin/im_background.png",
    "share/quibbler-sim/Graphics/Manual/16.bmp",
    "share/quibbler-sim/Sound/Gameover.wav",
    "share/quibbler-sim/Readme.txt",
    "share/quibbler-sim/Whatsnew.txt",
    "share/applications/quibbler-sim.desktop",
    "share/metainfo/org.example.sim.quibbler_sim.metainfo.xml",
    "share/icons/hicolor/scalable/apps/quibbler-sim.svg",
    *[f"share/icons/hicolor/{n}x{n}/apps/quibbler-sim.png" for n in (16, 24, 32, 48, 64, 128, 256)],
    "share/man/man6/quibbler-sim.6.gz",
    "share/doc/quibbler-sim/Readme.txt",
    "share/doc/quibbler-sim/Whatsnew.txt",
    "share/doc/quibbler-sim/changelog.gz",
    "share/doc/quibbler-sim/copyright",
]


def install(build_dir, prefix, destdir):
    """The default installation, staged in destdir. The component is named so that
    the build folder's install_manifest.txt stays that of the user's own install."""
    env = dict(os.environ, DESTDIR=destdir)
    subprocess.run(["cmake", "--install", build_dir, "--prefix", prefix, "--component", "Unspecified"],
                   check=True, env=env, stdout=subprocess.DEVNULL)
    return destdir + prefix


def desktop_key(path, key):
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith(key + "="):
                return line[len(key) + 1:].rstrip("\n")
    return None


_STRING_ESCAPES = {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}


def exec_arguments(value):
    """The arguments an Exec value stands for: string escapes first, then quoting,
    then %% for %; any other field code is an error here."""
    value = re.sub(r"\\(.)", lambda m: _STRING_ESCAPES.get(m.group(1), "\\" + m.group(1)), value)
    args, current, quoted, i = [], None, False, 0
    while i < len(value):
        c = value[i]
        if quoted and c == "\\" and i + 1 < len(value) and value[i + 1] in '"`$\\':
            current, i = current + value[i + 1], i + 2
            continue
        if c == '"':
            quoted = not quoted
            current = current or ""
        elif c == " " and not quoted:
            if current is not None:
                args.append(current)
            current = None
        elif c == "%":
            if value[i + 1:i + 2] != "%":
                raise ValueError(f"field code in {value!r}")
            current, i = (current or "") + "%", i + 1
        else:
            current = (current or "") + c
        i += 1
    if quoted:
        raise ValueError(f"unclosed quote in {value!r}")
    if current is not None:
        args.append(current)
    return args


def build_deb(build_dir, out_dir):
    """`cpack -G DEB` of the build folder, written to out_dir; returns the package's path."""
    subprocess.run(["cpack", "-G", "DEB", "--config", os.path.join(build_dir, "CPackConfig.cmake"), "-B", out_dir],
                   check=True, cwd=build_dir, stdout=subprocess.DEVNULL)
    debs = [f for f in os.listdir(out_dir) if f.endswith(".deb")]
    assert len(debs) == 1, debs
    return os.path.join(out_dir, debs[0])
