#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing,
# under the names the running release gives them. As root it installs them;
# otherwise it prints the command and stops.
#   setup.sh               building and every test (make test)
#   setup.sh --run         building Vardigo.exe and running it (make run)
#   setup.sh --screenshots | --bench    the tests' packages and the script's own
#   setup.sh --icon        making app/vardigo.ico again (tools/make_icon.sh) only
set -euo pipefail

# Running: the cross compiler and Wine.
packages=(cmake make g++-mingw-w64-i686 wine wine32:i386 fonts-wine)
fuzzing=no
if [ "${1:-}" = "--icon" ]; then
  # Debian's own python3, which python3-pil serves.
  packages=(python3 python3-pil librsvg2-bin icoutils zopfli)
elif [ "${1:-}" != "--run" ]; then
  # wine64: the 64-bit prefix the suite runs in again (WoW64); metacity: the
  # ordinary window manager of the prefix without Wine's virtual desktop, and
  # x11-utils' xprop to see what it manages.
  packages+=(g++ python3 libgtest-dev googletest xvfb clang wine64 metacity x11-utils)
  # The lint tests' one version of each, which Debian 12 and 13 both serve
  # by this name (another version formats and finds otherwise).
  packages+=(clang-format-19 clang-tidy-19)
  fuzzing=yes
fi
[ "${1:-}" = "--screenshots" ] && packages+=(imagemagick)
[ "${1:-}" = "--bench" ] && packages+=(strace linux-perf valgrind)

installed() { [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" = installed ]; }

# libFuzzer comes with clang's own runtime, named by clang's version
# (libclang-rt-14-dev for Debian 12's clang 14, libclang-rt-19-dev for
# Debian 13's clang 19): the version of the clang-N that the package clang
# installed depends on, or else the one its candidate would install.
clang_runtime() {
  local depends
  if installed clang; then
    depends=$(dpkg-query -W -f='${Depends}' clang | tr ',' '\n')
  else
    depends=$(apt-cache depends clang 2>/dev/null | sed -n 's/^ *Depends: //p')
  fi
  sed -n 's/^ *clang-\([0-9][0-9]*\)\( .*\)\{0,1\}$/libclang-rt-\1-dev/p' <<<"$depends" | head -n 1
}

missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
runtime=
if [ $fuzzing = yes ]; then
  runtime=$(clang_runtime)
  if [ -n "$runtime" ] && ! installed "$runtime"; then missing+=("$runtime"); fi
fi
# (Without clang, the runtime's name waits for apt's package lists.)
if [ ${#missing[@]} -eq 0 ] && { [ $fuzzing = no ] || [ -n "$runtime" ]; }; then exit 0; fi

need_i386=no
for p in "${missing[@]}"; do [[ $p == *:i386 ]] && need_i386=yes; done
if [ $need_i386 = yes ] && dpkg --print-foreign-architectures | grep -qx i386; then
  need_i386=added
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Vardigo needs these Debian packages: ${missing[*]}" >&2
  echo "Install them as root with:" >&2
  [ $need_i386 = yes ] && echo "  dpkg --add-architecture i386 &&" >&2
  echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
  if [ $fuzzing = yes ] && [ -z "$runtime" ]; then
    echo "and then run this again: the fuzzer runtime's name follows clang's version," >&2
    echo "which apt tells once its package lists are there." >&2
  fi
  exit 1
fi

[ $need_i386 = yes ] && dpkg --add-architecture i386
export DEBIAN_FRONTEND=noninteractive
# A download that fails is tried again, and another apt at work is waited for.
apt=(apt-get -q -o Acquire::Retries=3 -o DPkg::Lock::Timeout=600)
"${apt[@]}" update
if [ $fuzzing = yes ] && [ -z "$runtime" ]; then
  runtime=$(clang_runtime)
  if [ -z "$runtime" ]; then
    echo "cannot tell which clang apt installs, so not its runtime either (the fuzz test needs both)" >&2
    exit 1
  fi
  installed "$runtime" || missing+=("$runtime")
fi
echo "Installing: ${missing[*]}"
"${apt[@]}" install -y --no-install-recommends "${missing[@]}"
