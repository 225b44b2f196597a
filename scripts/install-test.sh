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
if getent passwd kvx2-gateway >/dev/null || [ -e /etc/kvx2 ] || [ -e /var/lib/kvx2-gateway ]; then
  echo "install test: the gateway's user, /etc/kvx2 or /var/lib/kvx2-gateway exist already; the test would remove them" >&2
  exit 1
fi

display=:87
work=$(mktemp -d)
chmod 755 "$work"
operators=(kvx2-test-a kvx2-test-b)
xvfb_pid=
sim_pid=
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
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
  end_processes_of kvx2-gateway 2>/dev/null || true
  dpkg --purge kvx2 >/dev/null 2>&1 || true
  rm -rf /var/lib/kvx2 /var/lib/kvx2-gateway /etc/kvx2 "$work"
  getent passwd kvx2-gateway >/dev/null && userdel kvx2-gateway
  getent group kvx2-gateway >/dev/null && groupdel kvx2-gateway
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

step "the gateway's unit, its user and its configuration folder"
unit=/usr/lib/systemd/system/kvx2-gateway@.service
[ -f "$unit" ] || fail "no $unit"
! systemctl is-enabled kvx2-gateway@bench1.service >/dev/null 2>&1 || fail "the package enabled the gateway"
for name in "$unit" kvx2-gateway@bench1.service; do
  verify=$(systemd-analyze verify "$name" 2>&1) || fail "systemd-analyze verify $name: $verify"
  [ -z "$verify" ] || fail "systemd-analyze verify $name: $verify"
done
# The unit's own settings, for the one instance (%i) the test starts.
setting() { sed -n "s/^$1=//p" "$unit" | sed 's/%i/bench1/g'; }
[ "$(setting Type)" = notify ] || fail "the unit is not Type=notify"
user=$(setting User)
[ "$user" = kvx2-gateway ] || fail "the unit runs as '$user'"
getent passwd "$user" >/dev/null || fail "the package made no user $user"
[ "$(getent passwd "$user" | cut -d: -f7)" = /usr/sbin/nologin ] || fail "$user can log in"
id -nG "$user" | tr ' ' '\n' | grep -qx kvx2 || fail "$user is not in the group kvx2"
[ "$(setting SupplementaryGroups)" = kvx2 ] || fail "the unit does not run in the group kvx2"
[ "$(stat -c '%U:%G %a' /etc/kvx2/gateway)" = "root:$user 750" ] \
  || fail "/etc/kvx2/gateway is $(stat -c '%U:%G %a' /etc/kvx2/gateway)"

step "the gateway started as its unit starts it, for a simulated USB chassis"
serial=11912290042
example=/usr/share/doc/kvx2/examples/gateway-example.conf
[ -f "$example" ] || fail "no $example"
# The example with the simulated chassis and free ports, installed as its comment says.
sed -e "s/^usb=.*/usb=$serial/" -e 's/^listen=.*/listen=127.0.0.1/' -e '/^allow=/d' \
  -e 's/^scpi=.*/scpi=0/' -e 's/^metrics=.*/metrics=0/' -e 's/^poll=.*/poll=1/' "$example" >"$work/bench1.conf"
install -m 640 -g "$user" "$work/bench1.conf" /etc/kvx2/gateway/bench1.conf
# What systemd makes before it starts the instance: the state folder of the user.
state=/var/lib/$(setting StateDirectory)
install -d -m 755 "$(dirname "$state")"
install -d -o "$user" -g "$user" -m "$(setting StateDirectoryMode)" "$state"
install -d -m 711 "$work/gateway"
/usr/bin/kvx2-sim --hid-socket "$work/gateway/hid.sock" --usb-serials "$serial" >"$work/sim.log" 2>&1 &
sim_pid=$!
for _ in $(seq 100); do grep -q '^READY' "$work/sim.log" && break; sleep 0.1; done
grep -q '^READY' "$work/sim.log" || { cat "$work/sim.log"; fail "the simulator did not start"; }
# The HID socket stands in for the chassis' hidraw node, which the udev rule gives the group kvx2.
chgrp kvx2 "$work/gateway/hid.sock"
chmod 660 "$work/gateway/hid.sock"
environment=(HOME=/nonexistent PATH=/usr/bin:/bin KVX2_HID_SIM="$work/gateway/hid.sock")
while IFS= read -r assignment; do environment+=("$assignment"); done < <(setting Environment)
read -r -a exec_start <<<"$(setting ExecStart)"
cat >"$work/gateway/check.py" <<'PYTHON'
# Plays the service manager and a client: waits for READY=1 on the notification socket,
# then scrapes /metrics with the Prometheus client's parser, asks *IDN? on the SCPI
# socket, and ends the gateway with SIGTERM as systemctl stop does.
import os, re, signal, socket, subprocess, sys, time, urllib.request
from prometheus_client.parser import text_string_to_metric_families

notify_path, serial, command = sys.argv[1], sys.argv[2], sys.argv[3:]
manager = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
manager.bind(notify_path)
os.chmod(notify_path, 0o666)
manager.settimeout(60)
env = dict(os.environ, NOTIFY_SOCKET=notify_path)
gateway = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
def fail(what):
    gateway.kill()
    out, err = gateway.communicate()
    sys.exit("%s\nout: %s\nerr: %s" % (what, out, err))
try:
    ready = manager.recv(4096).decode()
except socket.timeout:
    fail("no READY=1")
if not ready.startswith("READY=1"):
    fail("first report: %r" % ready)
ports = {}
while len(ports) < 2:
    line = gateway.stdout.readline()
    if not line:
        fail("no listening lines")
    found = re.match(r"listening (scpi|metrics) 127\.0\.0\.1:(\d+)$", line.strip())
    if found:
        ports[found.group(1)] = int(found.group(2))
with socket.create_connection(("127.0.0.1", ports["scpi"]), timeout=30) as scpi:
    scpi.sendall(b"*IDN?\n")
    identity = scpi.makefile().readline().strip()
if not identity.startswith("Halvorn,") or serial not in identity:
    fail("*IDN? answered %r" % identity)
samples = {}
for attempt in range(100):
    text = urllib.request.urlopen("http://127.0.0.1:%d/metrics" % ports["metrics"], timeout=30).read().decode()
    samples = {(s.name, tuple(sorted(s.labels.items()))): s.value
               for family in text_string_to_metric_families(text) for s in family.samples}
    if any(name == "kvx2_temperature_celsius" for name, _ in samples):
        break
    time.sleep(0.2)
up = [v for (name, labels), v in samples.items() if name == "kvx2_up" and ("serial", serial) in labels]
if up != [1.0]:
    fail("kvx2_up: %r" % up)
if not any(name == "kvx2_temperature_celsius" for name, _ in samples):
    fail("no temperatures in %r" % samples)
gateway.send_signal(signal.SIGTERM)
try:
    stopping = manager.recv(4096).decode()
except socket.timeout:
    fail("no STOPPING=1")
if stopping != "STOPPING=1":
    fail("report on SIGTERM: %r" % stopping)
code = gateway.wait(60)
if code != 0:
    fail("exit status %d" % code)
print("gateway: %s, %d samples" % (identity, len(samples)))
PYTHON
# As the unit: its user, its group and the group kvx2, no new privileges, no capabilities, its
# environment only, its command line; loopback only.
unshare -n sh -c 'ip link set lo up && exec "$@"' sh \
  env -i "${environment[@]}" /usr/bin/python3 "$work/gateway/check.py" "$work/gateway/notify" "$serial" \
  setpriv --reuid="$user" --regid="$user" --groups="$(setting SupplementaryGroups)" --no-new-privs \
  --inh-caps=-all --bounding-set=-all -- "${exec_start[@]}" || fail "the gateway as its unit runs it"
[ -s "$state/kvx2/log/kvx2ctl.log" ] || fail "the gateway wrote no log in $state"
kill "$sim_pid"
wait "$sim_pid" 2>/dev/null || true
sim_pid=

step "remove: the operators' files stay"
DEBIAN_FRONTEND=noninteractive apt-get remove -y -q kvx2 >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "remove"; }
[ ! -e /usr/bin/kvx2 ] || fail "/usr/bin/kvx2 is still there"
[ -f "$shared/from-b.txt" ] && [ -d "$own/settings" ] || fail "remove took the operators' files"
step "purge: the group stays while files belong to it"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -q kvx2 >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "purge"; }
getent group kvx2 >/dev/null || fail "purge removed the group that still owns $shared"
[ -f "$shared/from-b.txt" ] || fail "purge took the shared files"
[ -f /etc/kvx2/gateway/bench1.conf ] || fail "purge took the administrator's gateway configuration"
getent passwd kvx2-gateway >/dev/null || fail "purge removed the user the remaining gateway configuration names"
[ ! -e /var/lib/kvx2-gateway ] || fail "purge left the gateway's state"

step "purge with nothing left: group and folder go"
for user in "${operators[@]}"; do remove_operator "$user"; done
rm -rf /var/lib/kvx2 /etc/kvx2/gateway/bench1.conf
groupdel kvx2
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$deb" >"$work/apt.log" 2>&1 \
  || { cat "$work/apt.log"; fail "second install"; }
DEBIAN_FRONTEND=noninteractive apt-get purge -y -q kvx2 >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "second purge"; }
! getent group kvx2 >/dev/null || fail "purge left the group kvx2 that owns nothing"
! getent passwd kvx2-gateway >/dev/null || fail "purge left the gateway's user"
! getent group kvx2-gateway >/dev/null || fail "purge left the gateway's group"
[ ! -e /var/lib/kvx2-gateway ] && [ ! -e /etc/kvx2 ] || fail "purge left the gateway's folders"
[ ! -e /var/lib/kvx2 ] || fail "purge left the empty /var/lib/kvx2"
echo "install test: passed"
