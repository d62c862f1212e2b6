#!/usr/bin/env python3
"""Holds the Right arrow in the manual viewer of a build's program, on its own Xvfb with
the keyboard's auto-repeat on (250 ms delay, 40 a second), while busy loops load the
machine, and prints how many pages each hold turned: one is right. On a busy machine the
X server may send the press of an auto-repeat pair after its release, too late for Qt to
mark the pair as a repeat; this shows whether the program still takes the hold as one.

    python3 tools/held_keys_under_load.py build [--busy 15] [--holds 5] [--seconds 2]
"""

import argparse
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
import desktop  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build_dir")
    parser.add_argument("--busy", type=int, default=os.cpu_count(), help="busy loops beside the program")
    parser.add_argument("--holds", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=2.0, help="how long each hold lasts")
    args = parser.parse_args()

    app = desktop.install(args.build_dir)
    loops = [desktop.start([sys.executable, "-c", "while True: pass"]) for _ in range(args.busy)]
    try:
        with desktop.Display() as d, desktop.Program(
                d, app, settings={"SoundMode": "2", "SplashScreen": "0", "FullscreenMode": "0"}) as program:
            if d.find_window("Quibbler") is None:
                sys.exit("the main window did not show")
            d.xdotool("mousemove", d.width // 2, d.height // 2)
            d.xdotool("key", "F4")
            manual = d.find_window("Manual", timeout=10)
            if manual is None:
                sys.exit("the manual did not open")
            x, y, w, h = desktop.client_geometry(d, manual)
            d.xdotool("mousemove", x + w // 2, y + h // 2)

            def page():
                return d.screenshot().region(x + 30, y + 30, w - 60, h - 60)

            def settled():
                """The page once two looks 0.3 s apart agree."""
                shown = page()
                while True:
                    time.sleep(0.3)
                    now = page()
                    if now == shown:
                        return shown
                    shown = now

            def tap(key, times):
                for _ in range(times):
                    before = page()
                    d.xdotool("key", key)
                    desktop.wait_until(lambda: page() != before, timeout=5)

            # The first pages as they look, turned one tap at a time, then back to page 1.
            pages = [settled()]
            for _ in range(6):
                tap("Right", 1)
                pages.append(settled())
            tap("Left", 6)
            turned = []
            for _ in range(args.holds):
                subprocess.run(["xset", "r", "on"], env=d.env, check=True)
                subprocess.run(["xset", "r", "rate", "250", "40"], env=d.env, check=True)
                d.xdotool("keydown", "Right")
                time.sleep(args.seconds)
                d.xdotool("keyup", "Right")
                subprocess.run(["xset", "r", "off"], env=d.env, check=True)
                time.sleep(1.0)
                shown = settled()
                count = pages.index(shown) if shown in pages else None
                turned.append(count if count is not None else "more than 6")
                while page() != pages[0]:
                    tap("Left", 1)
            print(f"pages turned by each {args.seconds:g} s hold: {turned}; load {os.getloadavg()}")
            program.stop()
    finally:
        for loop in loops:
            loop.kill()
        desktop.remove(app)


if __name__ == "__main__":
    main()
