#!/bin/sh
# Starts or stops an Xvfb that a group of display tests share.
#   xvfb_fixture.sh start DIR   starts Xvfb on a free display, writes ":N" to DIR/display
#   xvfb_fixture.sh stop DIR    stops the Xvfb that start recorded in DIR/pid
set -eu
action=$1
dir=$2
mkdir -p "$dir"

case "$action" in
  start)
    rm -f "$dir/display" "$dir/number" "$dir/pid"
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
    echo "Xvfb on $(cat "$dir/display")"
    ;;
  stop)
    if [ -s "$dir/pid" ]; then
      pid=$(cat "$dir/pid")
      if [ "$(cat /proc/"$pid"/comm 2>/dev/null)" = "Xvfb" ]; then kill "$pid"; fi
    fi
    rm -f "$dir/display" "$dir/number" "$dir/pid"
    ;;
  *)
    echo "usage: xvfb_fixture.sh start|stop DIR" >&2
    exit 2
    ;;
esac
