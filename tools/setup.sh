#!/bin/sh
# Installs what building and testing need on Debian 12, then fetches the
# dependency sources. Quick when everything is already there.
set -e
cd "$(dirname "$0")/.."

PACKAGES="
  build-essential g++ cmake ninja-build ccache git
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-fonttools python3-pil librsvg2-bin dpkg-dev
  qemu-system-x86 ovmf mtools dosfstools uefitool-cli systemd-boot-efi
  dnsmasq-base nginx-light pppoe tshark zip iproute2
  clang-format clang-tidy clang-14 libclang-rt-14-dev
  fonts-dejavu-core
"

# Wanted as a command, from the package of the same name when it is absent.
COMMANDS="npm"

missing=""
for package in $PACKAGES; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing="$missing $package"
done
for command in $COMMANDS; do
  command -v "$command" >/dev/null 2>&1 || missing="$missing $command"
done

if [ -n "$missing" ]; then
  echo "Installing:$missing"
  if [ "$(id -u)" = 0 ]; then sudo=""; else sudo="sudo"; fi
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends $missing
fi

if [ -f tools/deps/fetch.py ]; then
  /usr/bin/python3 tools/deps/fetch.py
fi
