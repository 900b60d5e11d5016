#!/usr/bin/env bash
# Starts openbox on $DISPLAY, waits until it manages the screen, runs the given command, stops openbox.
# NORVANE_TEST_WM names another window manager's command line to try the tests under (icewm, say).
set -u
log=$(mktemp "${TMPDIR:-/tmp}/wm.XXXXXX")
# A generous bound: on a busy machine openbox may take many seconds to start; a test run without it
# would fail for a reason of its own. A window manager that gives up at once (fluxbox now and then
# fails to connect to a display that has just started, when several start side by side) is started
# again, a few times.
ready=
for attempt in 1 2 3; do
    # Without the desktop session it may be started from: the window manager belongs to this display only.
    env -u SESSION_MANAGER ${NORVANE_TEST_WM:-openbox --sm-disable} >"$log" 2>&1 &
    wm=$!
    for _ in $(seq 1 2400); do
        xprop -root _NET_WORKAREA 2>/dev/null | grep -q "=" && { ready=1; break; }
        kill -0 "$wm" 2>/dev/null || break
        sleep 0.05
    done
    [[ -n "$ready" ]] && break
    kill -0 "$wm" 2>/dev/null && break   # still running but never ready: no point in another
    sleep 1
done
if [[ -z "$ready" ]]; then
    echo "with_wm.sh: ${NORVANE_TEST_WM:-openbox} did not take over the display $DISPLAY" >&2
    cat "$log" >&2
    kill "$wm" 2>/dev/null
    exit 1
fi
"$@"
rc=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $rc
