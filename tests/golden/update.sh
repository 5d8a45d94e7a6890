#!/usr/bin/env bash
# Writes the golden expectations anew from the program as it is now built in
# build/ (or the build folder given as $1). Only for a change that alters an
# output on purpose: commit the new expectations in a commit of their own
# whose message says why they changed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build}"
ninja -C "$build" kiv kiv_plugins kiv_golden_tests >&2
KIV_GOLDEN_UPDATE=1 "$build/bin/kiv_golden_tests" --gtest_brief=1
git -C "$root" status --short -- tests/golden/expected
