#!/usr/bin/env bash
# Builds the Debian package into build-package/ from an optimised build without
# the test suite, and prints the package's path on the last line.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Debian's hardening flags (stack protector, fortified functions, read-only
# relocations, immediate binding); CMake reads them when it configures. Without
# the path maps, which name the checkout and would keep the compiler cache from
# serving another one (the binaries are stripped of their debug paths anyway).
export DEB_BUILD_MAINT_OPTIONS="hardening=+all reproducible=-fixfilepath,-fixdebugpath"
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
bash scripts/build.sh build-package -DCMAKE_INSTALL_PREFIX=/usr -DKVX2_BUILD_TESTS=OFF >&2
rm -f build-package/kvx2_*.deb
(cd build-package && cpack -G DEB >&2)
ls "$PWD"/build-package/kvx2_*.deb
