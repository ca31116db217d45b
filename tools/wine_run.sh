#!/usr/bin/env bash
# Runs a Windows program under Wine, quietly, in a Wine prefix of its own.
#   tools/wine_run.sh PROGRAM.exe [ARGS...]
#   tools/wine_run.sh --start-server   keeps one Wine server up for a test run
#   tools/wine_run.sh --stop-server    ends it
set -euo pipefail
export WINEPREFIX=${PAWNS_WINEPREFIX:-${HOME:-/tmp}/.cache/pawns-wine}
export WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and asking for them would stall.
export WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"

case "${1:-}" in
--start-server)
    # The server and Wine's own services outlive this script: they must hold
    # none of the caller's pipes, or the caller waits for them to end.
    for fd in "/proc/$$/fd/"*; do
        fd=${fd##*/}
        [ "$fd" -gt 2 ] && eval "exec $fd>&-"
    done
    exec </dev/null >/dev/null 2>&1
    # A server still up from an earlier run is used as it is.
    wineserver -p || true
    # Makes the prefix on its first use and starts the services.
    exec wineboot ;;
--stop-server)
    wineserver -k 2>/dev/null || true
    exec wineserver -w ;;
*)
    exec wine "$@" ;;
esac
