#!/usr/bin/env bash
# Installs the Debian packages the build, the program, the tests and the gates in .ci/run need; installs
# nothing when all are present.
set -euo pipefail
packages=(
  cmake make g++ pkg-config
  qt6-base-dev qt6-multimedia-dev libgl-dev libfontconfig-dev
  libbenchmark-dev
  fonts-liberation fonts-lato
  xvfb xdotool xclip x11-utils
  pulseaudio pulseaudio-utils
  clang-format python3 g++-mingw-w64-x86-64-posix
  dbus at-spi2-core python3-pyatspi
  weston qt6-wayland
  desktop-file-utils appstream dpkg-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
