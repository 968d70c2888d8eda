#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, test and run, when they are missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config clang-format
  libsqlite3-dev nlohmann-json3-dev libcli11-dev libfmt-dev libspdlog-dev libpugixml-dev
  libbullet-dev librecast-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev zlib1g-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
