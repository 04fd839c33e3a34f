# The batch that the command-line benchmarks share, sourced by them: vins COUNT writes COUNT
# 17-character VINs, one a line, always the same for the same COUNT.

# Every make's world manufacturer codes with random characters after them, and a share of Audi
# VINs that decode in every field: the mix of --make auto.
vins() {
    awk -v n="$1" 'BEGIN {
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
    }'
}
