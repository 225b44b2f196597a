#!/usr/bin/env bash
# Installs a built kvx2 package on this machine as an operator would, checks the
# installed programs, the udev rule and the shared folder, then removes and
# purges it and checks what stays. Needs root; leaves the machine as it was.
# Usage: scripts/install-test.sh kvx2_VERSION_ARCH.deb
set -euo pipefail
deb=$(realpath "$1")
[ "$(id -u)" -eq 0 ] || exec sudo "$0" "$deb"
cd "$(dirname "$0")/.."
if dpkg-query -W -f='${Status}' kvx2 2>/dev/null | grep -q installed; then
  echo "install test: kvx2 is installed here already; the test would remove it" >&2
  exit 1
fi
if getent group kvx2 >/dev/null; then
  echo "install test: the group kvx2 exists already; the test would remove it" >&2
  exit 1
fi

display=:87
work=$(mktemp -d)
chmod 755 "$work"
operators=(kvx2-test-a kvx2-test-b)
xvfb_pid=
# Whatever a test operator's programs left running (a session bus, a helper) would keep
# userdel from removing the account.
end_processes_of() {
  pkill -KILL -u "$1" 2>/dev/null || true
  for _ in $(seq 50); do pgrep -u "$1" >/dev/null || return 0; sleep 0.1; done
}
remove_operator() {
  end_processes_of "$1"
  userdel "$1"
}
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  for user in "${operators[@]}"; do
    remove_operator "$user" 2>/dev/null || true
  done
  dpkg --purge kvx2 >/dev/null 2>&1 || true
  rm -rf /var/lib/kvx2 "$work"
  getent group kvx2 >/dev/null && groupdel kvx2
  true
}
trap cleanup EXIT
step() { echo "install test: $*"; }
fail() { echo "install test: FAILED: $*" >&2; exit 1; }
# User, then the command; no environment but HOME and PATH, loopback only. Each run gets
# a session bus of its own that ends with it: on a desktop machine a program without one
# would start one through X11 autolaunch, and that bus would outlive it.
as_operator() {
  local user=$1
  shift
  unshare -n sh -c 'ip link set lo up && exec "$@"' sh \
    runuser -u "$user" -- env -i HOME="$work/$user" PATH=/usr/bin:/bin dbus-run-session -- "$@"
}

step "installing $deb"
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$deb" >"$work/apt.log" 2>&1 \
  || { cat "$work/apt.log"; fail "apt-get install"; }
for program in kvx2 kvx2ctl kvx2-sim; do
  [ "$(command -v "$program")" = "/usr/bin/$program" ] || fail "$program is not /usr/bin/$program"
done

step "the shared folder and the udev rule"
[ "$(stat -c '%G %a' /var/lib/kvx2)" = "kvx2 2775" ] || fail "/var/lib/kvx2 is $(stat -c '%U:%G %a' /var/lib/kvx2)"
rule=/usr/lib/udev/rules.d/70-kvx2.rules
vendor=$(sed -n 's/^KVX2_USB_VENDOR_ID:STRING=0[xX]//p' build-package/CMakeCache.txt | tr 'A-F' 'a-f')
vendor=$(printf '%04x' "0x$vendor")
grep -q "ATTRS{idVendor}==\"$vendor\".*GROUP=\"kvx2\", MODE=\"0660\", TAG+=\"uaccess\"" "$rule" \
  || fail "the rule does not give vendor $vendor to the seat and the group kvx2"
desktop-file-validate /usr/share/applications/kvx2.desktop || fail "desktop entry"

for user in "${operators[@]}"; do
  useradd --system --no-create-home --home-dir "$work/$user" --shell /usr/sbin/nologin --groups kvx2 "$user"
  install -d -o "$user" -g "$user" -m 700 "$work/$user"
done
a=${operators[0]}
b=${operators[1]}

step "kvx2ctl --demo status as $a"
as_operator "$a" kvx2ctl --demo status >"$work/status.txt" || fail "kvx2ctl --demo status"
[ "$(grep -c $'\t' "$work/status.txt")" -ge 1 ] || fail "no status lines: $(cat "$work/status.txt")"
own="$work/$a/.local/share/kvx2"
cmp -s /usr/share/kvx2/settings/ReadMe.txt "$own/settings/ReadMe.txt" || fail "the read-me was not seeded into $own"
[ -s "$own/log/kvx2ctl.log" ] || fail "no log $own/log/kvx2ctl.log"

step "kvx2 --demo under Xvfb as $a and $b"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -S "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
for user in "$a" "$b"; do
  as_operator "$user" env DISPLAY="$display" kvx2 --demo >"$work/kvx2-$user.log" 2>&1 &
  kvx2_pid=
  for _ in $(seq 100); do kvx2_pid=$(pgrep -u "$user" -x kvx2 || true); [ -n "$kvx2_pid" ] && break; sleep 0.1; done
  [ -n "$kvx2_pid" ] || { cat "$work/kvx2-$user.log"; fail "kvx2 did not start for $user"; }
  # This operator's window, matched by the class the desktop entry names (StartupWMClass=kvx2).
  DISPLAY=$display timeout 60 xdotool search --sync --all --onlyvisible --pid "$kvx2_pid" --class kvx2 >/dev/null \
    || { cat "$work/kvx2-$user.log"; fail "no kvx2 window for $user"; }
  [ "$user" = "$a" ] && DISPLAY=$display import -window root build-package/install-test.png 2>/dev/null || true
  kill "$kvx2_pid"
  for _ in $(seq 100); do kill -0 "$kvx2_pid" 2>/dev/null || break; sleep 0.1; done
  ! kill -0 "$kvx2_pid" 2>/dev/null || fail "kvx2 of $user did not end on SIGTERM"
  [ -s "$work/$user/.local/share/kvx2/settings/KVX2 Manual.pdf" ] || fail "the manual was not seeded for $user"
done
shared=/var/lib/kvx2/Halvorn/KVX2
[ -d "$shared" ] || fail "kvx2 made no $shared"
[ "$(stat -c %G "$shared")" = kvx2 ] || fail "$shared belongs to group $(stat -c %G "$shared")"
# What one operator's program created, the other can write in.
runuser -u "$b" -- sh -c "echo b > '$shared/from-b.txt'" || fail "$b cannot write in the folder $a's program made"
# The program saves by writing a new file and renaming it over the old one.
runuser -u "$a" -- sh -c "echo a > '$shared/.from-a.tmp' && mv -f '$shared/.from-a.tmp' '$shared/from-b.txt'" \
  || fail "$a cannot replace the file $b saved"

step "remove: the operators' files stay"
DEBIAN_FRONTEND=noninteractive apt-get remove -y -q kvx2 >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "remove"; }
[ ! -e /usr/bin/kvx2 ] || fail "/usr/bin/kvx2 is still there"
[ -f "$shared/from-b.txt" ] && [ -d "$own/settings" ] || fail "remove took the operators' files"
step "purge: the group stays while files belong to it"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -q kvx2 >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "purge"; }
getent group kvx2 >/dev/null || fail "purge removed the group that still owns $shared"
[ -f "$shared/from-b.txt" ] || fail "purge took the shared files"

step "purge with nothing left: group and folder go"
for user in "${operators[@]}"; do remove_operator "$user"; done
rm -rf /var/lib/kvx2
groupdel kvx2
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$deb" >"$work/apt.log" 2>&1 \
  || { cat "$work/apt.log"; fail "second install"; }
DEBIAN_FRONTEND=noninteractive apt-get purge -y -q kvx2 >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "second purge"; }
! getent group kvx2 >/dev/null || fail "purge left the group kvx2 that owns nothing"
[ ! -e /var/lib/kvx2 ] || fail "purge left the empty /var/lib/kvx2"
echo "install test: passed"
