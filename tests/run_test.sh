#!/usr/bin/env bash
# Runs one test executable with a private HOME and XDG folders, offscreen, and removes them afterwards.
# Executables whose name ends in "_web" need a real X server for the web engine: they run under xvfb-run.
# Executables whose name ends in "_wm" depend on a window manager (frames, placement, focus): they run
# under xvfb-run with openbox managing the display.
set -u
tmp=$(mktemp -d "${TMPDIR:-/tmp}/norvane-test.XXXXXX")
cleanup() { chmod -R u+rwX "$tmp" 2>/dev/null; rm -rf "$tmp"; }
trap cleanup EXIT
mkdir -p "$tmp/home" "$tmp/config" "$tmp/data" "$tmp/cache" "$tmp/runtime"
chmod 700 "$tmp/runtime"
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data"
export XDG_CACHE_HOME="$tmp/cache" XDG_RUNTIME_DIR="$tmp/runtime" TMPDIR="$tmp"
export QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
case "$1" in
    *_web)
        export QT_QPA_PLATFORM=xcb
        xvfb-run -a -s "-screen 0 1600x1000x24" "$@" ;;
    *_wm)
        export QT_QPA_PLATFORM=xcb
        xvfb-run -a -s "-screen 0 ${NORVANE_WM_SCREEN:-1600x1000}x24" "$here/with_wm.sh" "$@" ;;
    *)
        export QT_QPA_PLATFORM=offscreen
        "$@" ;;
esac
