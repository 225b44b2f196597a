#!/usr/bin/env bash
# Installs what is missing, builds the whole suite with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ (build/ stays the plain build of
# scripts/run.sh), and runs it inside a private network namespace whose only
# interface is loopback. Then builds the Debian package and checks it (contents,
# control fields, desktop entry, metadata, lintian). With CI set, every compiler
# warning is an error.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
werror=OFF
[ -n "${CI:-}" ] && werror=ON
bash scripts/build.sh build-asan -DKVX2_SANITIZE=ON -DKVX2_WERROR="$werror"
run_suite='ip link set lo up && cd build-asan && ctest --output-on-failure -j2 --timeout 600'
if [ "$(id -u)" -eq 0 ]; then
  unshare -n bash -c "$run_suite"
else
  unshare -rn bash -c "$run_suite"
fi
# The suite's package carries no maker's USB vendor ID: a test package, as its check says.
deb=$(bash scripts/package.sh --test-package | tail -n 1)
bash scripts/check-package.sh "$deb"
