#!/usr/bin/env bash
# Runs the picture functions ("screenshot...") of every given picture program, each through run_test.sh
# (a private home, offscreen), and says where the pictures are. Usage: screenshots.sh <folder> <program>...
set -u
folder=$1
shift
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
failed=0
for program in "$@"; do
    mapfile -t functions < <(QT_QPA_PLATFORM=offscreen "$program" -functions 2>/dev/null | sed -n 's/^\(screenshot[A-Za-z0-9_]*\)()$/\1/p')
    if ((${#functions[@]} == 0)); then
        echo "$(basename "$program"): no picture functions" >&2
        failed=1
        continue
    fi
    if ! "$here/run_test.sh" "$program" "${functions[@]}"; then
        echo "$(basename "$program"): a picture is not what a person must see (above)" >&2
        failed=1
    fi
done
echo "The pictures are in $folder"
exit $failed
