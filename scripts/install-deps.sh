#!/usr/bin/env bash
# Installs, only when missing, every Debian package the build, the tests and the demo need.
set -euo pipefail

packages=(
  cmake ninja-build g++ lld pkg-config ccache clang-format
  clang-14 libclang-rt-14-dev llvm-14
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-svg-dev libqt6opengl6-dev qcoro-qt6-dev
  nlohmann-json3-dev libmpv-dev protobuf-compiler libprotobuf-dev
  librlottie-dev
  qt6-webengine-dev qt6-webchannel-dev qt6-declarative-dev libqt6webenginecore6-bin
  xvfb xauth x11-utils xdotool ffmpeg mpv fonts-dejavu-core fonts-noto-cjk libgl1-mesa-dri
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
