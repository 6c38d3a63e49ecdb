#!/usr/bin/env bash
# Runs an MD2 program as run_program_test.sh does when Debian's assimp-testmodels gives it the
# models linked beside the module (77: not installed).
set -eu
[ -f /usr/share/assimp/models/MD2/sydney.md2 ] || exit 77
exec "$(dirname "$0")/run_program_test.sh" "$@"
