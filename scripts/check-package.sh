#!/usr/bin/env bash
# Checks a built kvx2 package without installing it: its file list, its control
# fields and dependencies, the desktop entry, the AppStream metadata, and lintian
# (errors fail; warnings are printed). Usage: scripts/check-package.sh kvx2_VERSION_ARCH.deb
set -euo pipefail
deb=$(realpath "$1")
cd "$(dirname "$0")/.."
version=$(sed -n 's/^project(kvx2 VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
failures=0
fail() { echo "package check: $*" >&2; failures=$((failures + 1)); }

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = kvx2 ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version $(field Version), the project says $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture $(field Architecture)"
depends=$(field Depends)
# The libraries come from the executables; the rest is named by hand.
for needed in libqt6core6 libqt6widgets6 libqt6network6 libqt6sql6 libhidapi-hidraw0 'libssh-4|libssh-gcrypt-4' \
  libc6 'libstdc\+\+6' adduser libqt6sql6-sqlite libqt6httpserver6 libavahi-client3 libsystemd0; do
  grep -Eq "(^|, )($needed)( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

files=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|')
for expected in /usr/bin/kvx2 /usr/bin/kvx2ctl /usr/bin/kvx2-sim \
  /usr/share/kvx2/settings/ReadMe.txt "/usr/share/kvx2/settings/KVX2 Manual.pdf" \
  /usr/share/kvx2/settings/template/VavevIdaButtonsTemplate.txt /usr/share/kvx2/settings/SwitchTypes.txt \
  /usr/share/kvx2/images/KV-22SP6T-90_Block_Diagram.pdf \
  /usr/share/applications/kvx2.desktop /usr/share/metainfo/io.github.kvx2.Control.metainfo.xml \
  /usr/share/icons/hicolor/scalable/apps/kvx2.svg /usr/share/icons/hicolor/48x48/apps/kvx2.png \
  /usr/share/icons/hicolor/256x256/apps/kvx2.png \
  /usr/share/man/man1/kvx2.1.gz /usr/share/man/man1/kvx2ctl.1.gz /usr/share/man/man1/kvx2-sim.1.gz \
  /usr/share/bash-completion/completions/kvx2ctl \
  /usr/lib/udev/rules.d/70-kvx2.rules /usr/share/doc/kvx2/copyright /usr/share/doc/kvx2/changelog.gz \
  /usr/lib/systemd/system/kvx2-gateway@.service /usr/share/doc/kvx2/examples/gateway-example.conf; do
  grep -qxF "$expected" <<<"$files" || fail "missing $expected"
done
# Nothing of the build or the suite rides along.
if grep -E '(^|/)(tst_|bench_|kvx2-docgen|minimal_table)' <<<"$files"; then
  fail "test, benchmark or build-tool files in the package"
fi
scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||')
for script in postinst postrm; do
  grep -qx "$script" <<<"$scripts" || fail "no $script"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb --extract "$deb" "$work"
desktop-file-validate "$work/usr/share/applications/kvx2.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --pedantic "$work/usr/share/metainfo/io.github.kvx2.Control.metainfo.xml" \
  || fail "appstreamcli validate"
# The gateway's unit is installed, never enabled: nothing links it into a target, no script starts it.
if grep -E '^/etc/systemd/' <<<"$files"; then
  fail "the package enables a unit"
fi
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./postinst | grep -Eq 'systemctl|deb-systemd' && fail "postinst starts or enables a unit"
unit="$work/usr/lib/systemd/system/kvx2-gateway@.service"
for setting in Type=notify 'ExecStart=/usr/bin/kvx2ctl serve --config /etc/kvx2/gateway/%i.conf' \
  User=kvx2-gateway SupplementaryGroups=kvx2 Restart=on-failure; do
  grep -qxF "$setting" "$unit" || fail "the gateway's unit lacks $setting"
done
rule="$work/usr/lib/udev/rules.d/70-kvx2.rules"
grep -q 'TAG+="uaccess"' "$rule" || fail "the udev rule gives no uaccess"
grep -q 'GROUP="kvx2", MODE="0660"' "$rule" || fail "the udev rule gives the group kvx2 no access"
# The vendor the rule names and the one the programs were built for: the same, and the
# maker's, unless the package says it is a test package.
rule_vendor=$(sed -n 's/.*ATTRS{idVendor}=="\([0-9a-f]*\)".*/\1/p' "$rule")
program_vendor=$(env -u KVX2_USB_VENDOR_ID "$work/usr/bin/kvx2ctl" --version | sed -n 's/^USB vendor ID 0x//p')
[ -n "$rule_vendor" ] && [ "$rule_vendor" = "$program_vendor" ] \
  || fail "the udev rule names vendor '$rule_vendor', kvx2ctl was built for '$program_vendor'"
if [ "$rule_vendor" = 0000 ] || [ "$program_vendor" = 0000 ]; then
  if grep -q "^ Test package: " <<<"$(field Description)"; then
    echo "package check: a test package, accepted with USB vendor ID 0000"
  else
    fail "USB vendor ID 0000: build with KVX2_USB_VENDOR_ID=0x... scripts/package.sh, or as a test package"
  fi
fi

lintian_out=$(lintian --tag-display-limit 0 "$deb" 2>&1 || true)
[ -z "$lintian_out" ] || printf 'lintian:\n%s\n' "$lintian_out"
if grep -q '^E:' <<<"$lintian_out"; then
  fail "lintian reports errors"
fi

if ((failures)); then
  echo "package check: $failures problem(s) in $deb" >&2
  exit 1
fi
echo "package check: $deb is sound"
