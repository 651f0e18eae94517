# Shared by scripts/run and scripts/test: installs what the build needs on Debian, then configures and builds.
# Sourced, not run.

quorvel_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Debian packages the build and the tests need.
# libgettextpo-dev and libcsv-dev read and write PO and CSV; gettext gives the tests msgfmt to check our PO
# files; libacl1-dev keeps a file's ACL across a save; libxxhash-dev hashes a file's bytes to tell another
# program's change; nettle-dev and libgmp-dev open the games' MIX archives (Blowfish, RSA, SHA-1);
# libjansson-dev reads strict JSON; libhunspell-dev gives hunspell.h, the types of the spelling library's
# functions, which the programs open at run time rather than link (it brings the library the spelling tests
# open); qt6-l10n-tools (lupdate, lrelease) and qt6-tools-dev (their CMake package, Qt6LinguistTools) keep
# and compile the windows' catalogues, and qt6-translations-l10n holds Qt's own catalogues, which the editor
# loads with them and the tests read its dialogs in.
quorvel_packages=(g++ cmake ninja-build pkg-config qt6-base-dev libgettextpo-dev libcsv-dev gettext libacl1-dev libxxhash-dev
    nettle-dev libgmp-dev libjansson-dev libhunspell-dev qt6-l10n-tools qt6-tools-dev qt6-translations-l10n)

# What the tests need beyond the build, for scripts/test and CI alike, so that no suite is skipped for a
# missing tool: a real X display with xdotool and ImageMagick's import to drive and photograph the editor,
# xlogo for another window; DejaVu, Debian's default fonts, which the tests measure text with (named, since
# the metric-compatible Liberation fonts would otherwise stand in for them as Qt's font), and Liberation;
# openbox, the session and accessibility buses and pyatspi for the suites under a window manager; the
# benchmarks' library; the validators of the desktop entry, the metainfo, the MIME package and the manual
# pages.
quorvel_test_packages=(xvfb xauth xdotool x11-apps imagemagick fonts-dejavu-core fonts-liberation2
    openbox dbus-daemon at-spi2-core python3-pyatspi
    libbenchmark-dev
    desktop-file-utils appstream shared-mime-info libxml2-utils groff-base mandoc)

quorvel_missing_packages() {
    local package
    for package in "$@"; do
        if [ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" != installed ]; then
            printf '%s\n' "$package"
        fi
    done
}

# Installs the named packages that are missing, with sudo when not root.
quorvel_install() {
    local missing
    mapfile -t missing < <(quorvel_missing_packages "$@")
    [ "${#missing[@]}" -eq 0 ] && return 0
    if ! command -v apt-get >/dev/null 2>&1; then
        echo "Missing packages: ${missing[*]}; install them with your system's package manager." >&2
        return 1
    fi
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null 2>&1 || { echo "Missing packages: ${missing[*]}; install them as root." >&2; return 1; }
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq || return 1
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" || return 1
}

# How many jobs builds and test runs take: CMake's and CTest's own variables when set, so that a shared
# machine can be spared, else every core.
quorvel_build_jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
quorvel_test_jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}

# Configures the given folder with extra cmake arguments.
quorvel_configure() {
    local build_dir=$1
    shift
    cmake -S "$quorvel_root" -B "$build_dir" -G Ninja "$@" >/dev/null || return 1
}

# Configures and builds everything into the given folder with extra cmake arguments.
quorvel_build() {
    local build_dir=$1
    quorvel_configure "$@" || return 1
    cmake --build "$build_dir" --parallel "$quorvel_build_jobs" || return 1
}
