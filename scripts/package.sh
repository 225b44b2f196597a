#!/usr/bin/env bash
# Builds the Debian package into build-package/ from an optimised build without
# the test suite, and prints the package's path on the last line.
# Usage: scripts/package.sh [--vendor-id 0xVVVV] [--test-package]
# The chassis' USB vendor ID comes from --vendor-id or KVX2_USB_VENDOR_ID in the
# environment (the maker's ID, 0x-prefixed hex). Without one the package would
# reach no chassis over USB, so it is built only when asked for as a test package,
# which says so in its description.
set -euo pipefail
cd "$(dirname "$0")/.."
vendor=${KVX2_USB_VENDOR_ID:-}
test_package=OFF
while (($#)); do
  case $1 in
    --vendor-id) vendor=${2:?--vendor-id needs a value}; shift 2 ;;
    --vendor-id=*) vendor=${1#*=}; shift ;;
    --test-package) test_package=ON; shift ;;
    *) echo "package: unknown option $1 (usage: scripts/package.sh [--vendor-id 0xVVVV] [--test-package])" >&2; exit 2 ;;
  esac
done
if ! [[ ${vendor:-0x0000} =~ ^0[xX][0-9a-fA-F]{1,4}$ ]]; then
  echo "package: the USB vendor ID '$vendor' is not a 0x-prefixed hex number of up to four digits" >&2
  exit 2
fi
vendor=${vendor:-0x0000}
if ((16#${vendor#0[xX]} == 0)); then
  if [ "$test_package" != ON ]; then
    echo "package: no USB vendor ID; give the maker's ID (KVX2_USB_VENDOR_ID=0x... or --vendor-id)," \
      "or build a test package with --test-package" >&2
    exit 2
  fi
  echo "package: building a test package with USB vendor ID 0000; it reaches no chassis over USB" >&2
fi
bash scripts/install-deps.sh
# Debian's hardening flags (stack protector, fortified functions, read-only
# relocations, immediate binding); CMake reads them when it configures. Without
# the path maps, which name the checkout and would keep the compiler cache from
# serving another one (the binaries are stripped of their debug paths anyway).
export DEB_BUILD_MAINT_OPTIONS="hardening=+all reproducible=-fixfilepath,-fixdebugpath"
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
# The programs read KVX2_USB_VENDOR_ID at run time as well; the build takes it from the cache setting.
bash scripts/build.sh build-package -DCMAKE_INSTALL_PREFIX=/usr -DKVX2_BUILD_TESTS=OFF \
  -DKVX2_USB_VENDOR_ID="$vendor" -DKVX2_TEST_PACKAGE="$test_package" >&2
rm -f build-package/kvx2_*.deb
(cd build-package && cpack -G DEB >&2)
ls "$PWD"/build-package/kvx2_*.deb
