#!/usr/bin/env bash
# Instructions per wage-tax computation of 2024, counted by valgrind's callgrind on a Release build:
# class I monthly, class V with an other payment, and December. Only the computation itself is
# counted (LohnsteuerBerechnen), as the difference of a run with 2,000 and one with 1,000
# computations, so that the figure does not depend on the machine or on start-up work.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v valgrind >/dev/null; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq valgrind >/dev/null
fi
BUILD_DIR="${BUILD_DIR:-build-release}"
LAUNCHER=()
command -v ccache >/dev/null && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release "${LAUNCHER[@]}" >/dev/null
cmake --build "$BUILD_DIR" -j"${JOBS:-$(nproc)}" --target bench_lohnsteuer >/dev/null
programm="$BUILD_DIR/bench/bench_lohnsteuer"
[ -x "$programm" ] || programm="$(find "$BUILD_DIR" -name bench_lohnsteuer -type f -perm -u+x | head -n1)"

arbeit="$(mktemp -d)"
trap 'rm -rf "$arbeit"' EXIT

# Instructions of n computations of one case, inside LohnsteuerBerechnen only.
zaehlen() {
  local fall="$1" n="$2" aus="$arbeit/callgrind.$1.$2"
  valgrind --tool=callgrind --callgrind-out-file="$aus" \
    --toggle-collect='lohnsteuer::LohnsteuerBerechnen(*' \
    "$programm" --instruktionen "$fall" "$n" >/dev/null 2>&1
  awk '/^(summary|totals):/ { print $2; exit }' "$aus"
}

je_berechnung() {
  local a b
  a="$(zaehlen "$1" 1000)"
  b="$(zaehlen "$1" 2000)"
  echo $(( (b - a) / 1000 ))
}

echo "2024 Klasse I: $(je_berechnung klasse1) Instruktionen je Berechnung"
echo "2024 Klasse V sonstiger Bezug: $(je_berechnung klasse5) Instruktionen je Berechnung"
echo "2024 Dezember: $(je_berechnung dezember) Instruktionen je Berechnung"
