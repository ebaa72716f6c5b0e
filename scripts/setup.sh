#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the asset generator need
# (among them an X server with its fonts and xwininfo, for the end-to-end run of
# the error box on a real display; those bitmap fonts also serve the font tests),
# when they are missing. Safe to run again:
# installed packages are skipped.
# With --fuzz it also installs what scripts/fuzz.sh needs (clang, libFuzzer and
# the sanitizers' runtime, the symbolizer); the build and the tests never ask for them.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache lld
  libsdl2-dev libgl-dev libegl-dev libgles-dev mesa-common-dev libgl1-mesa-dri libglx-mesa0 libegl-mesa0
  libfreetype-dev libpng-dev libvorbis-dev libogg-dev
  libpugixml-dev nlohmann-json3-dev libpcre2-dev libmbedtls-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev
  fonts-dejavu-core fonts-freefont-ttf fonts-dotgothic16
  xvfb xfonts-base x11-utils
  pulseaudio pulseaudio-utils libpulse-dev libpipewire-0.3-dev pipewire pipewire-pulse wireplumber
)
if [ "${1:-}" = "--fuzz" ]; then
  PACKAGES+=(clang libclang-rt-14-dev llvm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
