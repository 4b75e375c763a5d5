#!/usr/bin/env bash
# Installs the Debian packages the build needs, asking apt only for what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format python3
  libsqlite3-dev sqlite3 nlohmann-json3-dev rapidjson-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libdbus-1-dev dbus-daemon
  fonts-wqy-microhei tzdata
  libgtest-dev libgmock-dev libbenchmark-dev
  libpq-dev postgresql-15 pgbouncer
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
