# Shared by scripts/run and scripts/test: install what is missing, configure and build.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${NORVANE_BUILD_DIR:-$ROOT/build}"
BUILD_TYPE="${NORVANE_BUILD_TYPE:-RelWithDebInfo}"

# Installs the packages of scripts/packages.txt that dpkg does not report installed. apt-get (through
# sudo when not root) runs only then; without root and without a usable sudo it says what is missing
# and how to install it, and the build goes on (it fails by itself if something it needs is absent).
install_missing() {
    local missing=() pkg
    while read -r pkg; do
        pkg="${pkg%%#*}"; pkg="${pkg//[[:space:]]/}"
        [[ -z "$pkg" ]] && continue
        [[ "$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null)" == "install ok installed" ]] || missing+=("$pkg")
    done < "$ROOT/scripts/packages.txt"
    ((${#missing[@]})) || return 0
    local sudo=()
    if [[ $(id -u) -ne 0 ]]; then
        if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
            sudo=(sudo -n)
        elif command -v sudo >/dev/null && [[ -t 0 ]]; then
            sudo=(sudo)                      # asks for the password on this terminal
        else
            echo "Missing Debian packages: ${missing[*]}" >&2
            echo "Cannot install them here (not root, no usable sudo). As root run:" >&2
            echo "    apt-get install --no-install-recommends ${missing[*]}" >&2
            echo "Going on with the build without them." >&2
            return 0
        fi
    fi
    echo "Installing the missing Debian packages: ${missing[*]}"
    if ! "${sudo[@]}" apt-get update -qq \
        || ! "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
        echo "Installing failed; the missing packages are: ${missing[*]}" >&2
        return 1
    fi
}

configure_and_build() {
    local launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    # ccache caches the objects built with the precompiled headers only with this sloppiness.
    export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
    # clang when installed: with precompiled headers it compiles a source in about half the processor time
    # of g++ (it reads only what a source uses of the header image). NORVANE_CXX chooses another compiler;
    # a configured build folder keeps the compiler it was made with unless NORVANE_CXX is given.
    local compiler=()
    if [[ -n "${NORVANE_CXX:-}" ]]; then
        compiler=(-DCMAKE_CXX_COMPILER="$NORVANE_CXX")
    elif [[ ! -f "$BUILD_DIR/CMakeCache.txt" ]] && command -v clang++ >/dev/null; then
        compiler=(-DCMAKE_CXX_COMPILER=clang++)
    fi
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" "${compiler[@]}" "${launcher[@]}" "$@" >/dev/null
    cmake --build "$BUILD_DIR" --parallel "$(nproc)"
}
