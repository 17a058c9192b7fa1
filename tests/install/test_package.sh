#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 ocean-gulfs developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a sponsor checks it: the last commit's `git archive` as the orig
# tarball (without debian/, which the Debian tarball carries), built twice by
# dpkg-buildpackage as an ordinary user under different folders, umasks, time zones, locales
# and (as root) users, a while apart. The two .debs must be the
# same to the byte; the first is checked by lintian (source and binary, no error, warning or
# override), hardening-check, for a RUNPATH, for the build's paths, its files, its
# dependencies and its versions, and the SBOM scripts/deb.sh wrote.
# Usage: test_package.sh SOURCE_DIR VERSION GULF_COUNT [--all]
# With OCEAN_GULFS_PACKAGE_BUILT=DIR, what scripts/deb.sh wrote there (from the same commit,
# with the tests) is the first build, and only the second is made here.
# Skips (77), naming why, outside a git checkout or without dpkg-buildpackage, the
# Build-Depends, lintian or hardening-check; with --all (OCEAN_GULFS_ALL_TESTS) it fails then.
set -euo pipefail
source_dir=$1
version=$2
gulfs=$3
all=${4:-}
skip() {
    echo "skipped: $*"
    [ -z "$all" ] || exit 1
    exit 77
}
[ "$(git -C "$source_dir" rev-parse --show-toplevel 2>/dev/null)" = "$source_dir" ] ||
    skip "$source_dir is not a git checkout (the orig tarball is its last commit)"
for tool in dpkg-buildpackage lintian hardening-check; do
    command -v "$tool" >/dev/null || skip "no $tool here"
done
# The build itself runs without the test tools, as DEB_BUILD_OPTIONS=nocheck.
(cd "$source_dir" && dpkg-checkbuilddeps -P nocheck) 2>&1 ||
    skip "the Build-Depends are not all installed"

work=$(mktemp -d)
# OCEAN_GULFS_KEEP=1 keeps the two builds for a closer look.
[ -n "${OCEAN_GULFS_KEEP:-}" ] && echo "builds in $work" || trap 'rm -rf "$work"' EXIT
failures=0
check() { # description, command...
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

debian_version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
upstream=${debian_version%-*}
orig=ocean-gulfs_$upstream.orig.tar.gz
git -C "$source_dir" archive --format=tar.gz --prefix="ocean-gulfs-$upstream/" \
    -o "$work/$orig" HEAD ':(exclude)debian'
cp -r "$source_dir/debian" "$work/debian"
chmod -R a+rX "$work"

# As root, each build is another ordinary user's: nobody, and a user with no name at all.
users=("" "")
[ "$(id -u)" -ne 0 ] || users=(65534:65534 4242:4242)
build() { # folder umask TZ locale user
    local top=$1 mask=$2 zone=$3 locale=$4 user=$5 as=()
    mkdir -p "$top" "$top.home"
    cp "$work/$orig" "$top/"
    if [ -n "$user" ]; then
        chown -R "$user" "$top" "$top.home"
        as=(setpriv --reuid="${user%:*}" --regid="${user#*:}" --clear-groups)
    fi
    "${as[@]}" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$top.home" TZ="$zone" \
        LC_ALL="$locale" DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" \
        bash -c 'umask "$1" && cd "$2" && tar -xzf "$3" && cd "ocean-gulfs-$4" &&
                 cp -r "$5" . && dpkg-buildpackage -us -uc' build "$mask" "$top" "$orig" \
        "$upstream" "$work/debian" \
        >"$top.log" 2>&1 ||
        { tail -40 "$top.log"; echo "FAILED: dpkg-buildpackage in $top"; exit 1; }
}
first=$work/a
second=$work/elsewhere/with/a/longer/path
first_log=$first.log
built=${OCEAN_GULFS_PACKAGE_BUILT:-}
if [ -n "$built" ]; then
    first=$built
    first_log=$built/build.log
    # (Where it was built, as its compiles name it.)
    first_path=$(grep -om1 -- '-ffile-prefix-map=[^=]*=\.' "$first_log" | head -1 |
        sed 's/^-ffile-prefix-map=//; s/=\.$//')
    first_path=${first_path:-$work}
else
    build "$first" 022 UTC C.UTF-8 "${users[0]}"
    first_path=$first
fi
sleep 1 # a later second: no time of the build may show
build "$second" 0002 UTC-14 C "${users[1]}"
deb=ocean-gulfs_${debian_version}_$(dpkg --print-architecture).deb
echo "$(git -C "$source_dir" rev-parse --short HEAD): $deb"
sha256sum "$first/$deb" "$second/$deb" | sed "s|$work/||"

# The two builds' packages, the program's and its debug symbols', to the byte.
for made in "$deb" "ocean-gulfs-dbgsym_${debian_version}_$(dpkg --print-architecture).deb"; do
    check "$made the same from both builds" cmp "$first/$made" "$second/$made"
done

# What Debian's archive checks every upload with: no error, no warning, nothing hidden by an
# override. (Informational tags are printed; docs/install-debian.md explains the ones left.) A first
# upload closes its ITP bug, which the sponsor files: until then its warning is left out here.
changes=$first/ocean-gulfs_${debian_version}_$(dpkg --print-architecture).changes
echo "--- lintian $(lintian --version)"
lintian_output=$(lintian --fail-on error,warning --display-info --pedantic --show-overrides \
    --suppress-tags initial-upload-closes-no-bugs "$changes" 2>&1) &&
    lintian_status=0 || lintian_status=$?
echo "$lintian_output"
check "lintian passes on the source and the binary" test "$lintian_status" -eq 0
no_overrides() { ! grep -q '^O: ' <<<"$lintian_output"; }
check "lintian finds no overrides" no_overrides

dpkg-deb -x "$first/$deb" "$work/unpacked"
program=$work/unpacked/usr/bin/ocean-gulfs
# PIE, the stack protector, read-only relocations and immediate binding as hardening-check
# finds them. Fortify it finds only where the compiler knew a buffer's size, and the program's
# own code has no such call (its memcpy and memmove come inlined from Qt's and the C++
# library's containers): that every compile had _FORTIFY_SOURCE is read from the build's log.
echo "--- hardening-check"
# Control-flow and branch protection (Debian 13's checks) are not among Debian 12's flags, so
# the four are read from hardening-check's lines rather than from its exit status.
hardening=$(hardening-check --verbose "$program" || true)
sed "s|$work/||" <<<"$hardening"
for feature in "Position Independent Executable" "Stack protected" "Read-only relocations" \
    "Immediate binding"; do
    check "hardening-check: $feature" grep -q "^ $feature: yes" <<<"$hardening"
done
compiles=$(grep -E '/usr/bin/c\+\+ .* -c [^ ]*/src/[^ ]*\.cpp$' "$first_log" || true)
unfortified=$(grep -vE -- '-D_FORTIFY_SOURCE=[23]' <<<"$compiles" || true)
check "every compile of the program's sources fortified ($(wc -l <<<"$compiles") of them)" \
    test -n "$compiles" -a -z "$unfortified"
runpath=$(readelf -d "$program" | grep -E 'RUNPATH|RPATH' || true)
check "no RUNPATH or RPATH${runpath:+ ($runpath)}" test -z "$runpath"
# Nothing of either build's folders, or of this machine's home and cache, in the program.
python3 "$source_dir/tests/buildpaths.py" --forbid "$work" --forbid "$source_dir" \
    --forbid "$first_path" "$program" | sed "s|$work/||"
check "no build path in the program" test "${PIPESTATUS[0]}" -eq 0

id=$(sed -n 's/^Icon=//p' "$source_dir/data/"*.desktop)
expected="usr/bin/ocean-gulfs
usr/share/applications/$id.desktop
usr/share/doc/ocean-gulfs/changelog.Debian.gz
usr/share/doc/ocean-gulfs/changelog.gz
usr/share/doc/ocean-gulfs/copyright
usr/share/icons/hicolor/32x32/apps/$id.png
usr/share/icons/hicolor/scalable/apps/$id.svg
usr/share/man/bg/man1/ocean-gulfs.1.gz
usr/share/man/man1/ocean-gulfs.1.gz
usr/share/metainfo/$id.metainfo.xml"
contents=$(dpkg-deb -c "$first/$deb" | awk '{print $6}' | grep -v '/$' | sed 's|^\./||' | sort)
check "package files" test "$contents" = "$expected"
folder_modes=$(dpkg-deb -c "$first/$deb" | awk '$6 ~ /\/$/ {print $1}' | sort -u)
check "package folders are 0755 (umask 0002 in the second build)" \
    test "$folder_modes" = "drwxr-xr-x"
# The upstream history and Debian's are each where Debian keeps them.
check "the upstream changelog is CHANGELOG.md" \
    cmp <(zcat "$work/unpacked/usr/share/doc/ocean-gulfs/changelog.gz") "$source_dir/CHANGELOG.md"
check "the copyright is debian/copyright" \
    cmp "$work/unpacked/usr/share/doc/ocean-gulfs/copyright" "$source_dir/debian/copyright"
# One version everywhere: the project's, CHANGELOG.md's newest, the package's.
check "debian/changelog is of version $version" test "$upstream" = "$version"
newest=$(sed -n 's/^## \([^ ]*\) .*/\1/p' "$source_dir/CHANGELOG.md" | head -1)
check "CHANGELOG.md's newest release is $version" test "$newest" = "$version"
check "the package's description names the $gulfs gulfs" \
    grep -q " $gulfs gulfs" <<<"$(dpkg-deb -f "$first/$deb" Description)"
# Every time in the package is debian/changelog's, not the build's.
epoch=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Timestamp)
times=$(dpkg-deb --fsys-tarfile "$first/$deb" | tar -tv --full-time --utc |
    awk '{print $4 "T" $5}' | sort -u)
check "every file's time is the changelog's" \
    test "$times" = "$(date -u -d "@$epoch" +%Y-%m-%dT%H:%M:%S)"

depends=$(dpkg-deb -f "$first/$deb" Depends)
depended=$(tr '|,' '\n\n' <<<"$depends" | awk '{print $1}')
# Each library the program links is named through the package that holds it on this release
# (libqt6core6 on Debian 12, libqt6core6t64 on Debian 13, ...).
for library in $(objdump -p "$program" | awk '/NEEDED/ {print $2}'); do
    # (awk reads all of ldconfig's list: leaving early would end ldconfig by SIGPIPE.)
    path=$(ldconfig -p | awk -v lib="$library" '$1 == lib && /x86-64/ && !found {found = $NF}
                                              END {print found}')
    # dpkg may know the library by its path before or after the /usr merge.
    package=$( (dpkg -S "$path" || dpkg -S "$(readlink -f "$path")") 2>/dev/null | head -1 |
               cut -d: -f1 || true)
    check "depends on $package (for $library)" grep -qxF "$package" <<<"$depended"
done
# What is loaded at run time: the platform plugin and the font the window is laid out for.
for needed in qt6-qpa-plugins fonts-liberation2; do
    check "depends on $needed" grep -qxF "$needed" <<<"$depended"
done

# The SBOM scripts/deb.sh writes beside the package (tests/sbom): the Debian packages of the
# libraries the program loads, each with the NTIA minimum elements.
sbom=$first/ocean-gulfs_${debian_version}_$(dpkg --print-architecture).spdx.json
if [ -n "$built" ]; then
    files=()
    for file in "$first"/*.deb "$first"/*.dsc "$first"/*.tar.*; do files+=(--file "$file"); done
    check "the SBOM" /usr/bin/python3 "$source_dir/tests/sbom/test_sbom.py" --sbom "$sbom" \
        --binary "$program" "${files[@]}"
else
    echo "(no SBOM: scripts/deb.sh writes it, and the first build was made here)"
fi

echo "$failures failed"
[ "$failures" -eq 0 ]
