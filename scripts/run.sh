#!/usr/bin/env bash
# Installs what is missing, builds, and starts Quorvel on its program folder build/app.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec build/app/quorvel "$@"
