#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite inside a
# private network namespace whose only interface is loopback.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
run_suite='ip link set lo up && cd build && ctest --output-on-failure -j2 --timeout 600'
if [ "$(id -u)" -eq 0 ]; then
  exec unshare -n bash -c "$run_suite"
fi
exec unshare -rn bash -c "$run_suite"
