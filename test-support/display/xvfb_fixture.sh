#!/bin/sh
# Starts or stops an Xvfb that a group of display tests share.
#   xvfb_fixture.sh start DIR   ends the Xvfb DIR recorded before, if any, then starts
#                               Xvfb on a free display and writes ":N" to DIR/display;
#                               the server ends with the process that ran the start
#                               should no stop come first
#   xvfb_fixture.sh stop DIR    stops the Xvfb that start recorded in DIR/pid
set -eu
action=$1
dir=$2
mkdir -p "$dir"

# Whether the process is a live Xvfb; a zombie that nobody has reaped yet is gone.
live_xvfb() {
  [ "$(cat /proc/"$1"/comm 2>/dev/null)" = "Xvfb" ] || return 1
  state=$(sed 's/.*) //' /proc/"$1"/stat 2>/dev/null | cut -d' ' -f1)
  [ -n "$state" ] && [ "$state" != Z ]
}

# Ends the Xvfb recorded in DIR/pid and waits until it is gone, so that no
# server outlives its group: `ctest --repeat` runs a group's start once per
# repeat, and each start would otherwise leave the one before it running.
stop_recorded() {
  if [ -s "$dir/pid" ]; then
    pid=$(cat "$dir/pid")
    if live_xvfb "$pid" && kill "$pid" 2>/dev/null; then
      # Xvfb ends within moments of its signal; the bound is for a server that hangs.
      tries=0
      while live_xvfb "$pid"; do
        tries=$((tries + 1))
        if [ "$tries" -gt 400 ]; then
          kill -KILL "$pid" 2>/dev/null || true
          break
        fi
        sleep 0.05
      done
    fi
  fi
  rm -f "$dir/display" "$dir/number" "$dir/pid"
}

case "$action" in
  start)
    stop_recorded
    # The shell records its own id and becomes Xvfb, so the id is Xvfb's. Xvfb writes
    # the display number it chose to descriptor 3 once it accepts clients.
    sh -c 'echo $$ > "$1"; exec Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp' sh "$dir/pid" \
      3>"$dir/number" </dev/null >"$dir/xvfb.log" 2>&1 &
    # Up to 40 s of polling (longer on a loaded machine), inside the fixture's 60 s.
    tries=0
    while [ ! -s "$dir/number" ]; do
      tries=$((tries + 1))
      if [ "$tries" -gt 800 ]; then
        echo "Xvfb did not start:" >&2
        cat "$dir/xvfb.log" >&2
        exit 1
      fi
      sleep 0.05
    done
    echo ":$(tr -d '\n' < "$dir/number")" > "$dir/display"
    # A run that is interrupted (Ctrl+C, a kill, a timeout) never gets to the
    # group's stop, and Xvfb, started in the background, ignores Ctrl+C. So a
    # watcher ends the server when the process that ran this start (ctest) ends,
    # unless a stop or a later start has dealt with it by then.
    xvfb=$(cat "$dir/pid")
    owner=$PPID
    (
      tail --pid="$owner" -f /dev/null
      if [ "$(cat "$dir/pid" 2>/dev/null)" = "$xvfb" ]; then stop_recorded; fi
    ) </dev/null >/dev/null 2>&1 &
    echo "Xvfb on $(cat "$dir/display")"
    ;;
  stop)
    stop_recorded
    ;;
  *)
    echo "usage: xvfb_fixture.sh start|stop DIR" >&2
    exit 2
    ;;
esac
