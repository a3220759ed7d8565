#!/usr/bin/env bash
# Builds the Debian package of the program: build/orlena_<version>_<arch>.deb, installed on
# Debian 12 with `apt-get install ./orlena_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
cd build
cpack -G DEB
ls -1 "$PWD"/orlena_*.deb
