#!/usr/bin/env bash
# Runs one test executable with a private HOME and XDG folders, offscreen.
# Executables whose name ends in "_web" need a real X server for the web engine: they run under xvfb-run.
set -u
tmp=$(mktemp -d "${TMPDIR:-/tmp}/norvane-test.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" "$tmp/config" "$tmp/data" "$tmp/cache" "$tmp/runtime"
chmod 700 "$tmp/runtime"
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data"
export XDG_CACHE_HOME="$tmp/cache" XDG_RUNTIME_DIR="$tmp/runtime" TMPDIR="$tmp"
export QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu"
case "$1" in
    *_web)
        unset QT_QPA_PLATFORM
        export QT_QPA_PLATFORM=xcb
        exec xvfb-run -a -s "-screen 0 1600x1000x24" "$@" ;;
    *)
        export QT_QPA_PLATFORM=offscreen
        exec "$@" ;;
esac
