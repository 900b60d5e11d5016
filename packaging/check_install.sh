#!/usr/bin/env bash
# Checks the install as a user meets it: installs into a temporary prefix as the README says, makes it
# read-only, starts the installed program offscreen with a fresh home, checks the file types and
# xdg-open as a session without a desktop environment has them, runs the installed-layout test against
# it, checks that nothing under the prefix changed, then builds the Debian package and checks its file
# list and lintian's verdict. First of all: every name in scripts/packages.txt is an installed package.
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

# 0. The package list names real packages, and all of them are installed (scripts/test installed them).
while read -r pkg; do
    pkg="${pkg%%#*}"; pkg="${pkg//[[:space:]]/}"
    [[ -z "$pkg" ]] && continue
    [[ "$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null)" == "install ok installed" ]] \
        || fail "scripts/packages.txt: $pkg is not an installed package"
done < "$ROOT/scripts/packages.txt"

prefix="$work/prefix"
cmake --install "$BUILD" --prefix "$prefix" >/dev/null
for f in bin/norvane lib/norvane/libnorvane_web.so lib/norvane/norvane-keeper share/norvane/Syntax/perld.sch share/norvane/Syntax/perl.sch share/norvane/help/contents.txt \
         "share/norvane/Code Library/Script header.txt" share/applications/norvane.desktop \
         share/mime/packages/norvane-filetypes.xml share/icons/hicolor/scalable/apps/norvane.svg \
         share/doc/norvane/copyright share/doc/norvane/changelog.gz share/norvane/perldoc/perldoc_page.pl \
         share/mime/mime.cache share/mime/application/x-norvane-cgi.xml share/applications/mimeinfo.cache; do
    [[ -e "$prefix/$f" ]] || fail "missing from the install (or its caches not updated): $f"
done
# The program is one file with the layers inside: it needs none of our libraries, and the layers'
# libraries (for the tests) are not installed.
readelf -d "$prefix/bin/norvane" | grep -q "NEEDED.*libnorvane" && fail "the installed program needs a library of ours"
ls "$prefix/lib/norvane" | grep -v -x -e libnorvane_web.so -e norvane-keeper && fail "more than the browser module and the keeper in lib/norvane"
grep -qx "Exec=norvane %f" "$prefix/share/applications/norvane.desktop" || fail "the launcher's Exec line"
grep -qx "Icon=norvane" "$prefix/share/applications/norvane.desktop" || fail "the launcher's icon"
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

# 2. File types and xdg-open in a session without a desktop environment (openbox, i3, a script): the
#    generic paths of xdg-utils, with the prefix named in XDG_DATA_DIRS. A .pl and a .cgi opened with
#    xdg-open reach the running Norvane (its hand-off log names them).
fresh_home xdg
files="$work/files"
mkdir -p "$files"
printf '#!/usr/bin/perl\nprint "hello\\n";\n' > "$files/hello.pl"
cp "$files/hello.pl" "$files/form.cgi"
cp "$ROOT/fuzz/corpus/project_file/two_files.ppr" "$files/site.ppr"
(
    unset XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID \
          WAYLAND_DISPLAY BROWSER
    export XDG_DATA_DIRS="$prefix/share:/usr/local/share:/usr/share" XDG_CONFIG_DIRS=/etc/xdg
    export DISPLAY="${DISPLAY:-:0}"        # xdg-open asks the MIME database only with a display named
    export PATH="$prefix/bin:$PATH"        # the launcher runs the program found on the PATH
    xpid=""
    trap '[[ -n "$xpid" ]] && kill "$xpid" 2>/dev/null; true' EXIT
    for pair in hello.pl=application/x-perl form.cgi=application/x-norvane-cgi site.ppr=application/x-norvane-project; do
        got=$(xdg-mime query filetype "$files/${pair%%=*}")
        [[ "$got" == "${pair#*=}" ]] || fail "xdg-mime: ${pair%%=*} is '$got', not ${pair#*=}"
    done
    grep -qx "application/x-norvane-cgi text/plain" "$prefix/share/mime/subclasses" \
        || fail "application/x-norvane-cgi is no sub-class of text/plain"
    [[ "$(xdg-mime query default application/x-norvane-cgi)" == norvane.desktop ]] \
        || fail "norvane.desktop is not the default for .cgi"
    log="$work/handoff.log"
    NORVANE_TEST_HANDOFF_LOG="$log" "$prefix/bin/norvane" >"$work/xdg.out" 2>"$work/xdg.err" &
    xpid=$!
    for _ in $(seq 150); do
        [[ -S "$XDG_RUNTIME_DIR/norvane/instance.sock" ]] && break
        kill -0 "$xpid" 2>/dev/null || break
        sleep 0.2
    done
    [[ -S "$XDG_RUNTIME_DIR/norvane/instance.sock" ]] || { cat "$work/xdg.err" >&2; fail "no running Norvane to hand files to"; }
    for name in hello.pl form.cgi; do
        xdg-open "$files/$name" >"$work/xdg-open.out" 2>&1 || { cat "$work/xdg-open.out" >&2; fail "xdg-open $name failed"; }
        for _ in $(seq 100); do
            grep -qx "path: $files/$name" "$log" 2>/dev/null && break
            sleep 0.2
        done
        grep -qx "path: $files/$name" "$log" 2>/dev/null || fail "xdg-open $name did not reach the running Norvane"
    done
    if grep -i "error" "$work/xdg.err"; then fail "the installed program reported errors"; fi
)

# 3. The installed-layout test, run from a bin/ beside the installed share/ (a link, so the prefix keeps
#    exactly what was installed): Options OK, a query file and a project, all in the user's folders.
mkdir -p "$work/check/bin"
ln -s "$prefix/share" "$work/check/share"
ln -s "$BUILD/lib" "$work/check/lib"       # the test program's own libraries (the layers'), as built
cp "$BUILD/tests/app_tst_installed" "$work/check/bin/"
fresh_home test
NORVANE_INSTALLED_PREFIX="$work/check" "$work/check/bin/app_tst_installed" || fail "the installed-layout test failed"

snapshot > "$work/after"
diff "$work/before" "$work/after" >&2 || fail "files under the install prefix changed"

# 4. The Debian package holds the program, the data, the launcher, the MIME package and the icons.
(cd "$BUILD" && cpack -G DEB >/dev/null) || fail "cpack -G DEB failed"
deb=$(ls -t "$BUILD"/norvane_*_amd64.deb | head -1)
dpkg-deb -c "$deb" | awk '{print $6}' > "$work/deb.list"
for f in ./usr/bin/norvane ./usr/lib/norvane/libnorvane_web.so ./usr/lib/norvane/norvane-keeper ./usr/share/norvane/Syntax/perld.sch ./usr/share/norvane/help/contents.txt \
         ./usr/share/applications/norvane.desktop ./usr/share/mime/packages/norvane-filetypes.xml \
         ./usr/share/icons/hicolor/scalable/apps/norvane.svg; do
    grep -qx "$f" "$work/deb.list" || fail "missing from the package: $f"
done
# Lintian, as a distribution would run it: no error. No maintainer script (no ldconfig for the
# private libraries: dpkg's triggers do the rest).
dpkg-deb -I "$deb" | grep -E "^ +[0-9]+ bytes, +[0-9]+ lines +\*? *(postinst|postrm|triggers)" >&2 \
    && fail "the package has maintainer scripts or triggers"
if command -v lintian >/dev/null; then
    lintian --tag-display-limit 0 "$deb" > "$work/lintian.out" 2>&1 || true
    grep "^E: " "$work/lintian.out" >&2 && fail "lintian reports errors"
    echo "install check: lintian: $(grep -c "^W: " "$work/lintian.out") warnings, no error"
else
    fail "lintian is not installed (scripts/packages.txt)"
fi
echo "install check: $(basename "$deb"), depends: $(dpkg-deb -f "$deb" Depends | cut -c1-120)..."
echo "install check: all checks passed"
