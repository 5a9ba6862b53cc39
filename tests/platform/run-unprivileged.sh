#!/usr/bin/env bash
# Runs a test binary as an unprivileged user, for the cases that permission
# bits decide (root writes through them). Exits 77 (skipped) where that
# cannot be done: not root, no setpriv, or the binary out of that user's reach.
set -u
binary="$1"; shift
[[ $(id -u) -eq 0 ]] || { echo "not root: the normal run covers these cases"; exit 77; }
command -v setpriv >/dev/null || { echo "setpriv is missing"; exit 77; }
as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups --reset-env)
"${as_nobody[@]}" test -x "$binary" || { echo "the test binary is not reachable for an unprivileged user"; exit 77; }
scratch="$(mktemp -d)"
chmod 0777 "$scratch"
trap 'rm -rf "$scratch"' EXIT
"${as_nobody[@]}" env HOME="$scratch" TMPDIR="$scratch" "$binary" "$@"
