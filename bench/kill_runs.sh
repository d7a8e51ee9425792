#!/usr/bin/env bash
# Kills the diary at random moments while it is being typed into, and counts what the next start brings
# back. Each run: a fresh store, the memo view opened, letters typed one key at a time (about 15 a
# second, the moment of each sent key noted), SIGKILL at a random moment 0.3 to 6 s into the typing;
# then the diary is started again, its box dismissed, ended with Escape, and personal.txt read.
#   bench/kill_runs.sh PROGRAM [RUNS=100] [PARALLEL=5]
# Prints one line per run (keys sent, keys back, how long before the kill the first lost key was sent)
# and a summary. Keys back must always be the first keys sent, in order; anything else is reported as
# damage.
set -uo pipefail

program=$(realpath "$1")
runs=${2:-100}
parallel=${3:-5}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# shellcheck source=../tests/e2e/e2e_lib.sh
. "$(cd "$(dirname "$0")" && pwd)/../tests/e2e/e2e_lib.sh"

# Each run is a shell of its own: its scratch folder, X server and diary go when it ends. A run that
# fails to start prints no line.
one_run() {
    local n=$1
    make_scratch
    start_xvfb
    mkdir "$work/store"
    cd "$work/store" || return
    printf '' >Jotter.txt
    printf '' >phrase.txt
    printf '06.00\r\n' >times.txt
    printf 'persmemo' >personal.txt
    printf 'busmemo' >business.txt
    printf -- '-2147483643\r\n-2147483640\r\n\r\n\r\n10' >conf.txt

    QT_QPA_PLATFORM=xcb "$program" >/dev/null 2>&1 &
    app_pid=$!
    focus_window
    xdotool mousemove --sync $((left + 530)) $((top + 560)) click 1 # Viewer
    sleep 0.3
    xdotool key ctrl+End

    local letters=abcdefghijklmnopqrstuvwxyz
    local kill_after
    kill_after=$(awk -v s="$RANDOM" 'BEGIN { srand(s); printf "%.2f", 0.3 + rand() * 5.7 }')
    (sleep "$kill_after"; kill -KILL "$app_pid") &
    local killer=$!
    local sent=0
    : >"$work/times"
    while kill -0 "$app_pid" 2>/dev/null; do
        xdotool key "${letters:$((sent % 26)):1}" 2>/dev/null || break
        kill -0 "$app_pid" 2>/dev/null || break
        date +%s.%N >>"$work/times"
        sent=$((sent + 1))
        sleep 0.05
    done
    wait "$killer"
    local killed_at
    killed_at=$(date +%s.%N)
    wait "$app_pid" 2>/dev/null

    QT_QPA_PLATFORM=xcb "$program" >/dev/null 2>&1 &
    app_pid=$!
    focus_window
    if [ "$WIDTH" -lt 680 ]; then # the box that says what is back
        xdotool key Return
        sleep 0.3
        focus_window
    fi
    xdotool key Escape
    for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$app_pid" 2>/dev/null
    local text back expected
    text=$(cat personal.txt)
    back=${text#persmemo}
    expected=""
    for ((i = 0; i < sent; i++)); do expected+=${letters:$((i % 26)):1}; done
    local damage=0 lost_window=0
    [ "${expected:0:${#back}}" = "$back" ] || damage=1
    if [ "${#back}" -lt "$sent" ]; then
        lost_window=$(awk -v k="$killed_at" -v t="$(sed -n "$((${#back} + 1))p" "$work/times")" \
            'BEGIN { printf "%.2f", k - t }')
    fi
    echo "run $n: kill at ${kill_after}s, sent $sent, back ${#back}, first lost key sent ${lost_window}s before the kill, damage $damage"
}

export -f one_run make_scratch cleanup fail start_xvfb focus_window find_client_area
export program
seq "$runs" | xargs -P "$parallel" -I{} bash -c 'one_run {} 2>/dev/null' | tee "$out/runs"
awk '
    { runs++; sent += $7; back += $9; lost = $7 - $9; if (lost > maxlost) maxlost = lost;
      w = $14 + 0; if (w > maxw) maxw = w; damage += $NF; if (lost > 0) lossy++ }
    END { printf "%d runs: %d keys sent, %d back, %d missing (%d runs lost any, at most %d keys in one run); " \
                 "the first lost key was sent at most %.2f s before the kill; %d runs with damage\n",
                 runs, sent, back, sent - back, lossy, maxlost, maxw, damage }' "$out/runs"
