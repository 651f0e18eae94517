#!/bin/sh
# Runs a desktop file's own validator over it; exits 77 (CTest's skip) when the validator is not installed.
#   validate.sh desktop  DESKTOP_ENTRY
#   validate.sh metainfo METAINFO_XML [VERSION DATE]   (with both: the newest release is that one)
#   validate.sh mime     MIME_XML DESKTOP_ENTRY
#   validate.sh man      MANUAL_PAGE [PROGRAM]   (with PROGRAM: every command its --help lists is described)
set -eu
kind=$1
file=$2

need() {
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIP: $tool is not installed (package $package)"
            exit 77
        fi
    done
}

case "$kind" in
desktop)
    package=desktop-file-utils need desktop-file-validate
    # It prints its errors and hints but exits 0 on hints; any output is a fault worth fixing.
    output=$(desktop-file-validate "$file" 2>&1) || { echo "$output"; exit 1; }
    [ -z "$output" ] || { echo "$output"; exit 1; }
    ;;
metainfo)
    package=appstream need appstreamcli
    appstreamcli validate --no-net --explain "$file"
    if [ $# -ge 4 ]; then
        # The newest release listed, the first, is the project's version on its release date.
        newest=$(grep -o -m 1 '<release [^>]*>' "$file")
        case "$newest" in
        *"version=\"$3\""*"date=\"$4\""*) ;;
        *) echo "the newest release in $file is $newest, not version $3 of $4"; exit 1 ;;
        esac
    fi
    ;;
mime)
    desktop_entry=$3
    package=libxml2-utils need xmllint
    package=shared-mime-info need update-mime-database
    xmllint --noout "$file"
    # Build a MIME database from the package alone, as the system's trigger does, and look the globs up.
    database=$(mktemp -d)
    trap 'rm -rf "$database"' EXIT
    mkdir "$database/packages"
    cp "$file" "$database/packages/quorvel.xml"
    # It notes on stderr that the folder is outside XDG_DATA_DIRS; show its output only when it fails.
    output=$(update-mime-database "$database" 2>&1) || { echo "$output"; exit 1; }
    for pair in ingame-strings:eng ingame-strings:fre ingame-strings:ger ingame-strings:us \
        advanced-ingame-strings:ais; do
        type=application/x-quorvel-${pair%%:*}
        grep -qx "50:$type:\*\.${pair#*:}" "$database/globs2" \
            || { echo "*.${pair#*:} is not $type in the database:"; cat "$database/globs2"; exit 1; }
    done
    # Every type the desktop entry opens is one the package defines.
    for type in $(sed -n 's/^MimeType=//p' "$desktop_entry" | tr ';' ' '); do
        [ -f "$database/${type}.xml" ] || { echo "the desktop entry names $type, which the MIME package does not define"; exit 1; }
    done
    ;;
man)
    package=groff-base need groff
    # Warnings of every kind, as text; any output is a fault in the page.
    output=$(LC_ALL=C.UTF-8 groff -man -ww -z -Tutf8 "$file" 2>&1) || { echo "$output"; exit 1; }
    [ -z "$output" ] || { echo "$output"; exit 1; }
    # mandoc's lint at warning level sees what groff lets pass, a missing date among them; its style notes
    # (lines longer than 80 bytes) are left out.
    package=mandoc need mandoc
    output=$(mandoc -Tlint -W warning "$file" 2>&1) || { echo "$output"; exit 1; }
    [ -z "$output" ] || { echo "$output"; exit 1; }
    if [ $# -ge 3 ]; then
        commands=$("$3" --help | sed -n '/^Commands:/,/^$/ s/^  \([a-z][a-z]*\)\( .*\)\{0,1\}$/\1/p')
        [ -n "$commands" ] || { echo "$3 --help lists no commands"; exit 1; }
        for command in $commands; do
            grep -Eq "^\.BR? $command( |$)" "$file" || { echo "$file does not describe the command $command"; exit 1; }
        done
    fi
    ;;
*)
    echo "usage: validate.sh desktop|metainfo|mime|man FILE [DESKTOP_ENTRY|PROGRAM]" >&2
    exit 2
    ;;
esac
echo "valid: $file"
