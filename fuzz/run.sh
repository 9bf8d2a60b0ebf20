#!/usr/bin/env bash
# Runs the libFuzzer targets built in a fuzz build folder (make fuzzbuild).
#
#   fuzz/run.sh check   BUILD TARGET SECONDS   every input of the target's corpus and seeds, then a
#                                              random run of SECONDS from them (the test suite's run);
#                                              the repository's corpus is only read
#   fuzz/run.sh explore BUILD SECONDS          each target for SECONDS, growing build/fuzz/corpus/TARGET
#                                              (make fuzz); a finding is written to fuzz/findings/TARGET/
#
# A crash, a leak, a sanitizer report or an input slower than 10 s fails the run. A finding
# belongs, once fixed, in fuzz/corpus/TARGET/, where every later check replays it.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(dirname "$here")"

# The inputs each target starts from: its own corpus, then files of the game and its tests.
seeds() {
    case "$1" in
        scene_loader) echo "$here/corpus/scene_loader $repo/assets $repo/tests/fixtures" ;;
        scene_run) echo "$here/corpus/scene_run $here/corpus/scene_loader $repo/assets/scenes $repo/tests/fixtures/scenes" ;;
        input_script) echo "$here/corpus/input_script $repo/tests/e2e/fixtures" ;;
        profile_store) echo "$here/corpus/profile_store" ;;
        *) echo "fuzz/run.sh: no target named $1" >&2; exit 2 ;;
    esac
}

options=(-timeout=10 -rss_limit_mb=3072 -max_len=65536 -print_final_stats=1)

binary_of() {
    local binary
    binary="$(cd "$1" 2>/dev/null && pwd)/fuzz/fuzz_$2"
    if [ ! -x "$binary" ]; then
        echo "fuzz/run.sh: $binary is not built (make fuzzbuild)" >&2
        exit 77
    fi
    echo "$binary"
}

dictionary_of() {
    local words="$here/$1.dict"
    [ "$1" = scene_run ] && words="$here/scene_loader.dict"
    [ -f "$words" ] && echo "-dict=$words" || true
}

check() {
    local build="$1" target="$2" seconds="$3"
    local binary
    binary="$(binary_of "$build" "$target")"
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' EXIT
    # shellcheck disable=SC2046
    (cd "$work" && "$binary" "${options[@]}" -runs=0 $(seeds "$target"))
    mkdir -p "$work/corpus"
    # shellcheck disable=SC2046
    (cd "$work" && "$binary" "${options[@]}" $(dictionary_of "$target") -seed=1 -max_total_time="$seconds" \
        -artifact_prefix="$work/" "$work/corpus" $(seeds "$target"))
}

explore() {
    local build seconds="$2"
    build="$(cd "$1" && pwd)"
    for source in "$here"/fuzz_*.cpp; do
        local target binary corpus findings
        target="$(basename "$source" .cpp)"
        target="${target#fuzz_}"
        binary="$(binary_of "$build" "$target")"
        corpus="$build/corpus/$target"
        findings="$here/findings/$target"
        mkdir -p "$corpus" "$findings"
        echo "== $target for $seconds s"
        # shellcheck disable=SC2046
        (cd "$build" && "$binary" "${options[@]}" $(dictionary_of "$target") -max_total_time="$seconds" \
            -artifact_prefix="$findings/" "$corpus" $(seeds "$target"))
    done
}

case "${1:-}" in
    check) check "$2" "$3" "$4" ;;
    explore) explore "$2" "$3" ;;
    *) sed -n '2,12p' "$0" >&2; exit 2 ;;
esac
