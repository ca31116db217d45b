#!/usr/bin/env bash
# Checks workflow files against the hosted service's schema, with the
# validator that package-lock.json beside this script pins.
#   tools/workflow_check/validate.sh FILE...   checks them
#   tools/workflow_check/validate.sh --folder  prints where the validator goes
# tools/install_tools.sh installs it there; a new pin gets a new folder.
set -euo pipefail
here=$(dirname "$0")
cache=${XDG_CACHE_HOME:-$HOME/.cache}/pawns-and-tasks
folder=$cache/workflow-check-$(sha256sum "$here/package-lock.json" | cut -c1-16)
if [ "${1:-}" = --folder ]; then
    echo "$folder"
    exit 0
fi
if [ ! -x "$folder/node_modules/.bin/action-validator" ]; then
    echo "workflow validator: not installed in $folder (run tools/install_tools.sh)" >&2
    exit 1
fi
for file in "$@"; do
    "$folder/node_modules/.bin/action-validator" "$file"
done
