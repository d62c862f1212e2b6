#!/bin/sh
# Runs every fuzz target of a QUIBBLER_FUZZ build for a while, on several cores each:
#     fuzz/run_all.sh BUILD_DIR [SECONDS_PER_TARGET] [WORKERS_PER_TARGET]
# The targets run one after another. Each starts from its seeds (fuzz/corpus/<target>/)
# and its regression inputs, and keeps what it learns and finds under
# BUILD_DIR/fuzz-runs/<target>/: corpus/ (the evolved corpus), artifacts/ (crash-*,
# oom-*, timeout-*) and run.log (executions, cov: and ft: as they grow).
set -e
build=$(cd "${1:?usage: fuzz/run_all.sh BUILD_DIR [SECONDS] [WORKERS]}" && pwd)
seconds=${2:-300}
workers=${3:-4}
source=$(cd "$(dirname "$0")" && pwd)
found=0
for target in fuzz_ini_values fuzz_skin_load fuzz_window_layout fuzz_picture fuzz_wav fuzz_settings \
        fuzz_command_line fuzz_game_record; do
    runs="$build/fuzz-runs/$target"
    mkdir -p "$runs/corpus" "$runs/artifacts"
    regressions="$source/regressions/$target"
    [ -d "$regressions" ] || regressions=""
    echo "== $target: $seconds s on $workers workers, log in $runs/run.log"
    # Absolute paths throughout: some targets change their working directory.
    SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=offscreen "$build/fuzz/$target" \
        -fork="$workers" -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1 \
        -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
        -artifact_prefix="$runs/artifacts/" \
        "$runs/corpus" "$source/corpus/$target" $regressions > "$runs/run.log" 2>&1 || true
    grep -E '^#[0-9]+' "$runs/run.log" | tail -n 1
    if [ -n "$(ls -A "$runs/artifacts")" ]; then
        echo "   found: $(ls "$runs/artifacts" | tr '\n' ' ')"
        found=1
    fi
done
exit $found
