"""Whether every effect after a pause reaches a real sound server whole: bench_sound_onset
plays the Start effect again and again, each after a silence in which the stream pauses, on
a null sink in the effects' own format (22,050 Hz, 16-bit stereo, so the sink's monitor holds
the very samples mixed), and this script finds each start in the monitor's recording: the
frames of the effect missing at its start, and the time from play() to its first sample.

    python3 bench/sound_onset.py --build-dir build [--servers pulseaudio,pipewire] [--plays 8]
"""

import argparse
import os
import subprocess
import sys
import time
import wave

import sound_servers

SINK_FORMAT = "rate=22050 format=s16le channels=2"


def effect(app_dir):
    with wave.open(os.path.join(app_dir, "Sound", "Start.wav")) as w:
        assert w.getframerate() == 22050 and w.getsampwidth() == 2 and w.getnchannels() == 1
        return list(memoryview(w.readframes(w.getnframes())).cast("h"))


def match(piece, wave_samples, search):
    """Where in the effect the recorded piece begins: the offset with the least difference,
    within `search` frames; None when none is close (a server may round the samples a little,
    PipeWire converting them to floating point and back)."""
    best, best_error = None, None
    for at in range(0, min(len(wave_samples) - len(piece), search)):
        error = sum(abs(a - b) for a, b in zip(piece, wave_samples[at:at + len(piece)]))
        if best_error is None or error < best_error:
            best, best_error = at, error
    level = sum(abs(v) for v in piece) or 1
    return best if best_error is not None and best_error <= level // 4 else None


def starts_in(recording, wave_samples, quiet=4410):
    """For each sound after at least `quiet` silent frames: frames of the effect missing at its
    start (None when the first 128 frames that sounded are nowhere in its first 100 ms)."""
    first = next((k for k, v in enumerate(wave_samples) if abs(v) > 2), 0)
    missing = []
    silent = quiet
    for i, value in enumerate(recording):
        if abs(value) <= 2:
            silent += 1
            continue
        if silent >= quiet:
            found = match(recording[i:i + 128], wave_samples, 2205)
            # The effect's own quiet lead-in is not lost.
            missing.append(None if found is None else max(0, found - first))
        silent = 0
    return missing


def run(kind, build, plays, gap_ms, log):
    app_dir = os.path.join(build, "app")
    server = sound_servers.SoundServer(kind, SINK_FORMAT)
    raw = os.path.join(server.runtime, "monitor.raw")
    try:
        with open(raw, "wb") as out:
            recorder = subprocess.Popen(["parec", "-d", f"{sound_servers.SINK}.monitor", "--raw", "--format=s16le",
                                         "--rate=22050", "--channels=2", "--latency-msec=5"],
                                        env=server.env, stdout=out, stderr=subprocess.DEVNULL)
        monitor = sound_servers.Monitor(server)
        try:
            deadline = time.monotonic() + 30  # both recordings under way before the first start
            while (monitor.samples == 0 or os.path.getsize(raw) == 0) and time.monotonic() < deadline:
                time.sleep(0.05)
            env = dict(server.env)
            log(f"{kind}: {plays} starts, each after {gap_ms} ms")
            done = subprocess.run([os.path.join(build, "bench", "bench_sound_onset"), "--plays", str(plays),
                                   "--gap-ms", str(gap_ms), "--app-dir", app_dir], env=env, capture_output=True,
                                  text=True, timeout=plays * gap_ms / 1000 + 60)
        finally:
            monitor.close()
            recorder.terminate()
            recorder.wait(timeout=10)
        lines = done.stdout.splitlines()
        back_end = next((line.split()[1] for line in lines if line.startswith("back_end ")), "?")
        moments = [(float(line.split()[1]), line.split()[2]) for line in lines if line.startswith("play ")]
        with open(raw, "rb") as f:
            data = f.read()
        left = list(memoryview(data[:len(data) // 4 * 4]).cast("h"))[0::2]
        missing = starts_in(left, effect(app_dir))
        delays = []
        for moment, _ in moments:
            # The monitor may show a start up to a millisecond before play() as reckoned from
            # parec's pieces (the sink rewinds to mix it in): such an onset counts as this one's.
            onset = monitor.onset_after(moment - 0.002, timeout=0.1)
            delays.append(None if onset is None else (onset - moment) * 1000.0)
        return {"server": kind, "back_end": back_end, "states": [s for _, s in moments], "missing": missing,
                "delays": delays}
    finally:
        server.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build-dir", default=os.environ.get("QUIBBLER_BUILD_DIR"))
    parser.add_argument("--servers", default="pulseaudio,pipewire")
    parser.add_argument("--plays", type=int, default=8)
    parser.add_argument("--gap-ms", type=int, default=1500)
    args = parser.parse_args()
    if not args.build_dir:
        parser.error("--build-dir is needed")
    log = lambda text: print(text, file=sys.stderr, flush=True)  # noqa: E731
    for kind in [k for k in args.servers.split(",") if k]:
        try:
            r = run(kind, os.path.abspath(args.build_dir), args.plays, args.gap_ms, log)
        except RuntimeError as error:
            print(f"{kind}: not measured: {error}")
            continue
        lost = ["not found" if m is None else f"{m / 22.05:.1f}" for m in r["missing"]]
        delays = ["-" if d is None else f"{d:.1f}" for d in r["delays"]]
        print(f"{kind} ({r['back_end']}), stream before each start: {' '.join(r['states'])}")
        print(f"  effect missing at its start, ms: {' '.join(lost)}")
        print(f"  play() to first sample at the sink, ms: {' '.join(delays)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
