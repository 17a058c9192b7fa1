#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The release commands make release files from committed source only: a clone with each kind
# of uncommitted change, and a copy outside git, are refused with a message before anything
# is built or installed.
# Usage: test_committed.sh SOURCE_DIR (skips, 77, outside a git checkout)
set -euo pipefail
source_dir=$1
if ! command -v git >/dev/null || [ "$(git -C "$source_dir" rev-parse --show-toplevel 2>/dev/null)" != "$source_dir" ]; then
    echo "skipped: $source_dir is not a git checkout (the test clones it)"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

check() { # case tree script expected-message
    local name=$1 tree=$2 script=$3 expected=$4 status=0
    (cd "$tree" && bash "$script" </dev/null >"$work/out" 2>&1) || status=$?
    if [ $status -ne 1 ] || ! grep -q "$expected" "$work/out" || [ -e "$tree/build" ]; then
        echo "FAILED: $name, $script: status $status, build/ $( [ -e "$tree/build" ] && echo made || echo none):"
        sed 's/^/    /' "$work/out"
        failed=1
    else
        echo "ok: $name, $script: $(head -1 "$work/out")"
    fi
}

changes=(
    "a changed file|echo '# changed' >> scripts/run.sh"
    "a staged change|echo '# staged' >> README.md && git add README.md"
    "a deleted file|git rm -q --cached LICENSE"
)
for change in "${changes[@]}"; do
    name=${change%%|*}
    clone=$work/clone
    rm -rf "$clone"
    git clone -q "$source_dir" "$clone"
    (cd "$clone" && eval "${change#*|}")
    for script in scripts/windows.sh scripts/web.sh scripts/deb.sh; do
        check "$name" "$clone" "$script" "refusing to make release files from a tree with uncommitted changes"
    done
done
copy=$work/copy
mkdir "$copy"
git -C "$source_dir" archive HEAD | tar -C "$copy" -xf -
for script in scripts/windows.sh scripts/web.sh scripts/deb.sh; do
    check "outside git" "$copy" "$script" "a release is made from a git checkout"
done
exit $failed
