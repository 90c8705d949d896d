#!/usr/bin/env bash
# Installs what building and testing q820 needs on a Debian machine, when it is missing:
# compilers (native, MinGW-w64 cross for x86-64 and i686, Linux cross for aarch64 and i686,
# clang for fuzzing), GoogleTest and Google Benchmark, MPFR (the reference the trigonometry is
# tested against), Wine (64- and 32-bit) with an X server for the Windows runs, qemu-user for
# the Linux cross builds, Japanese locale and fonts, xmllint for the SVG pictures.
set -euo pipefail

packages=(
  cmake make g++ googletest libgtest-dev libbenchmark-dev
  g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64
  g++-mingw-w64-i686 binutils-mingw-w64-i686
  clang libclang-rt-14-dev
  wine wine64 wine32:i386 fonts-wine xvfb xauth xdotool x11-utils imagemagick
  locales fonts-ipafont-gothic fonts-noto-cjk
  zip
  libmpfr-dev
  libxml2-utils
  # the ARM64 Linux build and its test runs
  g++-aarch64-linux-gnu qemu-user
  # the 32-bit x86 Linux build, run under qemu-user (g++-multilib would remove the ARM64 one)
  g++-i686-linux-gnu
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # 32-bit Wine runs the i686 build, as on 32-bit Windows.
  dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# Wine reads the ANSI code page from the locale: ja_JP.UTF-8 gives code page 932. The scripts
# set it for Wine, and a shell given a locale that is missing warns at every command. The
# locale is compiled directly (locale-gen reads other files on Ubuntu than on Debian) and
# named in /etc/locale.gen, so that a later locale-gen keeps it.
has_japanese_locale() { locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; }
if ! has_japanese_locale; then
  echo "setup: generating the ja_JP.UTF-8 locale"
  if [[ -f /etc/locale.gen ]]; then
    sed -i 's/^# *\(ja_JP.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' >> /etc/locale.gen
  fi
  localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
  has_japanese_locale || { echo "setup: the ja_JP.UTF-8 locale could not be made" >&2; exit 1; }
fi
