#!/usr/bin/env bash
# Writes the records of the host calls anew (tests/calls/expected/) from the
# plug-ins as built in build/ (or the build folder given as $1), or from the
# plug-ins of another package folder given as $2 (for instance one built
# from an earlier commit, to show that a change keeps every call in place).
# Commit new records only for a change that alters a call on purpose, in a
# commit of their own whose message says why.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build}"
ninja -C "$build" kiv_plugins kiv_calls_tests >&2
KIV_CALLS_UPDATE=1 KIV_CALLS_PACKAGE="${2:-}" "$build/bin/kiv_calls_tests" --gtest_brief=1
git -C "$root" status --short -- tests/calls/expected
