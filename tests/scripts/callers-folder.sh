#!/usr/bin/env bash
# scripts/run and scripts/test read and write the paths they are given from the caller's folder,
# whatever folder that is: a script to run, a picture to write, a log for ctest.
# Usage: callers-folder.sh SOURCE_DIR BUILT_RUNNER
set -euo pipefail
source_dir=$1 runner=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A checkout whose builds are made: its scripts, the runner already built, and a cmake and a
# ninja with nothing to do, so the check measures where the scripts look, not a build.
root=$work/checkout
mkdir -p "$root/scripts" "$root/build/release" "$root/build/test" "$work/bin" "$work/caller" "$work/data"
cp "$source_dir/scripts/run" "$source_dir/scripts/test" "$source_dir/scripts/setup" "$root/scripts/"
: > "$root/build/release/build.ninja"
ln -s "$runner" "$root/build/release/lendclient"
printf '#!/bin/sh\nexit 0\n' > "$work/bin/ninja"
printf '#!/bin/sh\nexit 0\n' > "$work/bin/cmake"
chmod +x "$work/bin/ninja" "$work/bin/cmake"
echo 'add_test(built_tests "true")' > "$root/build/test/CTestTestfile.cmake"
export PATH="$work/bin:$PATH"

cd "$work/caller"
printf 'shot mine.png\nquit\n' > rel.txt
../checkout/scripts/run --data ../data --script rel.txt > run.out 2>&1 || { cat run.out; fail "scripts/run --script rel.txt from another folder"; }
[ -s mine.png ] || fail "shot mine.png did not write into the caller's folder"
[ ! -e "$root/mine.png" ] && [ ! -e "$root/scripts/mine.png" ] || fail "shot mine.png wrote into the checkout"
[ -e "$work/data/lock" ] || fail "--data ../data was not the caller's ../data"

JOBS=1 ../checkout/scripts/test --output-log ctest.log > test.out 2>&1 || { cat test.out; fail "scripts/test from another folder"; }
[ -s ctest.log ] || fail "scripts/test --output-log ctest.log did not write into the caller's folder"
