#!/usr/bin/env bash
# Starts openbox on $DISPLAY, waits until it manages the screen, runs the given command, stops openbox.
# NORVANE_TEST_WM names another window manager's command line to try the tests under (icewm, fluxbox).
set -u
dir=$(mktemp -d "${TMPDIR:-/tmp}/wm.XXXXXX")
log="$dir/log"
wm=
spy=

# The window manager has taken the screen over once it announces itself on the root window
# (_NET_SUPPORTING_WM_CHECK names its check window) and publishes the work area the tests read.
announced() {
    local props
    props=$(xprop -root _NET_SUPPORTING_WM_CHECK _NET_WORKAREA 2>/dev/null)
    grep -q "^_NET_SUPPORTING_WM_CHECK(WINDOW): window id #" <<<"$props" && grep -q "^_NET_WORKAREA(CARDINAL) =" <<<"$props"
}

# Stops a process and waits for its end; one that does not end on SIGTERM is killed (fluxbox has hung
# in its own SIGTERM handler now and then, and the test run with it until its time limit).
stop() {
    local pid=$1
    [[ -n "$pid" ]] || return 0
    kill "$pid" 2>/dev/null || return 0
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "with_wm.sh: process $pid ($(ps -o comm= -p "$pid")) did not end on SIGTERM: killed" >&2
        kill -9 "$pid" 2>/dev/null
    fi
    wait "$pid" 2>/dev/null
}

cleanup() {
    stop "$wm"
    stop "$spy"
    rm -rf "$dir"
}
trap cleanup EXIT

# Waits for the announcement as an event: `xprop -root -spy`, started before the window manager, prints
# every root property as it changes. The properties are also read once a second, should a change fall
# between xprop's first listing and its watch. Fails when the window manager ended, or did not take the
# screen within a generous bound (a very busy machine).
await_wm() {
    local line check= work=
    local deadline=$((SECONDS + 120))
    while :; do
        if IFS= read -r -t 1 line <&"$spyfd"; then
            case "$line" in
                "_NET_SUPPORTING_WM_CHECK(WINDOW): window id #"*) check=1 ;;
                "_NET_WORKAREA(CARDINAL) ="*) work=1 ;;
            esac
            [[ -n "$check" && -n "$work" ]] && return 0
            continue
        elif (($? <= 128)); then
            # xprop ended: the display is gone, or xprop could not watch it; fall back to reading.
            announced && return 0
            kill -0 "$wm" 2>/dev/null || return 1
            ((SECONDS < deadline)) || return 1
            sleep 0.1
            continue
        fi
        announced && return 0
        kill -0 "$wm" 2>/dev/null || return 1
        ((SECONDS < deadline)) || return 1
    done
}

# A window manager may announce itself before it answers requests: openbox publishes the work area and
# then reads events, and a map request that reaches it in between can wait for the next event. A probe
# window is mapped (and mapped again) until the window manager frames it, then closed and let go, so the
# command starts once the window manager serves the display.
await_serving() {
    local title="with_wm probe $$" probe id= framed=
    local deadline=$((SECONDS + 60))
    xmessage -title "$title" probe >/dev/null 2>&1 &
    probe=$!
    while ((SECONDS < deadline)) && kill -0 "$wm" 2>/dev/null; do
        [[ -n "$id" ]] || id=$(xdotool search --name "^$title\$" 2>/dev/null | head -n 1)
        # Framed: the window manager took the window into a frame of its own (its parent is no longer
        # the root window).
        local tree
        if [[ -n "$id" ]] && tree=$(xwininfo -id "$id" -children 2>/dev/null) \
            && grep -q "Parent window id: " <<<"$tree" \
            && ! grep -q "Parent window id: .*(the root window)" <<<"$tree"; then
            framed=1
            break
        fi
        [[ -n "$id" ]] && xdotool windowmap "$id" 2>/dev/null
        sleep 0.1
    done
    stop "$probe"
    [[ -n "$framed" ]] || return 1
    while ((SECONDS < deadline)); do
        xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -qi "$(printf '0x%x' "$id")\b" || return 0
        sleep 0.1
    done
    return 1
}

# A window manager that gives up at its start (fluxbox now and then fails to connect to a display that
# has just started, when several start side by side) or does not take the screen over is started again,
# a few times.
mkdir -p "$dir/bin" && printf '#!/bin/sh\nexit 0\n' >"$dir/bin/fbsetbg" && chmod +x "$dir/bin/fbsetbg" || exit 1
ready=
for attempt in 1 2 3; do
    stop "$spy"
    mkfifo "$dir/spy.$attempt"
    xprop -root -spy >"$dir/spy.$attempt" 2>/dev/null &
    spy=$!
    exec {spyfd}<"$dir/spy.$attempt"
    # Without the desktop session it may be started from: the window manager belongs to this display only.
    # Its wallpaper setter is a no-op: fluxbox's one reports a failure in a window of its own (xmessage)
    # that can come up at any time during a test and take the keyboard focus from the program.
    env -u SESSION_MANAGER PATH="$dir/bin:$PATH" ${NORVANE_TEST_WM:-openbox --sm-disable} >"$log" 2>&1 &
    wm=$!
    if await_wm && await_serving; then
        ready=1
        exec {spyfd}<&-
        stop "$spy"
        spy=
        break
    fi
    exec {spyfd}<&-
    echo "with_wm.sh: ${NORVANE_TEST_WM:-openbox} did not take over the display $DISPLAY (attempt $attempt):" >&2
    cat "$log" >&2
    stop "$wm"
    wm=
done
if [[ -z "$ready" ]]; then
    echo "with_wm.sh: giving up" >&2
    exit 1
fi
"$@"
rc=$?
exit $rc
