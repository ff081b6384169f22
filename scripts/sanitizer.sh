#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test with
# leak detection, with gcc or with clang (CC=clang CXX=clang++ bash scripts/sanitizer.sh); the build
# folder is build-asan, or build-asan-clang for clang, unless BUILD_DIR names one.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/abhaengigkeiten.sh
# clang needs, besides itself, its sanitizer runtime and llvm-symbolizer, which names the functions of
# a report (the leak suppressions match those names); gcc's runtime comes with gcc and symbolizes
# itself. Debian's unversioned packages bring the versions that belong to its clang. Only this run
# needs them, so they are installed here, the same way as scripts/abhaengigkeiten.sh installs.
PAKETE=()
case "$(basename "${CXX:-c++}")" in
  clang*) BUILD_DIR="${BUILD_DIR:-build-asan-clang}"; PAKETE=(clang libclang-rt-dev llvm) ;;
  *) BUILD_DIR="${BUILD_DIR:-build-asan}" ;;
esac
fehlend=()
for p in "${PAKETE[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || fehlend+=("$p")
done
if [ ${#fehlend[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${fehlend[@]}" >/dev/null
fi
LAUNCHER=()
command -v ccache >/dev/null && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
# The collation extension for the stock sqlite3 shell stays uninstrumented (see CMakeLists.txt).
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${LAUNCHER[@]}" \
  -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$BUILD_DIR" -j"${JOBS:-$(nproc)}" "$@"
export QT_QPA_PLATFORM=offscreen
# Every finding ends its program with SIGABRT. CTest counts a program killed by a signal as failed
# even where the test expects a failing exit code (WILL_FAIL), so no test can pass over a report.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:abort_on_error=1"
# Every program runs with leak detection. Leaks inside the system's libraries are suppressed by the
# library function that leaks; the file gives each one's reason.
UNTERDRUECKUNGEN="$PWD/scripts/lsan-unterdrueckungen.txt"
export LSAN_OPTIONS="suppressions=$UNTERDRUECKUNGEN:print_suppressions=1"
cd "$BUILD_DIR"
rc=0
# A test that hangs (a window waiting for a key that never came) fails after half an hour instead
# of holding up the run.
ctest --output-on-failure --timeout 1800 -j"${JOBS:-$(nproc)}" || rc=$?
# Which suppressions matched, per test (CTest's log holds every test's output).
awk '/^[0-9]+\/[0-9]+ Testing: /{test=$3}
     /^Suppressions used:/{zeigen=1; next}
     zeigen && /^ *[0-9]+ +[0-9]+ /{print "  " test ": " $0; next}
     zeigen && !/^ *count/{zeigen=0}' Testing/Temporary/LastTest.log | sort | uniq -c |
  { echo "Unterdrückte Lecks (Anzahl Programmläufe, Test, Treffer, Bytes, Eintrag):"; cat; }
exit "$rc"
