#!/usr/bin/env bash
# The outputs of two vindecode binaries, byte for byte:
#
#   bench/compare_outputs.sh BEFORE AFTER
#
# runs both binaries over the same inputs and arguments, compares stdout,
# stderr and the exit status byte for byte; xlsx by the unzipped members.
set -uo pipefail
base=$1 new=$2
w=$(mktemp -d)
# shellcheck source=bench/vin_mix.sh
. "$(dirname "$0")/vin_mix.sh"
vins 1000000 >"$w/mix.txt"
# hostile lines
python3 - "$w/hostile.txt" <<'PY'
import sys, random
random.seed(3)
lines = [b"wauzzz44zmn012345", b"WAU\tZZZ\x1b[31m44ZMN", b"WAU\x00ZZZ44ZMN012345", b"XTA\x7f\xc2\x85210930",
  b"WAU\xff\xfeZZZ", b"WAU\xc3", b"WAU\xed\xa0\x80x", b"WAU\xf4\x90\x80\x80", b"\xef\xbb\xbfWAUZZZ44ZMN012345",
  "ХТА21093 Жигули, модификация М3".encode(), "wauжёѐџґßµ".encode(), b"1J4GZ58S\\\"VC123456", b"1j4gz58svc12345678901234",
  b"=cmd|' /C calc'!A0", b"-WAU", b"+VSX", b"@SUM(1)", b'WAU"quoted,;field"', b"WAU\rCR", b"", b" ", b"WBA" + b"x"*10000,
  b"XTA" + "ж".encode()*6000, b"1J4" + b"\\" * 5000 + b"\x01", b"WAU_x0041_abc", "WAU\ufffe\uffff".encode(), b"VSS\xe2\x80\xa8x"]
for i in range(300):
    n = random.choice([3, 17, 20, 60])
    lines.append(bytes(random.choice(b"WAUZXTAJN1VSK\x00\x01\x1b\t\\\"';,=\x7f\xc2\x80\xd0\xb6\xff") for _ in range(n)))
open(sys.argv[1], "wb").write(b"\n".join(lines) + b"\n")
PY
# cp1251 hostile: the same with a 0x98
{ cat "$w/hostile.txt"; printf 'WAU\x98ZZZ\nXTA\xc6\xe8\xe3\n'; } >"$w/hostile1251.txt"
inputs=("$w/mix.txt" "$w/hostile.txt" "$w/hostile1251.txt" "$(dirname "$0")"/../fuzz/corpus/lines/*)
[ -n "${ARGS_ONLY:-}" ] && inputs=()
fail=0 n=0
run() {  # label, input, args...
    local label=$1 input=$2; shift 2
    "$base" "$@" <"$input" >"$w/b.out" 2>"$w/b.err"; local bs=$?
    "$new" "$@" <"$input" >"$w/n.out" 2>"$w/n.err"; local ns=$?
    n=$((n + 1))
    if [ $bs != $ns ] || ! cmp -s "$w/b.out" "$w/n.out" || ! cmp -s "$w/b.err" "$w/n.err"; then
        echo "DIFFERS: $label ($(basename "$input")) $*"; fail=$((fail + 1))
    fi
}
runx() {  # xlsx: label, input, args...
    local label=$1 input=$2; shift 2
    rm -f "$w/b.xlsx" "$w/n.xlsx"
    "$base" "$@" -o "$w/b.xlsx" <"$input" 2>"$w/b.err"; local bs=$?
    "$new" "$@" -o "$w/n.xlsx" <"$input" 2>"$w/n.err"; local ns=$?
    n=$((n + 1))
    local same=1
    [ $bs = $ns ] && cmp -s "$w/b.err" "$w/n.err" || same=0
    python3 -c 'import re, sys, zipfile
a, b = (zipfile.ZipFile(f) for f in sys.argv[1:])
# the workbook says when it was made (dcterms:created, dcterms:modified): to the second
def part(z, m):
    return re.sub(rb"(<dcterms:\w+ [^>]*>)[^<]*", rb"\1", z.read(m)) if m == "docProps/core.xml" else z.read(m)
sys.exit(not (a.namelist() == b.namelist() and all(part(a, m) == part(b, m) for m in a.namelist())))' "$w/b.xlsx" "$w/n.xlsx" || same=0
    cmp -s "$w/b.xlsx" "$w/n.xlsx" && whole=$((whole + 1))
    [ $same = 1 ] || { echo "DIFFERS: $label ($(basename "$input")) $*"; fail=$((fail + 1)); }
}
whole=0
for input in "${inputs[@]}"; do
    enc=(); case $input in *1251*) enc=(--encoding cp1251);; esac
    for make in auto audi jeep lada mercedes; do
        for format in labels text json csv; do
            run "$format" "$input" --make $make --format $format "${enc[@]}"
        done
        run csv1251 "$input" --make $make --format csv --encoding cp1251 --delimiter ';'
        run csv-tab-noheader "$input" --make $make --format csv --delimiter $'\t' --no-header "${enc[@]}"
        runx xlsx "$input" --make $make --format xlsx "${enc[@]}"
    done
done
e=/dev/null
for args in "--help" "-h" "--version" "--list-makes" "--list-fields" "--list-fields --encoding cp1251" "--note audi" "--note jeep" \
    "--note lada --encoding cp1251" "--note nosuch" "--note" "--make" "--make nosuch" "--make $(printf 'a\033[31mb')" \
    "--format" "--format xml" "--delimiter" "--delimiter ab" "--delimiter $(printf '\n')" "--delimiter ;" "--no-header" \
    "--encoding koi8" "--bogus" "-x" "--note audi --list-makes" "--list-fields WAU" "-o" "-o /nonexistent/dir/f" \
    "--format xlsx --delimiter ;" "--make=audi WAUZZZ44ZMN012345" "-m audi wauzzz44zmn012345" "-maudi WAU" "-- --help" \
    "--format csv --format json WAU" "WAUZZZ44ZMN012345 XTA21093 $(printf 'WAU\033x') $(printf 'WAU\xff')" \
    "--format json $(printf 'W\tAU') $(printf 'WAU\xc3')" "--encoding cp1251 $(printf 'XTA\xc6\x98')" "-f labels -m jeep 1j4gz58svc12345678901"; do
    # shellcheck disable=SC2086
    run "args" "$e" $args
done
echo "$n comparisons, $fail differ; xlsx files identical as whole files: $whole"
rm -rf "$w"
