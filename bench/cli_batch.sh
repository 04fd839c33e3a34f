#!/usr/bin/env bash
# Times vindecode over a batch of 17-character VINs of mixed makes in JSON, and reports the peak
# memory when GNU time is there.
#
#   bench/cli_batch.sh [VINDECODE] [COUNT]
#
# VINDECODE defaults to build/cli/vindecode, COUNT to 1000000.
set -euo pipefail

vindecode=${1:-build/cli/vindecode}
count=${2:-1000000}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every make's world manufacturer codes with random characters after them, and a share of Audi
# VINs that decode in every field.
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
echo "command: $vindecode --format json <vins.txt >out.jsonl"
if [ -x /usr/bin/time ]; then
    /usr/bin/time -o "$work/time.txt" -f 'wall %e s, user %U s, system %S s, peak memory %M KiB' \
        "$vindecode" --format json <"$work/vins.txt" >"$work/out.jsonl"
    cat "$work/time.txt"
else
    time "$vindecode" --format json <"$work/vins.txt" >"$work/out.jsonl"
fi
echo "$(wc -l <"$work/out.jsonl") records, $(wc -c <"$work/out.jsonl") bytes of output"
