#!/usr/bin/env bash
# Configures and builds everything (two parallel jobs): into build/, or into
# the folder given as the first argument with the CMake options that follow it
# (scripts/test.sh: build-asan/ with the sanitizers).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
(($#)) && shift
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "$@")
if command -v ccache >/dev/null; then
  options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Paths relative to the checkout, so that several checkouts share one cache.
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
  # Without this the checkout's own path is part of every key (debug builds).
  export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
fi
cmake -S . -B "$dir" "${options[@]}" >/dev/null
cmake --build "$dir" -j2
