#!/usr/bin/env bash
# Installs with apt-get what a fresh Debian 12 machine lacks to build, run and test the program.
PACKAGES=(cmake ninja-build g++ clang libclang-rt-14-dev qt6-base-dev qt6-svg-dev libgtest-dev
          fonts-liberation2 fonts-roboto-slab fontconfig poppler-utils qpdf libbenchmark-dev
          qt6-translations-l10n libdxflib-dev libpng-dev libqpdf-dev python3-ezdxf librecad librsvg2-bin desktop-file-utils
          shared-mime-info libxml2-utils appstream man-db bash-completion libglpk-dev
          nlohmann-json3-dev)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" || exit 1
  elif command -v sudo >/dev/null 2>&1; then
    sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" || exit 1
  else
    echo "Paquets manquants. Lancez en tant que root :"
    echo "  apt-get install -y ${missing[*]}"
    exit 1
  fi
fi
