#!/bin/sh
# The shared Xvfb fixture leaves no server behind: a second start (as
# `ctest --repeat` runs it) ends the first start's Xvfb, and stop ends the last.
#   xvfb_fixture_test.sh FIXTURE
set -eu
fixture=$1
dir=$(mktemp -d "${TEST_TMPDIR:-/tmp}/xvfb-fixture.XXXXXX")
trap 'sh "$fixture" stop "$dir" >/dev/null 2>&1 || true; rm -rf "$dir"' EXIT

# Whether the process is a live Xvfb (a zombie that nobody reaped yet is not).
running() {
  [ "$(cat /proc/"$1"/comm 2>/dev/null)" = Xvfb ] || return 1
  state=$(sed 's/.*) //' /proc/"$1"/stat 2>/dev/null | cut -d' ' -f1)
  [ -n "$state" ] && [ "$state" != Z ]
}
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

sh "$fixture" start "$dir" >/dev/null
first=$(cat "$dir/pid")
running "$first" || fail "the first start recorded no running Xvfb ($first)"
sh "$fixture" start "$dir" >/dev/null
second=$(cat "$dir/pid")
[ "$second" != "$first" ] || fail "the second start recorded the first Xvfb again"
running "$second" || fail "the second start recorded no running Xvfb ($second)"
if running "$first"; then
  kill "$first"
  fail "the first start's Xvfb ($first) still runs after the second start"
fi
# The display the second start wrote is the live server's.
DISPLAY=$(cat "$dir/display") xdotool getmouselocation >/dev/null 2>&1 || fail "no server on $(cat "$dir/display")"
sh "$fixture" stop "$dir"
! running "$second" || fail "stop left the Xvfb ($second) running"
[ ! -e "$dir/pid" ] && [ ! -e "$dir/display" ] || fail "stop left the fixture's records"
echo "PASS"
