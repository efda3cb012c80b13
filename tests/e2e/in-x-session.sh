#!/usr/bin/env bash
# Runs a command in a private X session (Xvfb with openbox, see x-session.sh):
#   in-x-session.sh WIDTHxHEIGHT COMMAND [ARG...]
# Exits with the command's code; EXPECTED_SCREEN tells the command the size.
set -euo pipefail
size=${1:?usage: in-x-session.sh WIDTHxHEIGHT COMMAND [ARG...]}
shift
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source-path=SCRIPTDIR source=x-session.sh
source "$here/x-session.sh"
trap xs_stop EXIT
trap 'exit 130' INT TERM
xs_start "$size" || exit 1
export EXPECTED_SCREEN=$size QT_QPA_PLATFORM=xcb
rc=0
"$@" || rc=$?
exit "$rc"
