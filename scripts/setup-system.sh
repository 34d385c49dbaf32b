#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and `make run` need.
# Idempotent and quiet when everything is already present.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev clang-format clang-tidy
  # back end
  libboost1.81-dev libboost-json1.81-dev libboost-url1.81-dev libsqlite3-dev sqlite3 libpq-dev
  libsodium-dev libfmt-dev libspdlog-dev libgtest-dev libgmock-dev libbenchmark-dev libcurl4-openssl-dev
  zlib1g-dev libpng-dev
  # wage tax statement recognition (text layer, photos and scans in German), the preview PDF (cairo) and the
  # tests that read PDFs back (poppler-utils)
  libpoppler-cpp-dev libtesseract-dev libleptonica-dev tesseract-ocr tesseract-ocr-deu libheif-dev libcairo2-dev
  poppler-utils
  postgresql wrk minisign python3-aiosmtpd
  # desktop shell
  qt6-base-dev qt6-webengine-dev qt6-webchannel-dev qt6-tools-dev-tools libbrotli-dev brotli
  qtkeychain-qt6-dev libsecret-1-dev gnome-keyring dbus-x11 libsecret-tools
  xvfb xauth x11-apps imagemagick libgl1-mesa-dri fonts-dejavu-core fonts-noto-color-emoji
  # web build and browser tests
  chromium chromium-driver
)
# The machine may carry its own Node.js build; Debian's is only the fallback.
command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup-system: installing ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
