#!/usr/bin/env bash
# scripts/run and scripts/test read and write the paths they are given from the caller's folder,
# whatever folder that is: a script to run, a picture to write, a log for ctest. And a second
# scripts/run with nothing changed starts the runner without a build's checks.
# Usage: callers-folder.sh SOURCE_DIR BUILT_RUNNER
set -euo pipefail
source_dir=$1 runner=$2
unset LC_BUILD_DIR  # the default folder first, whatever the caller set
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A checkout whose builds are made: its scripts, the runner already built, and a cmake and a
# ninja with nothing to do, so the check measures where the scripts look, not a build.
root=$work/checkout
mkdir -p "$root/scripts" "$root/build/release" "$root/build/test" "$root/src/ui" "$root/cmake" "$root/tools" \
         "$work/bin" "$work/caller" "$work/data"
: > "$root/src/ui/Page.cpp"
: > "$root/CMakeLists.txt"
cp "$source_dir/scripts/run" "$source_dir/scripts/test" "$source_dir/scripts/setup" "$root/scripts/"
: > "$root/build/release/build.ninja"
ln -s "$runner" "$root/build/release/lendclient"
ln -s "$runner" "$root/build/release/lendclient-demo-service"
printf '#!/bin/sh\necho ninja >> "%s"\n' "$work/ninja.calls" > "$work/bin/ninja"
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

# A second start with nothing changed runs no build; a source changed since does.
calls() { wc -l < "$work/ninja.calls"; }
[ "$(calls)" = 1 ] || fail "the first start did not build"
../checkout/scripts/run --data ../data --script rel.txt > run.out 2>&1 || { cat run.out; fail "a second start"; }
[ "$(calls)" = 1 ] || fail "a second start with nothing changed ran ninja"
touch -d '+1 second' "$root/src/ui/Page.cpp"
../checkout/scripts/run --data ../data --script rel.txt > run.out 2>&1 || { cat run.out; fail "a start after a change"; }
[ "$(calls)" = 2 ] || fail "a start after a source changed did not run ninja"

JOBS=1 ../checkout/scripts/test --output-log ctest.log > test.out 2>&1 || { cat test.out; fail "scripts/test from another folder"; }
[ -s ctest.log ] || fail "scripts/test --output-log ctest.log did not write into the caller's folder"

# A build folder of its own (CI's), named from the caller's folder too.
mkdir -p own-build
echo 'add_test(own_folder_tests "true")' > own-build/CTestTestfile.cmake
LC_BUILD_DIR=own-build JOBS=1 ../checkout/scripts/test --output-log own.log > test.out 2>&1 ||
  { cat test.out; fail "scripts/test with LC_BUILD_DIR=own-build"; }
grep -q own_folder_tests own.log || fail "LC_BUILD_DIR=own-build did not run the tests of the caller's own-build"
