#!/usr/bin/env bash
# Runs a command on a display of its own: starts Xvfb on a free display number (the server chooses it
# and reports it through -displayfd, so tests started side by side never share or race for a display),
# runs the command with DISPLAY set, and stops the server.
# Usage: with_xvfb.sh <width>x<height> command [args...]
set -u
size=$1
shift
dir=$(mktemp -d "${TMPDIR:-/tmp}/norvane-xvfb.XXXXXX")
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$dir/display" >"$dir/log" 2>&1 &
server=$!
# The server writes its display number once it accepts clients; a bound for a very busy machine.
number=
read -r -t 300 number <"$dir/display"
if [[ -z "$number" ]]; then
    echo "with_xvfb.sh: Xvfb did not start" >&2
    cat "$dir/log" >&2
    kill "$server" 2>/dev/null
    rm -rf "$dir"
    exit 1
fi
export DISPLAY=":$number"
"$@"
rc=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$dir"
exit $rc
