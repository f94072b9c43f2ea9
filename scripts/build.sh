#!/usr/bin/env bash
# Configures and builds one configuration of the tree.
#   scripts/build.sh release   optimised programs, in build/release
#   scripts/build.sh test      tests with AddressSanitizer and UndefinedBehaviorSanitizer, in build/test
#                              (line tables only: enough for the sanitizers' reports, and far quicker to link)
set -euo pipefail
cd "$(dirname "$0")/.."

config=${1:-release}
case "$config" in
  release) flags=(-DCMAKE_BUILD_TYPE=Release -DSURVEY_BUILD_TESTS=OFF) ;;
  test)    flags=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DSURVEY_SANITIZE=ON) ;;
  bench)   flags=(-DCMAKE_BUILD_TYPE=Release -DSURVEY_BUILD_TESTS=OFF -DSURVEY_BUILD_BENCH=ON) ;;
  *) echo "unknown configuration: $config (release, test or bench)" >&2; exit 2 ;;
esac

cmake -S . -B "build/$config" -G Ninja "${flags[@]}"
cmake --build "build/$config" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
