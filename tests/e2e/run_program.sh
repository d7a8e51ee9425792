#!/usr/bin/env bash
# Runs the built diary in a private X server with a prepared store and checks what it wrote at its end.
#   run_program.sh PROGRAM escape    ends it with Escape typed through the X server
#   run_program.sh PROGRAM sigterm   asks the process to stop with SIGTERM
#   run_program.sh PROGRAM dayclick  clicks a day in the calendar's middle row, then Escape
#   run_program.sh PROGRAM accessible  picks a day, types, and leaves only through the accessibility bus
#   run_program.sh PROGRAM reminder    listens on that bus for today's reminder, then leaves
#   run_program.sh PROGRAM unusual   a store of NULs, lone CRs, long lines and such: Escape writes back
#                                    every byte, the line breaks made CR LF
#   run_program.sh PROGRAM second    a second copy in the same folder says so and ends, touching nothing
#   run_program.sh PROGRAM crashed   a run killed with SIGKILL leaves its lock; the next run takes it over
#   run_program.sh PROGRAM readonly  as an unprivileged user in a folder it may only read (needs root):
#                                    the lock is in the user's folder, one box says so at the first start only
#   run_program.sh PROGRAM wayland     runs under a headless Wayland compositor, no X server: it shows its
#                                      window, folds and unfolds it over the accessibility bus, SIGTERM
#   run_program.sh PROGRAM compositorlost  under that compositor, types into Personal over the accessibility
#                                      bus and at once kills the compositor; the next start, under X, has
#                                      the typing back
# Exits 77 (skipped) when a tool is missing. Xvfb and the program are always stopped.
set -uo pipefail

program=$1
scenario=$2
as=() # what the program is started through: nothing, or another user's rights
limit=${DT_E2E_LIMIT:-90}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e_lib.sh
. "$here/e2e_lib.sh"

watch_time_limit "$@"
if [ "$scenario" = wayland ]; then
    needs weston
elif [ "$scenario" = compositorlost ]; then
    needs weston Xvfb xdotool xclip
else
    needs Xvfb xdotool
fi
# A screen reader's view: a private session bus, on which the accessibility bus starts when asked.
driver=$here/drive_accessible.py
if [ "$scenario" = accessible ] || [ "$scenario" = reminder ] || [ "$scenario" = wayland ] ||
    [ "$scenario" = compositorlost ]; then
    needs dbus-run-session /usr/libexec/at-spi-bus-launcher
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi is not installed"; exit 77; }
    if [ -z "${DT_E2E_SESSION:-}" ]; then
        DT_E2E_SESSION=1 exec dbus-run-session -- "$0" "$@"
    fi
fi

make_scratch

prepare_store() {
    mkdir "$work/store" "$work/expected"
    cd "$work/store" || exit 1
    printf 'Shopping: bread, eggs\r\n\r\nRing Anna' >Jotter.txt
    crlf "Dear Diary," "" "Yours sincerely" >phrase.txt
    crlf 06.00 07.30 12.15 Midnight >times.txt
    printf 'persmemo\r\n1/3/2024\r\nFriday\r\nDentist at nine' >personal.txt
    printf 'busmemo\r\nQuarterly figures due' >business.txt
    # No reminder date, so no reminder is announced; line 6 carries no setting and must come back too.
    printf -- '-2147483643\r\n-2147483640\r\n\r\nCall the plumber\r\n12\r\nkept' >conf.txt
    cp ./*.txt "$work/expected/"
    # Old stamps, so a file the program rewrote is told from one it never touched.
    touch -d '2001-01-01 00:00' ./*.txt "$work/marker"
}

# Contents no editor of the diary would write, and what the diary must write back for them: the same
# bytes, only each line break made CR LF and a list's last line ended.
prepare_unusual_store() {
    mkdir "$work/store" "$work/expected"
    python3 - "$work" <<'PY' || fail "could not prepare the store"
import random, re, sys
work = sys.argv[1]
random.seed(20261221)
noise = bytes(random.randrange(256) for _ in range(70000))
files = {
    "Jotter.txt": b"a\0b\rc\r\rno final break",
    "phrase.txt": b"x\0y\rno\xa0break\xa0\r\n" + b"L" * 100000 + b"\n\n\0",
    "times.txt": b"06.00\r\n\x81\x8d\x8f\x90\x9d",
    "personal.txt": b"before\r\n" + bytes(4096) + b"after\r\n" + noise,
    "business.txt": "\ufeffbus\r\nmemo".encode("utf-16-le"),
    "conf.txt": b"255\r\n8388608\r\n" + b"D" * 40000 + b"\r\nLunch\0\xa0one\r12\r\nextra\r\n\r\nlast",
}
for name, data in files.items():
    open(f"{work}/store/{name}", "wb").write(data)
    lines = re.sub(b"\r\n|\r", b"\n", data)
    if name in ("phrase.txt", "times.txt") and lines and not lines.endswith(b"\n"):
        lines += b"\n"
    open(f"{work}/expected/{name}", "wb").write(lines.replace(b"\n", b"\r\n"))
PY
    cd "$work/store" || exit 1
    touch -d '2001-01-01 00:00' ./*.txt "$work/marker"
}

start_display() {
    if [ "$scenario" = wayland ] || [ "$scenario" = compositorlost ]; then
        start_compositor
        # The accessibility bus puts its socket in the runtime folder, named after the X display: with no
        # display, every run would share one name.
        dbus-update-activation-environment XDG_RUNTIME_DIR
        return
    fi
    start_xvfb
    # The accessibility bus and its registry start later, on demand; they synthesize keys on this display.
    [ -n "${DT_E2E_SESSION:-}" ] && dbus-update-activation-environment DISPLAY
}

# A compositor that draws into memory, on a socket of its own; nothing of X is left in the environment.
start_compositor() {
    unset DISPLAY
    export XDG_RUNTIME_DIR=$work/runtime WAYLAND_DISPLAY=dovetide-test
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 >"$work/weston.log" 2>&1 &
    compositor_pid=$!
    for _ in $(seq 100); do
        [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && return
        sleep 0.1
    done
    fail "weston did not start: $(tail -n 5 "$work/weston.log")"
}

# The protocol log shows the window being mapped: a top-level titled Dovetide, its first configure
# acknowledged, and then a picture attached to its surface and committed.
check_window_shown() {
    local log=$work/program.log title ack attach
    for _ in $(seq 100); do
        title=$(grep -n -m1 'xdg_toplevel@[0-9]*\.set_title("Dovetide")' "$log" | cut -d: -f1)
        ack=$(grep -n -m1 -- '-> xdg_surface@[0-9]*\.ack_configure' "$log" | cut -d: -f1)
        attach=$(awk -v after="${ack:-0}" 'NR > after && /-> wl_surface@[0-9]+\.attach\(wl_buffer@/ { print NR; exit }' "$log")
        [ -n "$title" ] && [ -n "$ack" ] && [ -n "$attach" ] && [ "$title" -lt "$ack" ] &&
            grep -q -- '-> wl_surface@[0-9]*\.commit()' <(tail -n +"$attach" "$log") && return
        kill -0 "$app_pid" 2>/dev/null || fail "the program ended before showing its window"
        sleep 0.1
    done
    fail "the window was never shown"
}

# Each picture the window hands the compositor is a buffer of its size: folded to its caption bar it
# is far lower, and unfolded the full height again.
check_folded_and_back() {
    local heights
    heights=$(sed -n 's/.*-> wl_shm_pool@[0-9]*\.create_buffer(new id wl_buffer@[0-9]*, [0-9]*, [0-9]*, \([0-9]*\),.*/\1/p' \
        "$work/program.log" | uniq | tr '\n' ' ')
    read -r -a heights <<<"$heights"
    local full=${heights[0]:-0} lowest=${heights[0]:-0} last=${heights[-1]:-0}
    for h in "${heights[@]}"; do [ "$h" -lt "$lowest" ] && lowest=$h; done
    [ "$lowest" -gt 0 ] && [ "$lowest" -lt $((full / 4)) ] || fail "the window never folded: heights ${heights[*]}"
    [ "$last" -eq "$full" ] || fail "the window did not unfold: heights ${heights[*]}"
    echo "window heights ${heights[*]}"
}

# The driver listens before the program starts, so it hears what the program says while starting.
start_for_reader() {
    /usr/bin/python3 "$driver" "$@" >"$work/driver.log" 2>&1 &
    driver_pid=$!
    for _ in $(seq 100); do
        grep -q '^listening' "$work/driver.log" && break
        sleep 0.1
    done
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LC_ALL=C.UTF-8 ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=xcb "$program" \
        >"$work/program.log" 2>&1 &
    app_pid=$!
    focus_window
    wait "$driver_pid" || fail "the driver failed"
    driver_pid=
    cat "$work/driver.log"
}

# Starts the program (through the command in $as, if any) and waits for a window of its own.
start_program() {
    QT_QPA_PLATFORM=xcb "${as[@]}" "$program" >"$work/program.log" 2>&1 &
    app_pid=$!
    focus_window
}

check_untouched() {
    local name
    for name in Jotter.txt phrase.txt times.txt personal.txt business.txt conf.txt; do
        [ "$work/store/$name" -nt "$work/marker" ] && fail "$name was written"
        cmp -s "$work/store/$name" "$work/expected/$name" || fail "$name changed"
    done
}

# The main window, not a message box: the box is far narrower than the diary's 680 pixels.
check_main_window() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "$WIDTH" -ge 680 ] || fail "a box came up instead of the diary: $(cat "$work/program.log")"
}

check_written() {
    local name
    for name in Jotter.txt phrase.txt times.txt personal.txt business.txt conf.txt; do
        [ "$work/store/$name" -nt "$work/marker" ] || fail "$name was not written"
        cmp -s "$work/store/$name" "$work/expected/$name" ||
            fail "$name changed: $(od -c "$work/store/$name" | head -n 20)"
    done
}

# Clicks the middle of the calendar's day grid, which always holds a day of the month on show.
click_a_day() {
    find_client_area
    # The calendar fills the client area below the 42-pixel top strip: 678 x 496 at 1,42.
    xdotool mousemove --sync $((left + 1 + 339)) $((top + 42 + 300)) click 1
    # Taken once the date it appends reaches the journal, which the first change opens: a busy machine
    # may take longer than any fixed wait, and a stop asked for before it would find nothing appended.
    for _ in $(seq 100); do
        [ -e "$work/store/.dovetide-journal" ] && return
        sleep 0.1
    done
    fail "the day click was never taken"
}

# personal.txt must be the stored text plus two lines: a d/m/yyyy stamp of this month and its day name.
check_day_appended() {
    local expected text stamp day
    expected=$(cat "$work/expected/personal.txt")
    text=$(cat "$work/store/personal.txt")
    [ "${text:0:${#expected}}" = "$expected" ] || fail "the stored Personal text was not kept"
    [ "${text:${#expected}:2}" = $'\r\n' ] || fail "no new line was started after the stored text"
    IFS=$'\n' read -r -d '' stamp day <<<"${text:${#expected}+2}"
    stamp=${stamp%$'\r'}
    day=${day%$'\n'}
    [[ "$stamp" =~ ^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})$ ]] || fail "'$stamp' is not a date stamp"
    local d=${BASH_REMATCH[1]} m=${BASH_REMATCH[2]} y=${BASH_REMATCH[3]}
    [ "$m/$y" = "$(date +%-m/%Y)" ] || fail "the stamp $stamp is not in this month"
    [ "$day" = "$(LC_ALL=C date -d "$y-$m-$d" +%A)" ] || fail "'$day' is not the day name of $stamp"
    [ "$work/store/personal.txt" -nt "$work/marker" ] || fail "personal.txt was not written"
    for name in Jotter.txt phrase.txt times.txt business.txt conf.txt; do
        [ "$work/store/$name" -nt "$work/marker" ] && fail "$name was written"
        cmp -s "$work/store/$name" "$work/expected/$name" || fail "$name changed"
    done
}

if [ "$scenario" = unusual ]; then prepare_unusual_store; else prepare_store; fi
if [ "$scenario" = readonly ]; then
    [ "$(id -u)" -eq 0 ] || { echo "SKIP: needs root to run the diary as another user"; exit 77; }
    chmod 755 "$work"
    chmod 555 "$work/store"
    chmod 644 "$work"/store/*.txt
    # The user's own data folder, where the diary keeps what the store folder does not take.
    mkdir "$work/data"
    chown nobody:nogroup "$work/data"
    as=(env "XDG_DATA_HOME=$work/data" setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
start_display
case $scenario in
accessible | reminder) ;;
wayland | compositorlost)
    if [ "$scenario" = wayland ]; then
        /usr/bin/python3 "$driver" fold 1 >"$work/driver.log" 2>&1 &
    else
        /usr/bin/python3 "$driver" type "typed as the compositor went" >"$work/driver.log" 2>&1 &
    fi
    driver_pid=$!
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 WAYLAND_DEBUG=client QT_QPA_PLATFORM=wayland ASAN_OPTIONS=detect_leaks=0 \
        "$program" >"$work/program.log" 2>&1 &
    app_pid=$!
    ;;
*) start_program ;;
esac
case $scenario in
escape)
    xdotool key Escape
    wait_for_end
    check_untouched
    [ -e .dovetide.lock ] && fail "the lock outlived the run"
    ;;
sigterm)
    click_a_day
    kill -TERM "$app_pid"
    wait_for_end
    check_day_appended
    ;;
dayclick)
    click_a_day
    xdotool key Escape
    wait_for_end
    check_day_appended
    ;;
accessible)
    start_for_reader day "Typed by ear"
    wait_for_end
    stamp=$(sed -n 's/^stamp //p' "$work/driver.log")
    expected="$(cat "$work/expected/personal.txt")"$'\r\n'"${stamp% *}"$'\r\n'"${stamp#* }"$'\r\n'"Typed by ear"
    [ "$(cat "$work/store/personal.txt")" = "$expected" ] ||
        fail "personal.txt reads $(od -c "$work/store/personal.txt" | tail -n 8)"
    ;;
reminder)
    # The C locale's region writes today's short date as d/MM/yyyy.
    printf -- '-2147483643\r\n-2147483640\r\n%s\r\nCall the plumber\r\n12\r\nkept' "$(date +%-d/%m/%Y)" \
        >"$work/store/conf.txt"
    start_for_reader reminder "Call the plumber"
    wait_for_end
    ;;
unusual)
    check_main_window
    xdotool key Escape
    wait_for_end
    check_written
    ;;
second)
    first_pid=$app_pid
    first_window=$window
    start_program
    check_untouched
    [ -e .dovetide.lock ] || fail "the first copy holds no lock"
    xdotool windowfocus --sync "$window" key Return
    for _ in $(seq 100); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    wait "$app_pid"
    [ $? -eq 1 ] || fail "the second copy did not end with status 1"
    check_untouched
    app_pid=$first_pid
    xdotool windowfocus --sync "$first_window" key Escape
    wait_for_end
    check_untouched
    [ -e .dovetide.lock ] && fail "the lock outlived the run"
    ;;
crashed)
    kill -KILL "$app_pid"
    wait "$app_pid" 2>/dev/null
    [ -e .dovetide.lock ] || fail "the killed run left no lock"
    start_program
    check_main_window
    xdotool key Escape
    wait_for_end
    check_untouched
    [ -e .dovetide.lock ] && fail "the lock outlived the run"
    ;;
readonly)
    # One box, at the first start only, says where the typing is kept.
    [ "$WIDTH" -lt 680 ] || fail "the diary opened without a word about the folder"
    xdotool key Return
    focus_window
    check_main_window
    [ -e .dovetide.lock ] && fail "a lock was made in a folder the user may only read"
    compgen -G "$work/data/dovetide/stores/*/.dovetide.lock" >/dev/null || fail "the diary runs without a lock"
    kill -KILL "$app_pid"
    wait "$app_pid" 2>/dev/null
    start_program
    check_main_window
    ;;
wayland)
    check_window_shown
    wait "$driver_pid" || fail "the driver failed"
    driver_pid=
    check_folded_and_back
    kill -TERM "$app_pid"
    wait_for_end
    check_untouched
    ;;
compositorlost)
    wait "$driver_pid" || fail "the driver failed"
    driver_pid=
    # Before the journal's own write, a second after the typing.
    lose_display compositor_pid compositor
    start_xvfb
    restart_with_box "What was typed is back in the Personal memo."
    xdotool key Escape
    wait_for_end
    ends_with personal.txt $'\r\ntyped as the compositor went'
    ;;
*)
    echo "unknown scenario $scenario"
    exit 2
    ;;
esac
echo "PASS: $scenario"
