#!/usr/bin/env bash
# Takes the pictures of the operator's manual (docs/screenshots/*.png) from programs already built:
#   bash scripts/manual-screenshots.sh [BIN_DIR]        (default build/bin)
# BIN_DIR holds kvx2, kvx2-sim and settings/. Everything runs on a private virtual X display and,
# inside a private network namespace whose only interface is loopback, against the demo chassis
# and against kvx2-sim (HTTP, Telnet and simulated USB). There is no window manager: windows are
# found by their titles and driven with xdotool at positions inside each window, so a change of a
# window's layout may need the positions below adjusted. Needs Xvfb, xdotool and ImageMagick.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$repo/build/bin}" && pwd)
out=$repo/docs/screenshots

if [ -z "${KVX2_SHOTS_IN_NAMESPACE:-}" ]; then
  for tool in Xvfb xdotool import unshare ip; do
    command -v "$tool" >/dev/null || { echo "manual-screenshots: $tool is missing" >&2; exit 1; }
  done
  for program in kvx2 kvx2-sim; do
    [ -x "$bin/$program" ] || { echo "manual-screenshots: no $bin/$program (build it first)" >&2; exit 1; }
  done
  # Nothing may leave the machine: the rest runs where only loopback exists.
  exec env KVX2_SHOTS_IN_NAMESPACE=1 unshare -rn bash -c 'ip link set lo up && exec bash "$0" "$1"' "$0" "$bin"
fi

work=$(mktemp -d /tmp/kvx2-shots.XXXXXX)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mkdir -p "$out" "$work/app" "$work/public" "$work/home"
# A private application folder: the installed data, a button file of examples, a fresh log.
cp -r "$bin/settings" "$work/app/"
mkdir -p "$work/app/config"
{
  printf '@Template Version: 1.0.0\r\n@Tabs Names\r\nBench A\r\nBench B\r\n@[Button name][Command string]\r\n'
  printf '%s\r\n' 'All ports 1,:SP4T:2:State:1;:SP6T:4:State:1;:SP8T:5:State:1' \
    'All disconnected,:SP4T:2:State:0;:SP6T:4:State:0;:SP8T:5:State:0' \
    'Path A,:SPDT:1:State:1;:MTS:3:State:1' 'Path B,:SPDT:1:State:2;:MTS:3:State:2' \
    'Serial number?,:SN?' 'Firmware?,:Firmware?' 'Temperature?,TS0?' 'All to state 1,:ClearAll'
  for _ in $(seq 9 48); do printf ',\r\n'; done
} >"$work/app/config/NewConfig.txt"
export KVX2_APP_DIR=$work/app KVX2_PUBLIC_DIR=$work/public HOME=$work/home
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb
unset SESSION_MANAGER WAYLAND_DISPLAY

# A free display of our own, chosen by the server.
exec 3<>"$work/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1600x1000x24 >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=$(tr -d '\n' <"$work/display")
[ -n "$display" ] || { echo "manual-screenshots: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$display

fail() { echo "manual-screenshots: $*" >&2; exit 1; }

# The simulator: HTTP, Telnet, discovery and one USB chassis on a local socket.
serial=11912290001
"$bin/kvx2-sim" --http 0 --telnet 0 --udp --hid-socket "$work/hid.sock" --usb-serials "$serial" \
  >"$work/sim.out" 2>"$work/sim.err" &
pids+=($!)
for _ in $(seq 100); do grep -q '^READY' "$work/sim.out" 2>/dev/null && break; sleep 0.1; done
grep -q '^READY' "$work/sim.out" || fail "kvx2-sim did not start: $(cat "$work/sim.err")"
http_port=$(awk '$2 == "http" { print $3 }' "$work/sim.out")
telnet_port=$(awk '$2 == "telnet" { print $3 }' "$work/sim.out")

app_pid=
start_app() { # ARGS...: starts kvx2, with the simulated USB chassis in reach
  KVX2_HID_SIM=$work/hid.sock "$bin/kvx2" "$@" >>"$work/kvx2.out" 2>&1 &
  app_pid=$!
  pids+=("$app_pid")
}
stop_app() {
  [ -n "$app_pid" ] || return 0
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=
}

# The visible window whose title matches REGEX and whose width is within MIN..MAX pixels, waiting
# up to 30 s (the log-in window and the main window share their title).
find_window() { # REGEX [MIN_WIDTH] [MAX_WIDTH]
  local regex=$1 min=${2:-0} max=${3:-100000} id width
  for _ in $(seq 60); do
    for id in $(timeout 2 xdotool search --onlyvisible --name "$regex" 2>/dev/null || true); do
      width=$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | awk -F= '$1 == "WIDTH" { print $2 }')
      if [ -n "$width" ] && [ "$width" -ge "$min" ] && [ "$width" -le "$max" ]; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.5
  done
  fail "no window named '$regex' appeared"
}

click() { # WINDOW X Y: a left click at X,Y inside the window
  xdotool mousemove --window "$1" "$2" "$3" click 1
  sleep 0.4
}

type_into() { # WINDOW X Y TEXT: clicks into a field, empties it and types TEXT
  click "$1" "$2" "$3"
  xdotool key ctrl+a BackSpace
  xdotool type --delay 20 "$4"
}

shoot() { # WINDOW NAME: writes docs/screenshots/NAME.png of the window alone
  sleep "${SETTLE:-1.5}"
  local crop=()
  [ -z "${CROP:-}" ] || crop=(-crop "$CROP" +repage)
  # Window pictures hold few colours: a palette of 128 keeps them sharp and small.
  import -window "$1" miff:- | convert - "${crop[@]}" -dither None -colors 128 -depth 8 -strip \
    -define png:compression-level=9 "PNG8:$out/$2.png"
  echo "wrote docs/screenshots/$2.png"
}

log_in() { # accepts the log-in window with its first profile ("Admin" without a profile database)
  local id
  id=$(find_window '^Halvorn KVX2    \( Ver' 0 600)
  click "$id" 20 20
  xdotool key Return
  sleep 1
}

main_window() { find_window '^Halvorn KVX2' 900; }

### start window and network search ("Select" copies the simulator's address and ports)
start_app
start=$(find_window '^Halvorn KVX2      \( Ver')
click "$start" 594 74
search=$(find_window '^Search Models on the Local Network$')
sleep 2
shoot "$search" search-window
click "$search" 100 97
click "$search" 743 417
shoot "$start" start-window
stop_app

### demo mode: log-in, main window, switching, manual commands, custom buttons, sequence
start_app --demo
login=$(find_window '^Halvorn KVX2    \( Ver' 0 600)
shoot "$login" log-in
log_in
main=$(main_window)
SETTLE=4 shoot "$main" main-demo
click "$main" 104 239 # the SP8T key of slot 5 opens its port pop-up
CROP=760x520+0+0 shoot "$main" sp8t-popup
click "$main" 38 355 # port 3
click "$main" 340 485
xdotool type --delay 20 ':SP4T:2:State:3;:SP6T:4:State:2'
click "$main" 690 485 # SEND
CROP=760x705+0+0 shoot "$main" manual-commands
click "$main" 179 173 # the first tab of custom buttons
CROP=760x385+0+0 shoot "$main" custom-buttons
click "$main" 705 139 # Buttons...: the button editor
editor=$(find_window '^Custom Buttons Configuration$')
click "$editor" 107 103 # "All ports 1": marked, its name and command in the edit area
shoot "$editor" button-editor
click "$editor" 76 513 # Back to Main Control (nothing changed: no question)
click "$main" 674 98 # Sequence...
seq=$(find_window '^User Sequence')
click "$seq" 50 22 # Cycle Check
click "$seq" 648 339 # Run
SETTLE=3 shoot "$seq" sequence-window
click "$seq" 797 339 # Stop
click "$seq" 853 22 # the command summary
summary=$(find_window '  Help      \( Ver')
shoot "$summary" command-summary
stop_app

start_app --demo
log_in
main=$(main_window)
sleep 2
click "$main" 595 139 # Profile Management
users=$(find_window '^User Profile Management$')
click "$users" 110 128 # the empty row under "Admin": a user and a password
xdotool type --delay 30 'operator'
xdotool key Tab
xdotool type --delay 30 'secret'
xdotool key Tab
click "$users" 280 325 # Save: the first save asks for the file
find_window '^Save Permission File$' >/dev/null
xdotool type --delay 20 "$work/public/operators"
xdotool key Return
sleep 2
xdotool key Return # "Permission data file - Saved !"
sleep 1
shoot "$users" profile-management
click "$users" 410 128 # Edit... of the user
profile=$(find_window '^User Profile$')
type_into "$profile" 133 144 'Antenna select' # slot 2: a label, a port name, initial state 2
type_into "$profile" 461 144 'Antenna A'
for _ in 1 2 3; do click "$profile" 280 144; done
SETTLE=2 shoot "$profile" profile-editor
stop_app

### the simulator over Telnet (status over HTTP): main window, PELLAN entry panel
start_app --host 127.0.0.1 --telnet "$telnet_port" --http-port "$http_port"
log_in
main=$(main_window)
SETTLE=4 shoot "$main" main-simulator
click "$main" 289 239 # PELLAN : 6
CROP=760x400+0+0 shoot "$main" pellan-panel
stop_app

### the simulated USB chassis: device settings and firmware, each window on a run of its own
usb_window_shot() { # BUTTON_X TITLE_REGEX NAME SETTLE: the window that a button of the connection row opens
  start_app --usb "$serial"
  log_in
  main=$(main_window)
  sleep 3
  click "$main" "$1" 98
  local window
  window=$(find_window "$2")
  SETTLE=$4 shoot "$window" "$3"
  stop_app
}
usb_window_shot 355 '^Ethernet Device - Configuration' ethernet-config 3
usb_window_shot 680 '^On Power up$' power-up 3
usb_window_shot 469 '^Firmware - Info\.$' firmware-info 2

# The help window on its own run: without a window manager nothing closes it again.
start_app --demo
log_in
main=$(main_window)
click "$main" 714 17 # Help
help=$(find_window '  Help      \( Ver' 700 720)
shoot "$help" help-window
stop_app
