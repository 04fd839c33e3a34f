#!/usr/bin/env bash
# Builds the Debian package from the build tree (with umask 000) and checks it unpacked, without
# installing it: every folder is 0755 and every file 0644 or 0755; its dependencies, computed
# from the binaries, name the Qt 6 libraries; the unpacked vindecode decodes a VIN and vin
# starts; the desktop entry is valid and names a program and an icon that the package holds; the
# manual pages are there; the copyright file is machine-readable and holds LICENSE, the
# changelog names this version; lintian reports no error and no warning, and every other tag it
# reports is one that lintian-tags (beside this script) lists with its reason.
#   check-deb.sh CPACK CPACK_CONFIG VERSION
set -euo pipefail
cpack=$1 config=$2 version=$3
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Built with nothing masked, so that a mode the build leaves to the umask shows as 0777 or 0666.
if ! (umask 000 && "$cpack" -G DEB --config "$config" -B "$work/out") >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  fail "cpack -G DEB"
fi
debs=("$work"/out/vin-decoder_"$version"_*.deb)
[ -f "${debs[0]}" ] || fail "no vin-decoder_${version}_*.deb among: $(ls "$work/out")"
deb=${debs[0]}
echo "package: $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# The package names alone, one a line (a later Debian adds t64 to some).
names=$(tr ',|' '\n\n' <<<"$depends" | sed -e 's/(.*)//' -e 's/ //g' -e 's/t64$//')
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6 libc6; do
  grep -qxF "$lib" <<<"$names" || fail "Depends names no $lib"
done

outside=$(dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -v -e '^\./$' -e '^\./usr/' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"

# Folders 0755, files 0644, or 0755 for programs.
modes=$(dpkg-deb -c "$deb" | awk '
  /^d/ && $1 != "drwxr-xr-x" { print }
  /^-/ && $1 != "-rw-r--r--" && $1 != "-rwxr-xr-x" { print }
  !/^[-dl]/ { print }')
[ -z "$modes" ] || fail "modes other than 0755 for folders and 0644 or 0755 for files: $modes"
echo "modes: folders 0755, files 0644 or 0755 (built with umask 000)"

dpkg-deb -x "$deb" "$work/root"
usr=$work/root/usr

decoded=$("$usr/bin/vindecode" wauzzz44zmn012345)
grep -qx 'Модель : 100' <<<"$decoded" || fail "vindecode printed: $decoded"
[ "$("$usr/bin/vindecode" --version)" = "vindecode $version" ] || fail "vindecode --version"
echo "vindecode: $(sed -n 3p <<<"$decoded")"

# The program runs until it is stopped: 124 from timeout is a program that started and stayed up.
status=0
QT_QPA_PLATFORM=offscreen timeout 2 "$usr/bin/vin" >"$work/vin.log" 2>&1 || status=$?
[ "$status" -eq 124 ] || { cat "$work/vin.log" >&2; fail "vin ended with status $status"; }

entry=$usr/share/applications/vin-decoder.desktop
[ -f "$entry" ] || fail "no desktop entry"
validation=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $validation"
[ -z "$validation" ] || fail "desktop-file-validate: $validation"
grep -qx 'Name=Расшифровка VIN' "$entry" || fail "the entry's name"
program=$(sed -n 's/^Exec=//p' "$entry")
[ -x "$usr/bin/${program%% *}" ] || fail "Exec=$program is not in the package"
icon=$(sed -n 's/^Icon=//p' "$entry")
for size in 16 22 24 32 48 64 128 256; do
  png=$usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
  [ -f "$png" ] || fail "no $size px icon"
  # A PNG's header: the signature, then width and height as 32-bit big-endian numbers.
  read -r -a header <<<"$(od -An -tu1 -w24 -N24 "$png")"
  [ "${header[1]} ${header[2]} ${header[3]}" = "80 78 71" ] || fail "$png is no PNG"
  width=$(( (header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19] ))
  height=$(( (header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23] ))
  [ "$width $height" = "$size $size" ] || fail "$png is $width by $height"
done
[ -f "$usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon"
echo "entry: Exec=$program Icon=$icon, valid"

for page in man1/vindecode.1.gz ru/man1/vindecode.1.gz man1/vin.1.gz ru/man1/vin.1.gz; do
  gzip -dc "$usr/share/man/$page" | grep -q '^\.TH ' || fail "no manual page $page"
done
echo "manual pages: vindecode(1), vin(1), English and Russian"

# The licence: a copyright file in the machine-readable format whose licence text is LICENSE's.
doc=$usr/share/doc/vin-decoder
[ -f "$doc/copyright" ] || fail "no $doc/copyright"
[ "$(head -1 "$doc/copyright")" = \
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "the copyright file is not in the machine-readable format"
holder=$(sed -n 's/^Copyright (c) //p' "$root/LICENSE")
grep -qxF "Copyright: $holder" "$doc/copyright" || fail "the copyright file does not name $holder"
# The standalone licence paragraph, back to plain lines, against LICENSE after its copyright line.
licence=$(awk '/^License: Expat$/ { n++; next } n == 2 && /^ / { print }' "$doc/copyright" |
          sed -e 's/^ //' -e 's/^\.$//')
[ -n "$licence" ] && [ "$licence" = "$(sed '1,/^Copyright (c) /d' "$root/LICENSE" | sed '1{/^$/d}')" ] ||
  fail "the copyright file's licence text is not LICENSE's"
gzip -dc "$doc/changelog.gz" | head -1 | grep -q "^vin-decoder ($version) " ||
  fail "changelog.gz does not begin with version $version"
echo "copyright: machine-readable, $holder, the MIT (Expat) licence; changelog.gz: $version"

# lintian: no errors and no warnings; informational, pedantic and experimental tags only where
# lintian-tags gives the reason (a tag listed there but no longer reported is an error too, so
# that the list stays true).
status=0
lintian --display-info --display-experimental --pedantic --tag-display-limit 0 "$deb" \
  >"$work/lintian.log" 2>"$work/lintian.err" || status=$?
[ "$status" -le 1 ] || { cat "$work/lintian.err" >&2; fail "lintian ended with status $status"; }
# Lines such as "I: vin-decoder: hardening-no-bindnow [usr/bin/vin]": the severity and the tag.
reported=$(awk '/^[EWIPX]: / { print substr($1, 1, 1), $3 }' "$work/lintian.log" | sort -u)
listed=$( (grep -v -e '^#' -e '^[[:space:]]*$' "$here/lintian-tags" || true) | awk '{ print $1 }' | sort -u)
problems=()
while read -r severity tag; do
  [ -n "$tag" ] || continue
  case $severity in
    E|W) problems+=("$severity: $tag") ;;
    *) grep -qxF "$tag" <<<"$listed" || problems+=("$severity: $tag, not listed in lintian-tags") ;;
  esac
done <<<"$reported"
while read -r tag; do
  [ -n "$tag" ] || continue
  awk '{ print $2 }' <<<"$reported" | grep -qxF "$tag" ||
    problems+=("$tag is listed in lintian-tags but lintian no longer reports it")
done <<<"$listed"
if [ ${#problems[@]} -gt 0 ]; then
  cat "$work/lintian.log" >&2
  fail "lintian: $(printf '%s; ' "${problems[@]}")"
fi
echo "lintian $(lintian --print-version): no errors, no warnings; listed tags: $(tr "\n" " " <<<"$listed")"
