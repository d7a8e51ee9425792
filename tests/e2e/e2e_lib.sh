# Set-up shared by the end-to-end scripts and bench/kill_runs.sh. It defines functions only; each
# script calls them in the order its run needs. The scripts set limit (for watch_time_limit) and read
# the left, top that focus_window sets.
# shellcheck shell=bash disable=SC2034,SC2154

# The whole run has a hard limit; the watched copy cleans up on the TERM that timeout sends.
# Called with the script's own arguments.
watch_time_limit() {
    [ -n "${DT_E2E_WATCHED:-}" ] && return
    DT_E2E_WATCHED=1 exec timeout --kill-after=10 "$limit" "$0" "$@"
}

needs() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
    done
}

# The scratch folder, and a trap that stops whatever was started and removes the folder. Made only
# after any re-exec, which would skip the trap.
make_scratch() {
    work=$(mktemp -d)
    xvfb_pid=
    compositor_pid=
    app_pid=
    driver_pid=
    trap cleanup EXIT
    trap 'echo "FAIL: time limit of ${limit} s reached"; exit 1' TERM
}

cleanup() {
    [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null
    [ -n "$driver_pid" ] && kill -KILL "$driver_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill -TERM "$xvfb_pid" 2>/dev/null
    [ -n "$compositor_pid" ] && kill -TERM "$compositor_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}

fail() {
    echo "FAIL: $*"
    echo "--- program output"
    cat "$work/program.log" 2>/dev/null
    [ -s "$work/driver.log" ] && echo "--- driver output" && cat "$work/driver.log"
    exit 1
}

# Store files as the diary writes them: CR LF between lines; lists end with CR LF, memos do not.
crlf() { printf '%s\r\n' "$@"; }

# An X server of its own on the first free display, which it names itself; DISPLAY is set to it.
start_xvfb() {
    exec {fd}>"$work/display"
    Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec {fd}>&-
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(head -n1 "$work/display")"
}

# The first window of the program named Dovetide, focused: the diary itself or a box it shows first.
# Sets window, its geometry and the client area's corner left, top.
focus_window() {
    # A box just closed can still be listed for a moment and then be gone when the focus comes: look again.
    # On a loaded machine xdotool can fail to connect to the display at once: it is asked again until the
    # half minute the window has to appear is out.
    local deadline=$((SECONDS + 30))
    for _ in 1 2 3 4 5; do
        window=
        while [ -z "$window" ] && [ "$SECONDS" -lt "$deadline" ]; do
            window=$(timeout $((deadline - SECONDS)) xdotool search --sync --all --onlyvisible --pid "$app_pid" \
                --name '^Dovetide$' 2>/dev/null | head -n1)
            [ -n "$window" ] || sleep 0.2
        done
        [ -n "$window" ] || fail "no window named Dovetide appeared"
        # There is no window manager to give the focus: hand it over, so typed keys reach the window.
        xdotool windowfocus --sync "$window" 2>/dev/null && break
        window=
        sleep 0.2
    done
    [ -n "$window" ] || fail "could not focus the window"
    sleep 0.5
    find_client_area
}

# Sets the window's X, Y, WIDTH, HEIGHT and the corner left, top of the diary's client area.
find_client_area() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    # The diary draws its own frame and caption bar around the 680 x 580 client area: equal borders
    # left, right and below, the caption bar above.
    local border=$(((WIDTH - 680) / 2))
    left=$((X + border))
    top=$((Y + HEIGHT - 580 - border))
}

# Kills the display server or compositor whose process id the variable named server holds, and waits up
# to 10 s for the program to end without it; fails if it goes on, or leaves no journal. what names the
# server in the messages.
lose_display() {
    local server=$1 what=$2
    kill -KILL "${!server}"
    wait "${!server}" 2>/dev/null
    printf -v "$server" ''
    for _ in $(seq 100); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$app_pid" 2>/dev/null && fail "the diary went on without its $what"
    app_pid=
    [ -e .dovetide-journal ] || fail "the run that lost its $what left no journal"
}

# The text of the box on show: it is selectable, so a click into it, select all, copy.
box_text() {
    xdotool mousemove --sync $((X + 100)) $((Y + 20)) click 1 key ctrl+a ctrl+c
    sleep 0.3
    xclip -o -selection clipboard 2>/dev/null
}

# Fails unless the file named first ends with the bytes given second.
ends_with() {
    local text
    text=$(cat "$1"; printf x)
    text=${text%x}
    [ "${text: -${#2}}" = "$2" ] || fail "$1 does not end with '$2': $(od -c "$1" | tail -n 5)"
}

# Starts the diary again through the script's own start_program; it must open with a box whose text
# holds the first argument (the second, if given, goes before the message). The box is closed.
restart_with_box() {
    start_program
    focus_window
    local message
    message=$(box_text)
    [[ "$message" == *"$1"* ]] || fail "${2:+$2: }the box says: $message"
    xdotool key Return
    focus_window
}

# Waits up to 20 s for the program to end, and fails unless it ended with status 0.
wait_for_end() {
    for _ in $(seq 200); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$app_pid" 2>/dev/null && fail "the program did not end"
    wait "$app_pid"
    local status=$?
    app_pid=
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}
