#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
# As root it installs them; otherwise it prints the command and stops.
set -euo pipefail

packages=(cmake g++ make python3 libgtest-dev googletest g++-mingw-w64-i686 wine wine32:i386 fonts-wine xvfb clang libclang-rt-14-dev)
[ "${1:-}" = "--screenshots" ] && packages+=(imagemagick)
[ "${1:-}" = "--bench" ] && packages+=(strace linux-perf)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

need_i386=no
for p in "${missing[@]}"; do [[ $p == *:i386 ]] && need_i386=yes; done

if [ "$(id -u)" -ne 0 ]; then
  echo "Vardigo needs these Debian packages: ${missing[*]}" >&2
  echo "Install them as root with:" >&2
  [ $need_i386 = yes ] && echo "  dpkg --add-architecture i386 &&" >&2
  echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
if [ $need_i386 = yes ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
