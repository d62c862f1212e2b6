#!/bin/sh
# Installs the Debian 12 packages the simulator and its tests build with.
# Does nothing when they are all present; uses sudo when not run as root.
set -e
PACKAGES="cmake g++ pkg-config qt6-base-dev qt6-svg-dev libfontconfig-dev libsdl2-dev libxcb1-dev libgtest-dev libgmock-dev \
fonts-liberation xvfb xdotool imagemagick x11-xserver-utils x11-utils python3 \
dpkg-dev desktop-file-utils appstream lintian man-db debootstrap \
openbox xfwm4 mutter dbus-daemon wmctrl weston xwayland qt6-wayland faketime stress-ng"
# With --fuzz, also what the fuzz targets build with (fuzz/README.md): clang and libFuzzer.
[ "$1" = "--fuzz" ] && PACKAGES="$PACKAGES clang libclang-rt-14-dev"
# With --soak, also what tools/soak.py --heaptrack and tools/heap_growth.py use.
[ "$1" = "--soak" ] && PACKAGES="$PACKAGES heaptrack gdb zstd"
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
echo "Installing:$missing"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
