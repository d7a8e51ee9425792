#!/usr/bin/env bash
# A run of the built diary killed with SIGKILL, and the next run that takes up its journal, in a private
# X server driven with xdotool.
#   run_recovery.sh PROGRAM killed   types into Personal, Business and the Jotter, adds a phrase, steps the
#                                    text size up twice, waits 3 s and kills the diary; the next start shows
#                                    one box that says what is back, and after Escape the store holds it all
#   run_recovery.sh PROGRAM readonlykilled  as an unprivileged user in a folder it may only read, with files it may not
#                                    write (needs root): typing, a kill, a start that takes it back, an end that
#                                    cannot write the store, a start that takes it back again once the files may
#                                    be written, and an end that writes it
#   run_recovery.sh PROGRAM exitwrite  types into a 20 MB Personal memo, presses Escape at once and kills the
#                                    diary while its end writes the long phrase list, the first file it
#                                    writes; the next run has all of it back
#   run_recovery.sh PROGRAM displaylost  types into Personal and at once kills the display server, before the
#                                    journal's own write; the diary ends without its shut-down, and the next
#                                    start, on a new display, has the typing back
# Exits 77 (skipped) when Xvfb, xdotool or xclip is missing. Xvfb and the program are always stopped.
set -uo pipefail

program=$1
scenario=$2
as=() # what the program is started through: nothing, or another user's rights
limit=${DT_E2E_LIMIT:-120}
# shellcheck source=e2e_lib.sh
. "$(cd "$(dirname "$0")" && pwd)/e2e_lib.sh"

watch_time_limit "$@"
needs Xvfb xdotool xclip
make_scratch

prepare_store() {
    mkdir "$work/store"
    cd "$work/store" || exit 1
    printf 'Shopping: bread, eggs' >Jotter.txt
    crlf "Dear Diary," "Yours sincerely" >phrase.txt
    crlf 06.00 07.30 Midnight >times.txt
    printf 'persmemo\r\nDentist at nine' >personal.txt
    printf 'busmemo\r\nQuarterly figures due' >business.txt
    # No reminder date, so no reminder is announced.
    printf -- '-2147483643\r\n-2147483640\r\n\r\nCall the plumber\r\n12' >conf.txt
}

start_program() {
    ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=xcb "${as[@]}" "$program" >>"$work/program.log" 2>&1 &
    app_pid=$!
}

# Kills the diary (the argument says when, for the message), checks it left its journal, and starts it
# again, which must open with a box saying what it took back.
kill_and_restart() {
    kill -KILL "$app_pid"
    wait "$app_pid" 2>/dev/null
    [ -e .dovetide-journal ] || fail "the run killed $1 left no journal"
    start_program
    focus_window
    [ "$WIDTH" -lt 680 ] || fail "the diary opened without a word about what it took back"
}

# A click at a point of the client area, as the layout places the controls.
click() {
    xdotool mousemove --sync $((left + $1)) $((top + $2)) click 1
    sleep 0.4
}

# Tab centres along the notebook's row of tabs.
tab() {
    case $1 in
    Personal) click 48 59 ;;
    Business) click 143 59 ;;
    Configure) click 242 59 ;;
    Jotter) click 454 59 ;;
    esac
}

# A new last line typed into the memo of a page: click into it, go to the end, Enter, the text.
type_line() {
    tab "$1"
    click 340 300
    xdotool key ctrl+End Return
    xdotool type --delay 20 "$2"
}

prepare_store
start_xvfb
case $scenario in
killed)
    start_program
    focus_window
    click 530 560 # Viewer
    type_line Personal "typed in Personal"
    type_line Business "typed in Business"
    type_line Jotter "typed in the Jotter"
    click 109 22 # the phrase entry, which empties itself of its placeholder
    xdotool type --delay 20 "A new phrase"
    click 277 22 # Add
    tab Configure
    click 170 141 # the text size's small step up, twice
    click 170 141
    sleep 3
    kill_and_restart "after typing"
    message=$(box_text)
    expected="What was typed is back in the Jotter, the phrase list, the Personal memo, the Business memo and the settings."
    [[ "$message" == *"$expected"* ]] || fail "the box says: $message"
    xdotool key Return
    focus_window
    [ "$WIDTH" -ge 680 ] || fail "a second box came up: $(xclip -o -selection clipboard 2>/dev/null)"
    xdotool key Escape
    wait_for_end
    ends_with personal.txt $'Dentist at nine\r\ntyped in Personal'
    ends_with business.txt $'Quarterly figures due\r\ntyped in Business'
    ends_with Jotter.txt $'Shopping: bread, eggs\r\ntyped in the Jotter'
    ends_with phrase.txt $'Yours sincerely\r\nA new phrase\r\n'
    [ "$(sed -n 5p conf.txt)" = 14 ] || fail "the text size was not kept: $(od -c conf.txt)"
    [ -e .dovetide-journal ] && fail "the journal outlived a normal end"
    ;;
readonlykilled)
    [ "$(id -u)" -eq 0 ] || { echo "SKIP: needs root to run the diary as another user"; exit 77; }
    chmod 755 "$work"
    chmod 555 "$work/store"
    # The user's own data folder, where the diary keeps what the store folder does not take.
    mkdir "$work/data"
    chown nobody:nogroup "$work/data"
    as=(env "XDG_DATA_HOME=$work/data" setpriv --reuid=nobody --regid=nogroup --clear-groups)
    journal() { compgen -G "$work/data/dovetide/stores/*/.dovetide-journal" >/dev/null; }
    start_program
    focus_window
    xdotool key Return # the first start's word on where the typing is kept
    focus_window
    click 530 560 # Viewer
    type_line Personal "typed where nothing can be added"
    sleep 3
    kill -KILL "$app_pid"
    wait "$app_pid" 2>/dev/null
    journal || fail "the run killed left no journal in the user's folder"
    for pass in "files read-only" "files writable"; do
        restart_with_box "What was typed is back in the Personal memo." "$pass"
        xdotool key Escape
        # Each file that cannot be written has its box.
        for _ in $(seq 10); do
            sleep 0.5
            kill -0 "$app_pid" 2>/dev/null || break
            xdotool key Return
        done
        if [ "$pass" = "files read-only" ]; then
            wait_for_end
            journal || fail "the journal went although nothing was written"
            grep -q 'typed where nothing can be added' "$work"/data/dovetide/stores/*/"personal (not saved "*").txt" ||
                fail "no copy of the text that could not be written"
            ends_with personal.txt 'Dentist at nine'
            chown nobody:nogroup ./*.txt # the user mends the files' rights
        fi
    done
    wait_for_end
    ends_with personal.txt $'Dentist at nine\r\ntyped where nothing can be added'
    journal && fail "the journal outlived a normal end"
    ;;
exitwrite)
    # Long files. The phrase list's lines end in LF alone, so the end rewrites it with CR LF, first of
    # all, and the kill finds the store being written.
    yes 'A phrase used every day, among many others' | head -n 100000 >phrase.txt
    yes 'An old line of a long diary, kept for years' | head -n 450000 | sed 's/$/\r/' >personal.txt
    start_program
    focus_window
    click 530 560 # Viewer
    type_line Personal "typed just before the end"
    # Escape within the second after typing, before the journal's own write; the kill comes while the
    # end of the run writes the store, which a temporary file of the diary's own shows.
    xdotool key Escape
    while kill -0 "$app_pid" 2>/dev/null; do
        compgen -G '.dovetide-tmp-*' >/dev/null && break
    done
    kill_and_restart "while writing the store"
    xdotool key Return
    focus_window
    xdotool key Escape
    for _ in $(seq 300); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    wait "$app_pid" || fail "the program did not end well"
    app_pid=
    ends_with personal.txt $'kept for years\r\n\r\ntyped just before the end'
    ;;
displaylost)
    start_program
    focus_window
    click 530 560 # Viewer
    type_line Personal "typed as the display went"
    lose_display xvfb_pid display
    start_xvfb
    restart_with_box "What was typed is back in the Personal memo."
    xdotool key Escape
    wait_for_end
    ends_with personal.txt $'Dentist at nine\r\ntyped as the display went'
    ;;
*)
    echo "unknown scenario $scenario"
    exit 2
    ;;
esac
echo "PASS: $scenario"
