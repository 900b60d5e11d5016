#!/usr/bin/env bash
# Starts openbox on $DISPLAY, waits until it manages the screen, runs the given command, stops openbox.
set -u
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
for _ in $(seq 1 100); do
    xprop -root _NET_WORKAREA 2>/dev/null | grep -q "=" && break
    sleep 0.05
done
"$@"
rc=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $rc
