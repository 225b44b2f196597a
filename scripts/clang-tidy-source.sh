#!/usr/bin/env bash
# The build's clang-tidy step (CMake option KVX2_CLANG_TIDY). CMake calls it as
#   clang-tidy-source.sh CLANG_TIDY [OPTIONS...] SOURCE -- COMPILE COMMAND...
# It runs that clang-tidy unchanged, except on the moc sources that Qt generates
# into the build's *_autogen folders: they are not ours to fix.
for arg; do
  [[ $arg == -- ]] && break
  [[ $arg == *_autogen/* ]] && exit 0
done
exec "$@"
