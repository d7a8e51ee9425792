#!/usr/bin/env bash
# Takes screenshots of the diary for a look at its layout: the calendar view and every page of the memo
# view, as PNG files in OUT (default ./screenshots). Runs the program in a private Xvfb with an empty
# store in a temporary folder, so no real diary is touched. Needs Xvfb, xdotool and ImageMagick's import.
#   scripts/screenshots.sh [PROGRAM] [OUT]
set -euo pipefail

program=$(realpath "${1:-build/dovetide}")
out=$(realpath -m "${2:-screenshots}")
mkdir -p "$out"
work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

exec {fd}>"$work/display"
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
exec {fd}>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"

cd "$work"
: >Jotter.txt
: >phrase.txt
printf '06.00\r\n06.15\r\nMidnight\r\n' >times.txt
printf 'persmemo\r\n' >personal.txt
printf 'busmemo\r\n' >business.txt
printf -- '-2147483643\r\n-2147483640\r\n\r\nReminder Message\r\n10' >conf.txt
ASAN_OPTIONS=detect_leaks=0 "$program" >"$work/program.log" 2>&1 &
app_pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Dovetide$' | head -n1)
xdotool windowfocus --sync "$window"
sleep 1

eval "$(xdotool getwindowgeometry --shell "$window")"
border=$(((WIDTH - 680) / 2))
left=$((X + border))
top=$((Y + HEIGHT - 580 - border))
shoot() { import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$out/$1.png"; }
click() { xdotool mousemove --sync $((left + $1)) $((top + $2)) click 1; sleep 0.7; }

shoot calendar
click 530 560 # Viewer
# Tab centres along the notebook's row of tabs, left to right.
pages=(personal business configure conversions jotter help)
tabs=(54 161 273 399 508 580)
for i in "${!pages[@]}"; do
    click "${tabs[$i]}" 59
    shoot "memo-${pages[$i]}"
done
echo "Screenshots in $out"
