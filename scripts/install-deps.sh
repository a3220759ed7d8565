#!/usr/bin/env bash
# Installs every Debian package the program, its tests and its tools need. Does nothing when
# they are all there already. Uses sudo only when not run as root.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build mold
  qt6-base-dev qt6-base-dev-tools libqt6sql6-ibase qt6-serialport-dev libgl-dev
  libfbclient2 firebird-dev firebird3.0-server-core firebird3.0-utils
  libzxing-dev libsodium-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core tango-icon-theme qt6-translations-l10n
  xvfb xauth xdotool poppler-utils x11-apps zbar-tools socat
)
if [ "${1:-}" = "--with-server" ]; then
  packages+=(firebird3.0-server)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "Instalando pacotes: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
