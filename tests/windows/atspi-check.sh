#!/bin/sh
# Runs tools/atspi-check.py, the README's walk through the program over AT-SPI, on the built
# program: on a virtual X display of its own (Xvfb) with a session bus of its own, as the README
# shows it. It is skipped (status 77) only when what it needs is not installed.
#   atspi-check.sh PYTHON3 VIN VINDECODE
set -u
python=$1 vin=$2 vindecode=$3
tool=$(dirname "$0")/../../tools/atspi-check.py

skip() {
  echo "skipped: $1 is not installed (Debian's $2)"
  exit 77
}
command -v xvfb-run >/dev/null || skip xvfb-run xvfb
command -v xauth >/dev/null || skip xauth xauth
command -v dbus-run-session >/dev/null || skip dbus-run-session dbus-daemon
[ -x /usr/libexec/at-spi-bus-launcher ] || skip at-spi-bus-launcher at-spi2-core
"$python" -c 'import pyatspi' 2>/dev/null || skip pyatspi python3-pyatspi

# The display is Xvfb's, whatever the caller's session is. timeout ends the whole group (Xvfb,
# the buses, the program) should the tool's own limit fail.
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
exec timeout -k 5 100 xvfb-run -a -e /dev/stderr dbus-run-session -- \
  "$python" "$tool" "$vin" --vindecode "$vindecode" --timeout 80 </dev/null
