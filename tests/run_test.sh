#!/usr/bin/env bash
# Runs one test executable with a private HOME and XDG folders, offscreen, and removes them afterwards.
# Executables whose name ends in "_web" need a real X server for the web engine: they run on a display of
# their own (with_xvfb.sh).
# Executables whose name ends in "_wm" depend on a window manager (frames, placement, focus): they run
# on such a display with openbox managing it; "_nowm" ones on one with none (they start it).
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
# In the sanitizer build (scripts/test-sanitized sets NORVANE_SANITIZE; an executable with the sanitizer
# runtime, shared with g++ or built in with clang, is recognised as well) every report fails the test. The
# suppression files name only code outside the project. Leak checking is off unless NORVANE_DETECT_LEAKS=1: Qt, fontconfig and the web
# engine keep allocations to the end that LeakSanitizer reports, and their stacks end at the first frame
# of those libraries (built without frame pointers), so suppressing them by library would hide leaks of
# our own code made in callbacks from Qt as well.
if [[ -z "${NORVANE_SANITIZE:-}" ]] && { ldd "$1" 2>/dev/null | grep -q 'libasan\.so' || grep -qa '__asan_init' "$1"; }; then
    NORVANE_SANITIZE=1
fi
if [[ -n "${NORVANE_SANITIZE:-}" ]]; then
    export ASAN_OPTIONS="abort_on_error=1:detect_leaks=${NORVANE_DETECT_LEAKS:-0}:suppressions=$here/sanitizers/asan.supp"
    export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1:suppressions=$here/sanitizers/ubsan.supp"
    export LSAN_OPTIONS="suppressions=$here/sanitizers/lsan.supp"
    # The web engine (not built with the sanitizers) frees some of its objects through a base class of
    # another size, which the sized operator delete reports; only the tests that start it skip that check.
    case "$1" in *_web) ASAN_OPTIONS+=":new_delete_type_mismatch=0" ;; esac
fi
# A test under a display server waits for what the X server, a window manager or the web engine brings
# about however long a busy machine takes (support/WaitBounds.h): QtTest's own limit of five minutes a
# test function would end it before its waits do; CTest's time limit for the program bounds it instead.
case "$1" in
    *_web | *_nowm | *_wm) export QTEST_FUNCTION_TIMEOUT="${QTEST_FUNCTION_TIMEOUT:-1440000}" ;;
esac
case "$1" in
    *_web)
        export QT_QPA_PLATFORM=xcb
        "$here/with_xvfb.sh" 1600x1000 "$@" ;;
    *_nowm)
        # A real X server without a window manager: the test starts one itself when it wants it.
        export QT_QPA_PLATFORM=xcb
        "$here/with_xvfb.sh" "${NORVANE_WM_SCREEN:-1600x1000}" "$@" ;;
    *_wm)
        export QT_QPA_PLATFORM=xcb
        "$here/with_xvfb.sh" "${NORVANE_WM_SCREEN:-1600x1000}" "$here/with_wm.sh" "$@" ;;
    *)
        export QT_QPA_PLATFORM=offscreen
        "$@" ;;
esac
