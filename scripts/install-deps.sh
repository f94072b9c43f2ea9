#!/usr/bin/env bash
# Installs what the suite needs to build, run and test on Debian 12. Quick when all is there.
set -euo pipefail

packages=(
  g++ cmake ninja-build ccache pkg-config lld
  qt6-base-dev qt6-l10n-tools qt6-translations-l10n
  libboost-thread-dev libboost-regex-dev libboost-date-time-dev libboost-system-dev
  libdxflib-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libproj-dev proj-bin libgeographiclib-dev python3-ezdxf python3-scipy python3-shapely
  fonts-wqy-microhei
  socat
  poppler-utils
  iproute2 pkexec
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
