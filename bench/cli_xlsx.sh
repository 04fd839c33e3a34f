#!/usr/bin/env bash
# Times vindecode --format xlsx over batches of 17-character VINs of mixed makes (the mix of
# cli_batch.sh), with the peak memory, and checks that the workbook holds every row.
#
#   bench/cli_xlsx.sh [VINDECODE] [COUNT ...]
#
# VINDECODE defaults to build/cli/vindecode, the counts to 100000 and 1000000.
set -euo pipefail

vindecode=${1:-build/cli/vindecode}
shift || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(100000 1000000)

# shellcheck source=bench/vin_mix.sh
. "$(dirname "$0")/vin_mix.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for count in "${counts[@]}"; do
    vins "$count" >"$work/vins.txt"

    echo "$count VINs, $(wc -c <"$work/vins.txt") bytes"
    echo "command: $vindecode --format xlsx -o out.xlsx <vins.txt"
    /usr/bin/time -o "$work/time.txt" -f 'wall %e s, user %U s, system %S s, peak memory %M KiB' \
        "$vindecode" --format xlsx -o "$work/out.xlsx" <"$work/vins.txt"
    cat "$work/time.txt"
    rows=$(unzip -p "$work/out.xlsx" xl/worksheets/sheet1.xml | grep -o '<row ' | wc -l)
    echo "$(wc -c <"$work/out.xlsx") bytes of workbook, $rows rows on the sheet VIN"
done
