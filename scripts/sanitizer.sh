#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs all tests, with
# gcc or with clang (CC=clang CXX=clang++ bash scripts/sanitizer.sh); the build folder is build-asan,
# or build-asan-clang for clang, unless BUILD_DIR names one.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/abhaengigkeiten.sh
case "$(basename "${CXX:-c++}")" in
  clang*) BUILD_DIR="${BUILD_DIR:-build-asan-clang}" ;;
  *) BUILD_DIR="${BUILD_DIR:-build-asan}" ;;
esac
LAUNCHER=()
command -v ccache >/dev/null && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
# The collation extension for the stock sqlite3 shell stays uninstrumented (see CMakeLists.txt).
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${LAUNCHER[@]}" \
  -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$BUILD_DIR" -j"${JOBS:-$(nproc)}" "$@"
export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# LeakSanitizer runs for the test programs below, whose code and windows are known to free what
# they take; a leak there fails the test. The others run without it.
LECKSUCHE='^(elster|elster_fenster|auswertungen|auswertungen_fenster|eric|dao|data)$'
cd "$BUILD_DIR"
rc=0
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" ctest --output-on-failure -j"${JOBS:-$(nproc)}" -R "$LECKSUCHE" || rc=$?
ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" ctest --output-on-failure -j"${JOBS:-$(nproc)}" -E "$LECKSUCHE" || rc=$?
exit "$rc"
