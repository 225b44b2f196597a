#!/usr/bin/env bash
# Builds the Debian package kvx2_VERSION_ARCH.deb into build-package/ from an optimised build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build-package -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr
(cd build-package && cpack -G DEB)
ls build-package/*.deb
