#!/usr/bin/env bash
# Configures and builds the project in ./build: with Ninja when installed (scripts/install-deps.sh
# installs it), as Release, which optimises as RelWithDebInfo does (-O2) without the debug
# information that took a third of the compiling and most of the linking. For a debugger:
# cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo && cmake --build build
set -euo pipefail
cd "$(dirname "$0")/.."
generator=()
# An existing build folder keeps the generator it was made with: CMake refuses another one.
if [ ! -f build/CMakeCache.txt ] && command -v ninja >/dev/null; then
  generator=(-G Ninja)
fi
cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)"
