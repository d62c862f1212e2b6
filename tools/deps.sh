#!/bin/sh
# Installs the Debian 12 packages the simulator and its tests build with.
# Does nothing when they are all present; uses sudo when not run as root.
set -e
PACKAGES="cmake g++ pkg-config qt6-base-dev qt6-svg-dev libfontconfig-dev libsdl2-dev libxcb1-dev libgtest-dev libgmock-dev \
libpulse-dev libpipewire-0.3-dev fonts-liberation xvfb xdotool imagemagick x11-xserver-utils x11-utils python3 \
dpkg-dev desktop-file-utils appstream lintian man-db debootstrap \
openbox xfwm4 mutter dbus-daemon wmctrl weston xwayland qt6-wayland faketime stress-ng"
# With --fuzz, also what the fuzz targets build with (fuzz/README.md): clang and libFuzzer.
[ "$1" = "--fuzz" ] && PACKAGES="$PACKAGES clang libclang-rt-14-dev"
# With --soak, also what tools/soak.py --heaptrack and tools/heap_growth.py use.
[ "$1" = "--soak" ] && PACKAGES="$PACKAGES heaptrack gdb zstd"
# With --sound-servers, the real sound servers of bench/window_bench.py's last pass: PipeWire
# with WirePlumber and pipewire-pulse installed, and PulseAudio (which Debian does not install
# beside pipewire-pulse) unpacked from its package into a folder of its own, with the
# libraries it needs installed.
PULSE_DIR="${QUIBBLER_PULSEAUDIO_DIR:-/opt/quibbler-bench/pulseaudio}"
[ "$1" = "--sound-servers" ] && PACKAGES="$PACKAGES pipewire wireplumber pipewire-pulse pulseaudio-utils \
libspeexdsp1 libwrap0 libtdb1 libsoxr0 libwebrtc-audio-processing1 libasound2-plugins libfftw3-single3 liborc-0.4-0"
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
fi
if [ "$1" = "--sound-servers" ] && [ ! -x "$PULSE_DIR/usr/bin/pulseaudio" ]; then
    echo "Unpacking pulseaudio into $PULSE_DIR"
    work="$(mktemp -d)"
    (cd "$work" && apt-get download pulseaudio)
    $SUDO mkdir -p "$PULSE_DIR"
    $SUDO dpkg-deb -x "$work"/pulseaudio_*.deb "$PULSE_DIR"
    rm -rf "$work"
fi
