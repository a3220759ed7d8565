#!/usr/bin/env bash
# Installs what is missing (the Firebird server included), starts the server on
# 127.0.0.1:3050, builds and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --with-server

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
if ! (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; then
  $SUDO /etc/init.d/firebird3.0 start
  for _ in $(seq 1 50); do
    (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null && break
    sleep 0.2
  done
fi
# The server's administrator password is made at installation; the tests log in with it.
if [ -z "${ORLENA_DB_PASSWORD:-}" ]; then
  ORLENA_DB_PASSWORD="$($SUDO sed -n 's/^ISC_PASSWORD="\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' /etc/firebird/3.0/SYSDBA.password)"
  export ORLENA_DB_PASSWORD
fi
export ORLENA_TEST_SERVER="${ORLENA_TEST_SERVER:-127.0.0.1}"

bash scripts/build.sh
cd build
ctest --output-on-failure -j "$(nproc)"
