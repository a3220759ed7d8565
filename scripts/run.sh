#!/usr/bin/env bash
# Installs what is missing, builds, creates the local databases in the workstation folder on
# the first run, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Sem tela gráfica: o programa precisa de uma sessão gráfica (variável DISPLAY vazia)." >&2
  echo "No display: start it from a desktop session, or under Xvfb (xvfb-run -a bash scripts/run.sh)." >&2
  exit 1
fi

folder="${ZENTARO_HOME:-$HOME/.local/share/zentaro/salao}"
if [ ! -e "$folder/ZENTSALAO22.FDB" ]; then
  echo "Primeira execução: criando os bancos de dados em $folder"
  ./build/tools/orlena-admin/orlena-admin init --folder "$folder"
fi
exec ./build/src/app/orlena "$@"
