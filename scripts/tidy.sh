#!/usr/bin/env bash
# Runs clang-tidy (checks in .clang-tidy) over the application, the simulator
# and the document generator, using the compile commands of a configured build
# folder, without building anything:
#   scripts/tidy.sh [BUILD_DIR] [run-clang-tidy options...]
# BUILD_DIR defaults to build-asan; it needs only to be configured (cmake -S . -B DIR).
# One job by default (JOBS=n for more); exit status 1 when any finding is reported.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
dir=${1:-build-asan}
(($#)) && shift
if [[ ! -f $dir/compile_commands.json ]]; then
  echo "tidy.sh: $dir/compile_commands.json is missing; configure the build first" >&2
  exit 2
fi
tidy=$(command -v run-clang-tidy || command -v run-clang-tidy-14 || true)
if [[ -z $tidy ]]; then
  echo "tidy.sh: run-clang-tidy is not installed (Debian package clang-tidy)" >&2
  exit 2
fi
# Only our translation units: not tests/, bench/, nor Qt's moc files in the build folder.
files="^${root}/(src|sim|docs/generator)/.*\.cpp$"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
nice -n 10 "$tidy" -p "$dir" -j "${JOBS:-1}" -quiet "$@" "$files" 2>&1 | tee "$log"
# run-clang-tidy's own status does not reflect warnings; a finding is a line with a check name.
# run-clang-tidy always asks for colour: the escape codes go before the match.
! sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -Eq '(warning|error): .*\[[A-Za-z0-9.,-]+\]$'
