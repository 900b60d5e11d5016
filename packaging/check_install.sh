#!/usr/bin/env bash
# Checks the install as a user meets it: installs into a temporary prefix, makes it read-only, starts the
# installed program offscreen with a fresh home, runs the installed-layout test against it, checks that
# nothing under the prefix changed, then builds the Debian package and checks its file list.
# Usage: packaging/check_install.sh [BUILD_DIR]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build}" && pwd)"
work=$(mktemp -d "${TMPDIR:-/tmp}/norvane-install.XXXXXX")
pid=""
cleanup() {
    [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true
    chmod -R u+rwX "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "install check: $*" >&2; exit 1; }

prefix="$work/prefix"
cmake --install "$BUILD" --prefix "$prefix" >/dev/null
for f in bin/norvane lib/norvane/libnorvane_web.so lib/norvane/libnorvane_platform.so lib/norvane/libnorvane_app.so share/norvane/Syntax/perld.sch share/norvane/Syntax/perl.sch share/norvane/help/contents.txt \
         "share/norvane/Code Library/Script header.txt" share/applications/norvane.desktop \
         share/mime/packages/norvane-filetypes.xml share/icons/hicolor/scalable/apps/norvane.svg; do
    [[ -e "$prefix/$f" ]] || fail "missing from the install: $f"
done
chmod -R a-w "$prefix"
snapshot() { (cd "$prefix" && find . -printf '%p %m %s %T@\n' | sort && find . -type f -exec sha1sum {} + | sort); }
snapshot > "$work/before"

# A fresh home for each start.
fresh_home() {
    local home="$work/$1"
    mkdir -p "$home/home" "$home/config" "$home/data" "$home/cache" "$home/runtime"
    chmod 700 "$home/runtime"
    export HOME="$home/home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data"
    export XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime"
}
export QT_QPA_PLATFORM=offscreen NORVANE_NO_DESKTOP_TOOLS=1 QTWEBENGINE_DISABLE_SANDBOX=1

# 1. The installed program itself starts and makes the user's files.
fresh_home start
"$prefix/bin/norvane" >"$work/start.out" 2>"$work/start.err" &
pid=$!
for _ in $(seq 100); do
    [[ -f "$XDG_DATA_HOME/norvane/Syntax/perl.sch" && -d "$XDG_DATA_HOME/norvane/Input" ]] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
done
sleep 1
kill -0 "$pid" 2>/dev/null || { cat "$work/start.err" >&2; fail "the installed program ended at start"; }
kill "$pid"; wait "$pid" 2>/dev/null || true; pid=""
[[ -f "$XDG_DATA_HOME/norvane/Syntax/perl.sch" ]] || fail "no Syntax working files under XDG_DATA_HOME"
[[ -f "$XDG_DATA_HOME/norvane/Code Library/Script header.txt" ]] || fail "no Code Library under XDG_DATA_HOME"
[[ -e "$XDG_DATA_HOME/norvane/Syntax/perld.sch" ]] && fail "factory syntax files copied to the user"
if grep -i "error" "$work/start.err"; then fail "the installed program reported errors"; fi

# 2. The installed-layout test, run from a bin/ beside the installed share/ (a link, so the prefix keeps
#    exactly what was installed): Options OK, a query file and a project, all in the user's folders.
mkdir -p "$work/check/bin"
ln -s "$prefix/share" "$work/check/share"
ln -s "$prefix/lib" "$work/check/lib"      # the test finds the installed libraries as the program does
cp "$BUILD/tests/app_tst_installed" "$work/check/bin/"
fresh_home test
NORVANE_INSTALLED_PREFIX="$work/check" "$work/check/bin/app_tst_installed" || fail "the installed-layout test failed"

snapshot > "$work/after"
diff "$work/before" "$work/after" >&2 || fail "files under the install prefix changed"

# 3. The Debian package holds the program, the data, the launcher, the MIME package and the icons.
(cd "$BUILD" && cpack -G DEB >/dev/null) || fail "cpack -G DEB failed"
deb=$(ls -t "$BUILD"/norvane_*_amd64.deb | head -1)
dpkg-deb -c "$deb" | awk '{print $6}' > "$work/deb.list"
for f in ./usr/bin/norvane ./usr/lib/norvane/libnorvane_web.so ./usr/lib/norvane/libnorvane_tools.so ./usr/share/norvane/Syntax/perld.sch ./usr/share/norvane/help/contents.txt \
         ./usr/share/applications/norvane.desktop ./usr/share/mime/packages/norvane-filetypes.xml \
         ./usr/share/icons/hicolor/scalable/apps/norvane.svg; do
    grep -qx "$f" "$work/deb.list" || fail "missing from the package: $f"
done
echo "install check: $(basename "$deb"), depends: $(dpkg-deb -f "$deb" Depends | cut -c1-120)..."
echo "install check: all checks passed"
