#!/usr/bin/env bash
# Two builds of one library folder never run at once: while another run holds
# the folder (this test, in its place), a second run says it waits and does
# nothing; once the first lets go, it goes on.
#   debian_source_libs_lock_test.sh SCRIPT
set -euo pipefail
script=$1
dir=$(mktemp -d "${TEST_TMPDIR:-/tmp}/source-libs-lock.XXXXXX")
second=
trap '[ -z "$second" ] || kill "$second" 2>/dev/null || true; rm -rf "$dir"' EXIT
fail() {
  echo "FAIL: $*" >&2
  cat "$dir/second.log" >&2 || true
  exit 1
}

libs=$dir/libs
mkdir -p "$libs"
: >"$dir/toolchain.cmake"
# The first run, holding the folder.
exec {held}>"$libs/.lock"
flock "$held"

# The second run names a library the script does not know, which it would say at
# once if it went ahead.
# The second run gets no copy of the held descriptor, whose lock it would share.
bash "$script" --toolchain "$dir/toolchain.cmake" --out "$libs" no-such-library >"$dir/second.log" 2>&1 {held}>&- &
second=$!
# Until the second run says it waits or ends; the deadline only bounds the wait.
for ((tries = 0; tries < 1200; tries++)); do
  grep -q "^Waiting for another build of the libraries in " "$dir/second.log" && break
  kill -0 "$second" 2>/dev/null || break
  sleep 0.05
done
grep -q "^Waiting for another build of the libraries in " "$dir/second.log" ||
  fail "the second run did not wait for the first"
kill -0 "$second" 2>/dev/null || fail "the second run ended while the first held the folder"
! grep -q "unknown library" "$dir/second.log" || fail "the second run went ahead while the first held the folder"

# The first run ends; the second goes on (and stops at the unknown library).
exec {held}>&-
status=0
wait "$second" || status=$?
second=
[ "$status" -eq 2 ] || fail "the second run ended with $status, not 2"
grep -q "unknown library 'no-such-library'" "$dir/second.log" || fail "the second run did not go on"
echo PASS
