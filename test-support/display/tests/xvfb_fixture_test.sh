#!/bin/sh
# The shared Xvfb fixture leaves no server behind: a second start (as
# `ctest --repeat` runs it) ends the first start's Xvfb, stop ends the last,
# and a run killed before its stop takes its server with it.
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

# A run interrupted before its stop: the start's own parent stands for ctest.
sh -c 'sh "$1" start "$2" >/dev/null && exec sleep 600' sh "$fixture" "$dir" &
owner=$!
tries=0
until [ -s "$dir/display" ]; do
  tries=$((tries + 1))
  [ "$tries" -le 1200 ] || fail "the start under the killed run never recorded its server"
  sleep 0.05
done
third=$(cat "$dir/pid")
running "$third" || fail "the start under the killed run recorded no running Xvfb ($third)"
kill -KILL "$owner"
# Waits for the server to go; the bound is for one that never does.
tries=0
while running "$third"; do
  tries=$((tries + 1))
  if [ "$tries" -gt 1200 ]; then
    kill "$third"
    fail "the Xvfb ($third) outlived the run that started it"
  fi
  sleep 0.05
done
echo "PASS"
