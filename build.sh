#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds, and then starts the program or runs every test.
#   ./build.sh        build and start the desktop program
#   ./build.sh test   build and run all tests (warnings are errors; one sanitizer build), the
#                     static checks and short runs of the fuzz targets
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-run}
case "$mode" in
  run|test) ;;
  *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac

packages=(build-essential cmake pkg-config qt6-base-dev libgl-dev libgtest-dev libgmock-dev
          libbenchmark-dev nlohmann-json3-dev fonts-dejavu-core)
# vindecode's workbooks (libxlsxwriter links zlib, whose -dev package it does not pull in).
packages+=(libxlsxwriter-dev zlib1g-dev)
# The icon's PNGs, the Debian package and its check.
packages+=(librsvg2-bin dpkg-dev file desktop-file-utils)
if [ "$mode" = test ]; then
  # Fuzz targets (clang's libFuzzer) and the static checks.
  packages+=(clang-14 libclang-rt-14-dev clang-tidy-14 cppcheck)
  # The web page (emscripten) and its tests in headless Chromium; npm fetches axe-core.
  packages+=(emscripten node-acorn chromium chromium-driver python3-selenium)
  command -v npm >/dev/null || packages+=(npm)
  # A real CSV reader for the command line's tests (Python's csv module).
  packages+=(python3)
  # Readers of vindecode's workbooks in its tests.
  packages+=(python3-openpyxl libreoffice-calc-nogui)
  # The accessibility check (tools/atspi-check.py) on a virtual display with a session bus.
  packages+=(xvfb xauth dbus-daemon at-spi2-core python3-pyatspi)
  # The package check runs lintian on the built package.
  packages+=(lintian)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
  else
    echo "Missing packages; install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi

jobs=$(nproc 2>/dev/null || echo 2)

if [ "$mode" = run ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVIN_TESTS=OFF -DVIN_BENCH=OFF >/dev/null
  cmake --build build -j "$jobs" --target vin vindecode
  exec ./build/app/vin
fi

# Every test, warnings as errors.
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIN_WERROR=ON
cmake --build build-test -j "$jobs"
ctest --test-dir build-test --output-on-failure -j "$jobs"

# The web page, built with emscripten, in headless Chromium against the test build's vindecode.
tests/web/run build-test/cli/vindecode

# Static checks over the project's own sources, with the test build's compile commands.
.ci/static-checks build-test

# The library and the command line again under AddressSanitizer and UndefinedBehaviorSanitizer.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVIN_WERROR=ON -DVIN_SANITIZE=ON \
  -DVIN_GUI=OFF -DVIN_BENCH=OFF
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs"

# Each fuzz target for a short, fixed number of inputs over its corpus.
fuzz/run --runs 20000
