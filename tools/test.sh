#!/bin/sh
# Builds the program and runs every test, then builds it again with AddressSanitizer
# and UndefinedBehaviorSanitizer and runs every test once more. The end-to-end tests
# start their own Xvfb; no display is needed.
set -e
cd "$(dirname "$0")/.."
jobs="$(nproc)"
cmake -S . -B build
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure
# Leak reports are on; tools/lsan.supp lists the third-party libraries whose leaks are theirs.
cmake -S . -B build-asan -DQUIBBLER_SANITIZE=ON
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$PWD/tools/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure
