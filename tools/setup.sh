#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the asset generator (python3) need.
# A machine that already has every package never calls apt-get.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang libclang-rt-14-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libpng-dev libjpeg-dev libgif-dev libfreetype-dev
  nlohmann-json3-dev libpugixml-dev libsdl2-dev libsdl2-mixer-dev
  openjdk-17-jdk-headless libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-wqy-microhei lame sox espeak-ng librsvg2-bin libmypaint-dev
  python3 python3-pil
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
