#!/usr/bin/env bash
# Installs the Debian packages the build needs (when missing) and builds the
# project into build/ (or the folder given as $1, with extra CMake options
# after it).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
shift || true

packages=(cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev libbenchmark-dev
          libfftw3-dev libsndfile1-dev libcli11-dev nlohmann-json3-dev libdragonbox-dev
          libplplot-dev plplot-driver-cairo flac binutils pkg-config libssl-dev zip unzip
          pybind11-dev python3-dev python3-numpy python3-pytest python3-distributed
          python3-dask python3-pandas python3-tqdm python3-pip python3-venv
          python3-setuptools python3-wheel puredata-core puredata-dev
          vamp-plugin-sdk vamp-examples raptor2-utils)
# A caller may ask for more: KIV_EXTRA_PACKAGES="a b" (scripts/bench.sh does).
read -r -a extra <<<"${KIV_EXTRA_PACKAGES:-}"
packages+=("${extra[@]}")
source "$root/scripts/install-missing.sh"
install_missing setup -- "${packages[@]}"

cmake -S "$root" -B "$build" -G Ninja "$@" >&2
ninja -C "$build" >&2
