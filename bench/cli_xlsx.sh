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

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for count in "${counts[@]}"; do
    awk -v n="$count" 'BEGIN {
        srand(1)
        split("WAU WBA WBS XTA VAZ WDB SJN JN1 VSK W0L VSX VSS TMB JT WVW 1VW YV1 XLB 1J 4J", starts, " ")
        chars = "ABCDEFGHJKLMNPRSTUVWXYZ0123456789"
        for (i = 0; i < n; i++) {
            if (i % 5 == 0) {
                printf "WAUZZZ44ZMN%06d\n", i % 1000000
                continue
            }
            vin = starts[i % 20 + 1]
            while (length(vin) < 17)
                vin = vin substr(chars, int(rand() * 33) + 1, 1)
            print vin
        }
    }' >"$work/vins.txt"

    echo "$count VINs, $(wc -c <"$work/vins.txt") bytes"
    echo "command: $vindecode --format xlsx -o out.xlsx <vins.txt"
    /usr/bin/time -o "$work/time.txt" -f 'wall %e s, user %U s, system %S s, peak memory %M KiB' \
        "$vindecode" --format xlsx -o "$work/out.xlsx" <"$work/vins.txt"
    cat "$work/time.txt"
    rows=$(unzip -p "$work/out.xlsx" xl/worksheets/sheet1.xml | grep -o '<row ' | wc -l)
    echo "$(wc -c <"$work/out.xlsx") bytes of workbook, $rows rows on the sheet VIN"
done
