#!/usr/bin/env bash
# Builds the picture fuzz target (clang 14, libFuzzer, ASan + UBSan) and runs it for a bounded time:
# scripts/fuzz.sh [SECONDS] (60 by default). Seeds: pictures made by tests/fuzz/make_seeds.sh and the
# inputs of earlier findings (tests/data/fuzz); the corpus it grows stays in build-fuzz/picture_fuzz.
# A finding stops it with a non-zero status and its input in build-fuzz/picture_fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

cmake --preset fuzz
cmake --build --preset fuzz -j "$(nproc)" --target picture_fuzz
work=build-fuzz/picture_fuzz
rm -rf "$work/seeds"
mkdir -p "$work/corpus" "$work/seeds"
sh tests/fuzz/make_seeds.sh "$work/seeds"
cp tests/data/fuzz/* "$work/seeds/"
build-fuzz/bin/picture_fuzz -max_len=131072 -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
  -print_final_stats=1 -artifact_prefix="$work/" "$work/corpus" "$work/seeds"
