#!/usr/bin/env bash
# On a real X display (Xvfb, xcb platform): a long entry shows the tooltip at the pointer while typing goes on
# into the edit box, and F1 opens the About box, which Esc closes. Screenshots go into the output folder.
#   smoke_tooltip_about.sh EDITOR OUTPUT_DIR
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick are missing.
set -uo pipefail

editor=$1
out=$2
for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
mkdir -p "$out"
work=$(mktemp -d)
xvfb_pid=
editor_pid=
cleanup() {
    [ -n "$editor_pid" ] && kill "$editor_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    import -window root "$out/smoke-failure.png" 2>/dev/null
    exit 1
}

# Xvfb picks a free display and names it on the descriptor given.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 3>"$work/display" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"

# A table whose first entry is far wider than the window.
long="This entry of the string table is much too long for the one-line edit box of the main window,"
long+=" so the program shows it whole in a tooltip near the mouse pointer, wrapped at its width limit"
printf '%s\r\nshort\r\n' "$long" >"$work/long.txt"

xdotool mousemove 20 20
"$editor" "$work/long.txt" >"$work/editor.log" 2>&1 &
editor_pid=$!
main=$(timeout 10 xdotool search --sync --onlyvisible --name ' - Quorvel$' | head -n1)
[ -n "$main" ] || fail "the main window did not appear: $(cat "$work/editor.log")"

# The edit box lies above the status line at the bottom of the window.
eval "$(xdotool getwindowgeometry --shell "$main")"
te_x=$((X + 60))
te_y=$((Y + HEIGHT - 27))
xdotool windowfocus --sync "$main"
xdotool mousemove "$te_x" "$te_y" click 1
sleep 0.3
xdotool key End
xdotool type --delay 20 " typed"
sleep 0.3

# The tooltip: a visible window of the program other than the main window, just below and left of the pointer.
tooltip=
for window in $(xdotool search --onlyvisible --class quorvel); do
    [ "$window" = "$main" ] && continue
    eval "$(xdotool getwindowgeometry --shell "$window")"
    if [ "$X" -eq $((te_x - 2)) ] && [ "$Y" -eq $((te_y + 18)) ]; then
        tooltip=$window
    fi
done
import -window root "$out/smoke-tooltip.png"
[ -n "$tooltip" ] || fail "no tooltip at $((te_x - 2)),$((te_y + 18))"
focus=$(xdotool getwindowfocus)
[ "$focus" = "$main" ] || fail "the focus went to window $focus instead of the main window $main"

# The typed text went into the edit box: commit it and save, then find it in the file.
xdotool key Return
xdotool key ctrl+s
sleep 0.5
grep -q "wrapped at its width limit typed" "$work/long.txt" || fail "the typed text did not reach the edit box"

# F1 opens the About box, Esc closes it.
xdotool key F1
about=$(timeout 5 xdotool search --sync --onlyvisible --name '^About: Quorvel$' | head -n1)
[ -n "$about" ] || fail "F1 showed no About box"
sleep 0.3
import -window root "$out/smoke-about.png"
xdotool windowfocus --sync "$about"
xdotool key Escape
for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^About: Quorvel$' >/dev/null || break
    sleep 0.1
done
xdotool search --onlyvisible --name '^About: Quorvel$' >/dev/null && fail "Esc did not close the About box"
kill -0 "$editor_pid" 2>/dev/null || fail "the editor ended"
echo "PASS: tooltip at the pointer without the focus, About box opened with F1 and closed with Esc"
