#!/usr/bin/env bash
# The Debian package as a player gets it: scripts/make-package builds it (a
# Release build of its own, never the sanitised one), its control fields and
# file list are checked, lintian must find no error, and the programs unpacked
# into a scratch root must run from there, finding their data in that root's
# usr/share/plindle and keeping the machine file in the player's data folder.
#
#   run_package_case.sh SOURCE_DIR WORK_DIR VERSION
#
# Exit status 77 (skipped) when the packaging tools are missing.
set -euo pipefail
src=$1 work=$2 version=$3

for tool in dpkg-deb dpkg-shlibdeps lintian readelf file; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is missing (scripts/install-deps installs it)"
    exit 77
  fi
done

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

build=$work/build
mkdir -p "$work"
if ! JOBS=${JOBS:-2} "$src/scripts/make-package" "$build" >"$work/make-package.log" 2>&1; then
  tail -n 40 "$work/make-package.log"
  echo "FAILED: scripts/make-package"
  exit 1
fi
deb=$(tail -n 1 "$work/make-package.log")
echo "package: $deb"
[ "$(basename "$deb")" = "plindle_${version}_$(dpkg --print-architecture).deb" ] ||
  fail "the package's file name is $(basename "$deb")"

# The control fields.
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = plindle ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), the project's is $version"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ -z "$(field Homepage)" ] || fail "a Homepage: $(field Homepage)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
# What dpkg-shlibdeps found in the programs: the C library, Qt's widgets and OpenAL Soft.
depends=$(field Depends)
for lib in libc6 libstdc++6 libqt6widgets6 libopenal1 libqt6svg6 libqt6charts6; do
  [[ ", $depends," == *", $lib ("* ]] || fail "Depends lacks $lib: $depends"
done
[[ "$(field Recommends)" == *fonts-liberation* ]] || fail "Recommends: $(field Recommends)"

# The files: exactly those of an installed copy, every one under usr/.
expected=$(
  {
    printf '%s\n' usr/games/plindle usr/games/plindle-cli \
      usr/share/plindle/help/help.htm usr/share/plindle/factory/game.dat \
      usr/share/applications/plindle.desktop usr/share/icons/hicolor/256x256/apps/plindle.png \
      usr/share/man/man6/plindle.6.gz usr/share/man/man6/plindle-cli.6.gz \
      usr/share/doc/plindle/copyright usr/share/doc/plindle/changelog.gz
    for f in "$build"/sounds/*.wav; do echo "usr/share/plindle/sounds/${f##*/}"; done
    for f in "$src"/assets/help/*.png; do echo "usr/share/plindle/help/${f##*/}"; done
  } | sort
)
contents=$(dpkg-deb --contents "$deb")
files=$(awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' <<<"$contents" | sort)
if [ "$files" != "$expected" ]; then
  fail "the package's files differ from an installed copy's (< expected, > packed):"
  diff <(echo "$expected") <(echo "$files") || true
fi
[ "$(grep -c '\.wav$' <<<"$files")" -eq 17 ] || fail "not 17 cues"
awk '{ print $6 }' <<<"$contents" | grep -v '^\./usr/' && fail "files outside usr/"
awk '$2 != "root/root" { print }' <<<"$contents" | grep . && fail "files not owned by root"

# Unpacked into a scratch root: nothing of the build in it.
root=$work/root
rm -rf "$root" "$work/player"
dpkg-deb -x "$deb" "$root"
for program in "$root"/usr/games/*; do
  readelf -d "$program" | grep -E 'RPATH|RUNPATH' && fail "${program##*/} has a run path"
  [[ "$(file -b "$program")" == *", stripped"* ]] || fail "${program##*/} is not stripped"
  readelf -d "$program" | grep -q BIND_NOW || fail "${program##*/} is not linked with -z now"
  readelf -lW "$program" | grep -q GNU_RELRO || fail "${program##*/} has no RELRO"
done
for dir in "$src" "$build"; do
  grep -rlaF -- "$dir" "$root" && fail "the path $dir is written in the files above"
  for gz in $(find "$root" -name '*.gz'); do
    zcat "$gz" | grep -qaF -- "$dir" && fail "the path $dir is written in $gz"
  done
done
gz_header=$(od -An -tx1 -j4 -N4 "$root/usr/share/man/man6/plindle.6.gz" | tr -d ' ')
[ "$gz_header" = 00000000 ] || fail "the manual page keeps a time stamp (gzip -n)"
zcat "$root/usr/share/doc/plindle/changelog.gz" | head -n 1 | grep -qF "plindle ($version)" ||
  fail "the changelog's first entry is not for $version"
zcat "$root/usr/share/man/man6/plindle.6.gz" | grep -q "^\.TH PLINDLE 6 .*$version" ||
  fail "the manual page of plindle is not of version $version"
head -n 1 "$root/usr/share/doc/plindle/copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"

# The desktop entry: in the Games menu, starting a program of the package by
# its name (found on the players' PATH, which has /usr/games).
desktop=$root/usr/share/applications/plindle.desktop
grep -qx 'Categories=Game;ArcadeGame;' "$desktop" || fail "the desktop entry's Categories"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ -x "$root/usr/games/${exec_line%% *}" ] || fail "Exec=$exec_line is not a program of the package"
grep -qx 'Icon=plindle' "$desktop" || fail "the desktop entry's Icon"

# The unpacked programs, run as a player with a home of their own. The root is
# writable here, as /usr is for root: the machine file must go to the
# player's data folder all the same.
player=$work/player
mkdir -p "$player/home"
(cd "$root" && find . | sort) >"$work/root-before.txt"
run() {
  env -i PATH=/usr/bin:/bin HOME="$player/home" XDG_DATA_HOME="$player/data" \
    QT_QPA_PLATFORM=offscreen "$@"
}
paths=$(run "$root/usr/games/plindle" --paths 2>&1) || fail "plindle --paths: $paths"
grep -qx "sounds $root/usr/share/plindle/sounds" <<<"$paths" || fail "the cues are looked for elsewhere: $paths"
grep -qx "help $root/usr/share/plindle/help/help.htm" <<<"$paths" ||
  fail "the help page is looked for elsewhere: $paths"

cat >"$work/game.txt" <<'EOF'
# a losing paid game with the reels forced to 5, 6 and 7
rnd 0.25 0.3125 0.375
click start
wait 20000
print credits reel1_pos reel2_pos reel3_pos
EOF
shot=$work/shot.png
rm -f "$shot"
if out=$(run "$root/usr/games/plindle" --script "$work/game.txt" --shot "$shot" --seed 1 2>&1); then
  [ "$out" = $'credits=19\nreel1_pos=5\nreel2_pos=6\nreel3_pos=7' ] ||
    fail "the window's script printed: $out"
  [ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "the shot is no PNG"
  size=$(stat -c %s "$shot")
  [ "$size" -gt 50000 ] || fail "the shot has only $size bytes"
  [[ "$(file -b "$shot")" =~ ([0-9]+)\ x\ ([0-9]+) ]] &&
    [ "${BASH_REMATCH[1]}" -ge 700 ] && [ "${BASH_REMATCH[2]}" -ge 500 ] ||
    fail "the shot is $(file -b "$shot")"
  cmp -s "$player/data/plindle/game.dat" "$root/usr/share/plindle/factory/game.dat" ||
    fail "the first start did not set the player's folder up with the factory machine file"
else
  fail "plindle --script --shot: $out"
fi

report=$(run "$root/usr/games/plindle-cli" simulate --games 1000 --seed 1) ||
  fail "plindle-cli simulate exited $?"
grep -q "^Plindle simulation: 1000 paid games, strategy basic, seed 1" <<<"$report" ||
  fail "plindle-cli simulate reported: $report"
grep -q "^Payout  " <<<"$report" || fail "the report has no payout: $report"

# The console's own default folder is the player's too: Exit saves there,
# and the next run reads it back.
out=$(printf 'set money_in 12.5\nclick exgam\n' | run "$root/usr/games/plindle-cli" script 2>&1) ||
  fail "plindle-cli script: $out"
out=$(echo 'print money_in' | run "$root/usr/games/plindle-cli" script 2>&1) ||
  fail "plindle-cli script: $out"
[ "$out" = money_in=12.5 ] || fail "the console read back $out from the player's folder"
(cd "$root" && find . | sort) >"$work/root-after.txt"
diff "$work/root-before.txt" "$work/root-after.txt" >/dev/null ||
  fail "the programs wrote into the installed tree: $(diff "$work/root-before.txt" "$work/root-after.txt")"

# lintian: no error; what it says is shown.
echo "lintian:"
lintian --fail-on error --display-info "$deb" 2>&1 | grep -v 'running with root privileges' || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || fail "lintian found errors"

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "the package $(basename "$deb") installs what it should and runs unpacked"
