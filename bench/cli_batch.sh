#!/usr/bin/env bash
# Times vindecode over a batch of 17-character VINs of mixed makes, whole process, output to
# /dev/null: --format json and --format csv, each the best of RUNS runs, beside a Node one-liner
# that checks every line with the npm package vin-validator (check digit only), installed here
# into a temporary folder. Then the peak memory of both formats over ten times as many lines.
#
#   bench/cli_batch.sh [VINDECODE] [COUNT] [RUNS]
#
# VINDECODE defaults to build/cli/vindecode, COUNT to 1000000, RUNS to 5. Needs GNU time
# (/usr/bin/time) for the memory, and node and npm with a way to the npm registry for the
# comparison (without them it is left out).
set -euo pipefail

vindecode=${1:-build/cli/vindecode}
count=${2:-1000000}
runs=${3:-5}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck source=bench/vin_mix.sh
. "$(dirname "$0")/vin_mix.sh"
vins "$count" >"$work/vins.txt"
echo "$count VINs, $(wc -c <"$work/vins.txt") bytes"

now() { date +%s.%N; }

# The best wall time of RUNS runs of a command, standard input from the VINs, output to
# /dev/null.
best() {
    local best="" start end took
    for _ in $(seq "$runs"); do
        start=$(now)
        "$@" <"$work/vins.txt" >/dev/null
        end=$(now)
        took=$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')
        if [ -z "$best" ] || awk -v t="$took" -v b="$best" 'BEGIN { exit !(t < b) }'; then
            best=$took
        fi
    done
    printf '%.3f' "$best"
}

declare -A seconds
for format in json csv; do
    echo "command: $vindecode --format $format <vins.txt >/dev/null"
    seconds[$format]=$(best "$vindecode" --format "$format")
    echo "  best of $runs: ${seconds[$format]} s," \
        "$("$vindecode" --format "$format" <"$work/vins.txt" | wc -c) bytes of output"
done

node_seconds=""
if command -v node >/dev/null && command -v npm >/dev/null &&
    npm install --prefix "$work/npm" --no-audit --no-fund --silent vin-validator >/dev/null 2>&1; then
    validator="$work/npm/node_modules/vin-validator"
    version=$(node -p 'require(process.argv[1] + "/package.json").version' "$validator")
    # shellcheck disable=SC2016 # the one-liner is JavaScript
    script='const v = require(process.argv[1]);
let valid = 0;
for (const line of require("fs").readFileSync(0, "latin1").split("\n")) {
    if (line && v.validate(line)) valid++;
}
console.log(valid);'
    echo "command: node -e '<validate every line with vin-validator $version>' <vins.txt"
    node_seconds=$(best node -e "$script" "$validator")
    echo "  best of $runs: $node_seconds s ($(node -e "$script" "$validator" <"$work/vins.txt")" \
        "lines pass its check)"
    for format in json csv; do
        awk -v f="$format" -v a="${seconds[$format]}" -v b="$node_seconds" \
            'BEGIN { printf "  vindecode --format %s / node: %.2f\n", f, a / b }'
    done
else
    echo "node, npm or the npm registry not at hand: no comparison with vin-validator"
fi

if [ -x /usr/bin/time ]; then
    lines=$((count * 10))
    for format in json csv; do
        echo "peak memory over $lines lines: vins | $vindecode --format $format >/dev/null"
        vins "$lines" | /usr/bin/time -o "$work/time.txt" -f '  %M KiB (wall %e s)' \
            "$vindecode" --format "$format" >/dev/null
        cat "$work/time.txt"
    done
fi
