#!/usr/bin/env bash
# The desktop entry and the metainfo as the desktop's own validators see them; any warning fails.
#   validate_desktop_files.sh DESKTOP_ENTRY METAINFO
# Exits 77 (skipped) when a validator is missing.
set -uo pipefail
for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
status=0
desktop-file-validate "$1" || status=1
# The id is the program's name, as its desktop entry's and its Wayland application id are: it has no
# domain of its own to write in reverse.
appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info "$2" || status=1
exit $status
