# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the release scripts (windows.sh, web.sh): releases are made on Debian 13 alone,
# which has the one Qt they are built with (6.8.2) and emscripten. Elsewhere the script runs
# itself again in the Debian 13 root that scripts/test-release.sh keeps (needs root or sudo).
#   release_elsewhere OUT_DIR MODE SCRIPT ARGS...   returns only on Debian 13
# A release is made from committed source only, so that its files are what its source
# archive rebuilds:
#   refuse_uncommitted MODE ALLOWED   exits with a message when the tree has changes, unless
#                                     MODE is one of ALLOWED (the development modes)

# The checkout's top folder when it is a git checkout of its own (not an unpacked archive
# that happens to lie in one).
in_git() {
    [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]
}

refuse_uncommitted() { # mode allowed-modes
    local mode=$1
    case " $2 " in *" $mode "*) return 0 ;; esac
    if ! in_git; then
        echo "$0: a release is made from a git checkout (its source archive is its commit);" \
             "here, \`$0 dev\` builds and tests the tree${exe_hint:+, and $exe_hint}" >&2
        exit 1
    fi
    if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
        echo "$0: refusing to make release files from a tree with uncommitted changes:" >&2
        git status --short --untracked-files=no | sed 's/^/    /' >&2
        echo "Commit (or stash) them first, so that what is released is what its source" \
             "gives. To build and test the working tree as it is, without release files:" \
             "\`$0 dev\`${exe_hint:+; $exe_hint}." >&2
        exit 1
    fi
}

release_elsewhere() { # out-dir mode script args...
    local out=$1 mode=$2 version
    shift 2
    version=$(. /etc/os-release && echo "${ID:-}:${VERSION_ID:-}")
    [ "$version" != debian:13 ] || return 0
    echo "=== $(basename "$1" .sh): made on Debian 13; building in a Debian 13 root"
    local sudo=() tree=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    # A development build takes the working tree as it is; a release, the commit; a rebuild
    # from an unpacked source archive, its files.
    [ "$mode" != dev ] && [ "$mode" != exe ] && in_git || tree=(--working-tree)
    exec "${sudo[@]}" bash scripts/test-release.sh trixie "${tree[@]}" --out "$out" -- bash "$@"
}

# The release's SBOM (SPDX 2.3), from the evidence notices.py wrote of what was linked:
#   write_sbom BUILD_DIR QT_PREFIX OUT FILE...
write_sbom() {
    local build=$1 qt=$2 out=$3 package
    shift 3
    local files=()
    for file in "$@"; do files+=(--file "$file"); done
    package=$(dpkg-query -W -f='${Version}' qt6-base-dev)
    upstream=${package%%+*}
    /usr/bin/python3 packaging/windows/notices.py sbom --evidence "$build/third-party.json" \
        --qt "$(realpath "$qt")" --name ocean-gulfs \
        --version "$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")" \
        --licence GPL-3.0-or-later --qt-version "${upstream%%-*}" --qt-package "$package" \
        --supplier "$(sed -n 's/^OCEAN_GULFS_PUBLISHER:[A-Z]*=//p' "$build/CMakeCache.txt")" \
        --epoch "${SOURCE_DATE_EPOCH:-946684800}" "${files[@]}" --out "$out"
}
