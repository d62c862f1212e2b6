"""The window benchmark's pass with a real sound server: PipeWire (pipewire, wireplumber,
pipewire-pulse) and then PulseAudio, each started as the user on a null sink in a runtime
folder of its own, with sound chosen in the settings as a user chooses it (no
SDL_AUDIODRIVER). For each server and driver choice it prints the program's CPU, the
server's CPU above its idle floor, wakes per second (context switches of every thread),
and the time from an XTEST key release that starts a game (the Start effect) to its first
sample at the sink, read from the sink's monitor with parec.

The servers come from tools/deps.sh --sound-servers: PipeWire's packages installed, and
PulseAudio (which Debian does not let sit beside pipewire-pulse) unpacked from its package
into a folder of its own (QUIBBLER_PULSEAUDIO_DIR, default /opt/quibbler-bench/pulseaudio).
"""

import glob
import os
import shutil
import signal
import subprocess
import tempfile
import threading
import time

from results import markdown

PULSE_DIR = os.environ.get("QUIBBLER_PULSEAUDIO_DIR", "/opt/quibbler-bench/pulseaudio")
SINK = "quibbler_null"
SERVER_NAMES = ("pipewire", "wireplumber", "pipewire-pulse", "pulseaudio")
RATE = 22050  # the monitor is read at the effects' own rate, one channel


def wakes(pid):
    """Context switches of every thread of the process so far: each one a wake."""
    total = 0
    for status in glob.glob(f"/proc/{pid}/task/*/status"):
        try:
            with open(status) as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        total += int(line.split()[1])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total


def watch(pids, seconds, cpu_seconds, shares=None):
    """CPU (% of a core) and wakes per second, summed over the processes, over the same seconds;
    each process's CPU by name goes into `shares` when given."""
    wall = time.monotonic()
    cpu = {p: cpu_seconds(p) for p in pids}
    woke = sum(wakes(p) for p in pids)
    time.sleep(seconds)
    elapsed = time.monotonic() - wall
    used = {p: (cpu_seconds(p) - cpu[p]) / elapsed * 100.0 for p in pids}
    for p, share in used.items():
        try:
            with open(f"/proc/{p}/comm") as f:
                if shares is not None:
                    shares[f.read().strip()] = share
        except FileNotFoundError:
            pass
    return sum(used.values()), (sum(wakes(p) for p in pids) - woke) / elapsed


def watch_beside(program_pids, server_pids, seconds, cpu_seconds):
    """The program's and the server's CPU and wakes over the same seconds, and the server's
    share by process: ((program %, program wakes/s, server %, server wakes/s), shares)."""
    server_side, shares = {}, {}

    def watch_server():
        server_side["figures"] = watch(server_pids, seconds, cpu_seconds, shares)
    thread = threading.Thread(target=watch_server, daemon=True)
    thread.start()
    program_side = watch(program_pids, seconds, cpu_seconds)
    thread.join(seconds + 10)
    return program_side + server_side["figures"], shares


class SoundServer:
    """One server as the user, in a runtime folder of its own, playing to a null sink."""

    def __init__(self, kind, sink_format=""):
        self.kind = kind
        self.runtime = tempfile.mkdtemp(prefix=f"quibbler-{kind}-")
        os.chmod(self.runtime, 0o700)
        self.env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime)
        for name in ("PULSE_SERVER", "PIPEWIRE_REMOTE", "SDL_AUDIODRIVER"):
            self.env.pop(name, None)
        self.processes = []
        try:
            if kind == "pipewire":
                bus = os.path.join(self.runtime, "bus")
                self.env["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={bus}"
                self._start(["dbus-daemon", "--session", f"--address=unix:path={bus}", "--nofork", "--nopidfile"],
                            lambda: os.path.exists(bus))
                self._start(["pipewire"], lambda: os.path.exists(os.path.join(self.runtime, "pipewire-0")))
                self._start(["wireplumber"], None)
                self._start(["pipewire-pulse"], self._answers)
                self.pactl("load-module", "module-null-sink", f"sink_name={SINK}", *sink_format.split())
            else:
                modules = glob.glob(os.path.join(PULSE_DIR, "usr/lib/pulse-*/modules"))
                binary = os.path.join(PULSE_DIR, "usr/bin/pulseaudio")
                if not modules or not os.path.exists(binary):
                    raise RuntimeError(f"no PulseAudio unpacked in {PULSE_DIR}: run tools/deps.sh --sound-servers")
                self.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
                library = os.path.join(PULSE_DIR, "usr/lib/x86_64-linux-gnu/pulseaudio") + ":" + modules[0]
                self._start([binary, "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
                             f"--dl-search-path={modules[0]}", "--load=module-native-protocol-unix",
                             "--load=module-suspend-on-idle",  # as every user's default.pa has it
                             f"--load=module-null-sink sink_name={SINK} {sink_format}".rstrip()],
                            self._answers, dict(self.env, LD_LIBRARY_PATH=library))
            self.pactl("set-default-sink", SINK)
        except BaseException:
            self.close()
            raise

    def _answers(self):
        return subprocess.run(["pactl", "info"], env=self.env, capture_output=True).returncode == 0

    def _start(self, command, ready, env=None):
        log = os.path.join(self.runtime, os.path.basename(command[0]) + ".log")
        with open(log, "w") as output:
            process = subprocess.Popen(command, env=env or self.env, stdout=output, stderr=subprocess.STDOUT)
        self.processes.append(process)
        deadline = time.monotonic() + 30
        while ready is not None and not ready():
            if process.poll() is not None or time.monotonic() > deadline:
                with open(log) as f:
                    said = f.read().strip().splitlines()[-3:]
                raise RuntimeError(f"{command[0]} did not start: " + " / ".join(said))
            time.sleep(0.05)
        if ready is None:
            time.sleep(1.0)  # wireplumber: no file to wait for; the null sink is made after it

    def pactl(self, *args):
        subprocess.run(["pactl", *args], env=self.env, check=True, stdout=subprocess.DEVNULL)

    def pids(self):
        """The server's own processes (the session bus is not the server)."""
        return [p.pid for p in self.processes if os.path.basename(p.args[0]) != "dbus-daemon"]

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(self.runtime, ignore_errors=True)


class Monitor:
    """The sink's monitor read by parec in small pieces; every piece that holds sound gives
    the moment its first sounding sample reached the sink (arrival less what follows it)."""

    def __init__(self, server):
        self.process = subprocess.Popen(
            ["parec", "-d", f"{SINK}.monitor", "--raw", "--format=s16le", f"--rate={RATE}", "--channels=1",
             "--latency-msec=2"], env=server.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, bufsize=0)
        self.onsets = []  # moments (time.monotonic) where sound began after at least 200 ms of silence
        self.samples = 0
        self._quiet_since = 0
        self._thread = threading.Thread(target=self._read, daemon=True)
        self._thread.start()

    def _read(self):
        pending = b""
        while True:
            chunk = self.process.stdout.read(4096)
            if not chunk:
                return
            now = time.monotonic()
            data = pending + chunk
            if data.count(0) == len(data):  # silence: the usual piece, seen at once
                self.samples += len(data) // 2
                pending = data[len(data) // 2 * 2:]
                continue
            whole = len(data) // 2 * 2
            pending = data[whole:]
            values = memoryview(data[:whole]).cast("h")
            for i, value in enumerate(values):
                if abs(value) > 8:
                    if self.samples + i - self._quiet_since > RATE // 5:
                        self.onsets.append(now - (len(values) - i) / RATE)
                    self._quiet_since = self.samples + i
                    # the rest of this piece only moves the end of the sound on
                    for j in range(len(values) - 1, i, -1):
                        if abs(values[j]) > 8:
                            self._quiet_since = self.samples + j
                            break
                    break
            self.samples += len(values)

    def onset_after(self, moment, timeout=2.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            later = [t for t in self.onsets if t >= moment - 0.001]
            if later:
                return later[0]
            time.sleep(0.01)
        return None

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=10)


ASOUNDRC = "pcm.!default { type pulse }\nctl.!default { type pulse }\n"  # ALSA through the server


def measure(kind, display, program, bench_window, app_dir, config_home, settings, write_settings, cpu_seconds,
            run_class, key_probe, keysym, seconds, tries, log):
    """Every figure of one server; raises RuntimeError when the server cannot be started."""
    server = SoundServer(kind)
    home = tempfile.mkdtemp(prefix="quibbler-bench-home-")
    with open(os.path.join(home, ".asoundrc"), "w") as f:
        f.write(ASOUNDRC)
    env = dict(display.env, **{k: v for k, v in server.env.items() if k in ("XDG_RUNTIME_DIR",
                                                                             "DBUS_SESSION_BUS_ADDRESS")},
               XDG_CONFIG_HOME=config_home, XDG_DATA_HOME=os.path.join(home, ".local", "share"), HOME=home)
    env.pop("SDL_AUDIODRIVER", None)
    r = {"server": kind}
    try:
        log(f"{kind}: idle floor {seconds:g} s")
        r["shares_idle"] = {}
        r["idle_cpu"], r["idle_wakes"] = watch(server.pids(), seconds, cpu_seconds, r["shares_idle"])

        for choice, mode in (("directsound", "0"), ("multimedia", "1")):
            log(f"{kind}: time face, sound mode {mode}")
            write_settings(config_home, dict(settings, SoundMode=mode))
            run = run_class(display, [program], app_dir, env)
            try:
                display.xdotool("key", "3")
                time.sleep(4.5)  # past the output's rest after the start-up
                r[f"face_{choice}"], r[f"shares_face_{choice}"] = watch_beside([run.process.pid], server.pids(),
                                                                               seconds, cpu_seconds)
            finally:
                run.stop()

        log(f"{kind}: Game A played {seconds:g} s")
        write_settings(config_home, dict(settings, SoundMode="0"))
        game = subprocess.Popen([bench_window, "--scenario", "game", "--seconds", str(seconds + 8), "--app-dir",
                                 app_dir], cwd=app_dir, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                text=True)
        try:
            time.sleep(6.0)  # started and past the game's first ticks
            r["game"], r["shares_game"] = watch_beside([game.pid], server.pids(), seconds, cpu_seconds)
            out, _ = game.communicate(timeout=seconds + 60)
        finally:
            if game.poll() is None:
                game.kill()
                game.wait()
        back_end = [line.split()[1] for line in out.splitlines() if line.startswith("sound_back_end ")]
        r["back_end"] = back_end[0] if back_end else "?"

        # Key release (Game A: the Start effect) to its first sample at the sink, on the time face
        # after a rest (4.5 s) and with the output still open from the start-up (1 s).
        monitor = Monitor(server)
        try:
            for label, wait in (("rest", 4.5), ("open", 1.0)):
                log(f"{kind}: key to first sample, {tries} presses after {wait:g} s on the time face")
                r[f"key_{label}"] = []
                for _ in range(tries):
                    run = run_class(display, [program], app_dir, env)
                    probe = key_probe(display.name)
                    try:
                        display.xdotool("key", "3")
                        time.sleep(wait)
                        probe.key(keysym["1"], True)
                        time.sleep(0.1)
                        probe.key(keysym["1"], False)
                        released = time.monotonic()
                        onset = monitor.onset_after(released)
                        if onset is not None:
                            r[f"key_{label}"].append((onset - released) * 1000.0)
                    finally:
                        probe.close()
                        run.stop()
                    time.sleep(0.3)
        finally:
            monitor.close()
    finally:
        server.close()
        shutil.rmtree(home, ignore_errors=True)
    return r


HEADERS = ("figure (CPU in % of a core)", "program", "server above idle", "wakes/s prog / server", "target",
           "program + server")


def server_rows(results, seconds, percentile):
    """One row per figure for all servers, the targets beside each, and the notes below them."""
    verdict = lambda ok: "met" if ok else "MISSED"  # noqa: E731
    rows = []
    for r in results:
        if "error" in r:
            rows.append((f"{r['server']}: not measured", r["error"], "", "", "", ""))
            continue
        floor = r["idle_cpu"]
        for name, key, target in ((f"Game A played ({r['back_end']})", "game", 1.0),
                                  ("time face, Microsoft DirectSound", "face_directsound", 0.05),
                                  ("time face, Windows MultiMedia", "face_multimedia", 0.05)):
            program_cpu, program_wakes, server_cpu, server_wakes = r[key]
            caused = max(0.0, server_cpu - floor)
            total = program_cpu + caused
            rows.append((f"{r['server']}: {name}, {seconds:g} s", f"{program_cpu:.3f}", f"{caused:.3f}",
                         f"{program_wakes:.0f} / {max(0.0, server_wakes - r['idle_wakes']):.0f}",
                         f"<= {target:g} %", f"{total:.3f} %, {verdict(total <= target)}"))
        for label, name in (("rest", "after a rest"), ("open", "device open")):
            values = r[f"key_{label}"]
            if values:
                p50, p99 = percentile(values, 50), percentile(values, 99)
                rows.append((f"{r['server']}: key to first sample, {name} ({len(values)}), ms",
                             f"{p50:.1f} / {p99:.1f}", "", "", "p99 <= 30 ms", verdict(p99 <= 30)))
            else:
                rows.append((f"{r['server']}: key to first sample, {name}", "no sound reached the sink", "", "",
                             "p99 <= 30 ms", "MISSED"))
        if "whole" in r:  # bench/sound_onset.py: the Start effect after a pause, on a sink in its own format
            # PipeWire resamples to its graph's rate and back, so its match may be a frame off.
            lost = r["whole"]["missing"]
            heard = [m for m in lost if m is not None]
            worst = max(heard) if heard else None
            rows.append((f"{r['server']}: effect lost at its start after a pause ({len(heard)} of "
                         f"{len(r['whole']['states'])} found), worst", "-" if worst is None else
                         f"{worst} frames, {worst / 22.05:.2f} ms", "", "", "whole (2 frames)",
                         verdict(len(heard) == len(lost) == len(r["whole"]["states"]) and worst <= 2)))
            delays = [d for d in r["whole"]["delays"] if d is not None]
            if delays:
                rows.append((f"{r['server']}: play() to first sample after a pause ({len(delays)}), p50 / p99 ms",
                             f"{percentile(delays, 50):.1f} / {percentile(delays, 99):.1f}", "", "", "", ""))
    notes = []
    for r in results:
        if "error" not in r:
            notes.append(f"{r['server']} idle floor: {r['idle_cpu']:.3f} % of a core, {r['idle_wakes']:.0f} wakes/s")
            for key in ("idle", "game", "face_directsound", "face_multimedia"):
                shares = ", ".join(f"{name} {share:.3f}" for name, share in sorted(r[f"shares_{key}"].items())
                                   if name in {os.path.basename(c) for c in SERVER_NAMES})
                notes.append(f"  {r['server']} {key.replace('_', ' ')}, server's processes: {shares}")
    return rows, notes


def print_servers(results, seconds, percentile):
    """One table for all servers, the targets beside each figure; returns it in Markdown."""
    rows, notes = server_rows(results, seconds, percentile)
    widths = [max(len(row[i]) for row in rows + [HEADERS]) for i in range(6)]
    for row in [HEADERS, ["-" * w for w in widths]] + rows:
        print("  ".join(c.ljust(widths[i]) for i, c in enumerate(row)).rstrip())
    for note in notes:
        print(note)
    return markdown(HEADERS, rows) + "\n\n" + "\n".join(f"- {note.strip()}" for note in notes)
