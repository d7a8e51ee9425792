#!/usr/bin/env bash
# Builds the Debian package of a build tree, unpacks it into a scratch root as dpkg would install it,
# and starts the program from there: it must show its window, load the sound module that came with it
# (it plays the reminder of a store whose reminder is due today), and write its store when stopped.
#   package_runs.sh BUILD_DIR
# Exits 77 (skipped) when cpack, dpkg-deb or dpkg-shlibdeps is missing.
set -uo pipefail
build=$1
for tool in cpack dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    [ -s "$work/program.log" ] && grep -v "^ *[0-9]*:" "$work/program.log" | tail -n 30
    exit 1
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    fail "cpack failed: $(tail -n 20 "$work/cpack.log")"
deb=$(ls "$work"/out/*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || fail "no package was made"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6gui6 libqt6multimedia6; do
    [[ "$depends" == *"$library"* ]] || fail "the package does not depend on $library: $depends"
done
dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb could not unpack $deb"
root=$work/root/usr
module=$(find "$root/lib" -name 'dovetide-sound.so')
for file in bin/dovetide share/applications/dovetide.desktop share/metainfo/dovetide.metainfo.xml \
    share/icons/hicolor/scalable/apps/dovetide.svg; do
    [ -e "$root/$file" ] || fail "the package has no $file"
done
for size in 16 32 48 64 128 256; do
    [ -e "$root/share/icons/hicolor/${size}x$size/apps/dovetide.png" ] || fail "the package has no $size-pixel icon"
done
[ -n "$module" ] || fail "the package has no sound module"

# A reminder due today: the C locale's region writes today's short date as d/MM/yyyy.
mkdir "$work/store" && cd "$work/store" || exit 1
# A lone line break, which the shut-down writes as CR LF: the run ends through it.
printf 'persmemo\nkept' >personal.txt
printf 'busmemo' >business.txt
: >Jotter.txt
: >phrase.txt
: >times.txt
printf -- '-2147483643\r\n-2147483640\r\n%s\r\nTake the bins out\r\n12' "$(date +%-d/%m/%Y)" >conf.txt
touch -d '2001-01-01 00:00' ./*.txt

LD_DEBUG=files LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 "$root/bin/dovetide" \
    >"$work/program.log" 2>&1 &
app_pid=$!
# The dynamic loader names every library it starts; the module must be the package's own.
loaded() { sed -n 's/.*calling init: \(.*dovetide-sound\.so\)$/\1/p' "$work/program.log" | head -n1; }
for _ in $(seq 150); do
    [ -n "$(loaded)" ] && break
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended at start-up"
    sleep 0.1
done
[ -n "$(loaded)" ] || fail "the program did not load its sound module"
[ "$(realpath "$(loaded)")" = "$(realpath "$module")" ] || fail "the program loaded $(loaded), not $module"
kill -TERM "$app_pid"
wait "$app_pid"
status=$?
app_pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status"
[ "$(find . -maxdepth 1 -name '*.txt' -newer "$work/out")" = ./personal.txt ] || fail "the run wrote other files than personal.txt"
[ "$(od -An -c personal.txt | tr -s ' ')" = " p e r s m e m o \r \n k e p t" ] || fail "personal.txt was not written"
echo "PASS: $deb installs and runs, with its sound module from $module"
