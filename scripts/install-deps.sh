#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need,
# asking apt only for what is missing.
set -euo pipefail
packages=(
  g++ cmake make pkg-config ccache
  qt6-base-dev libqt6sql6-sqlite
  libhidapi-dev libssh-dev libsodium-dev libbenchmark-dev libedit-dev
  openssh-server openssh-client iproute2 util-linux
  xvfb xauth fonts-dejavu-core poppler-utils
  xdotool imagemagick
  dpkg-dev file lintian desktop-file-utils appstream
  clang-tidy
  clang libclang-rt-14-dev
  sqlite3
  dbus-daemon dbus-x11
  python3
  qt6-httpserver-dev qt6-websockets-dev libavahi-client-dev libsystemd-dev systemd
  python3-pyvisa-py python3-prometheus-client
  qt6-charts-dev libqt6opengl6-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
