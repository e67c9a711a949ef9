#!/usr/bin/env bash
# Follows the README's Install section in its order: installs the release
# build under a throwaway prefix, builds the Debian package and, as root,
# installs it, then undoes the first install and a staged one; checks that
# the undo removed all they wrote and the folders they made, left the package
# and a file at the staged install's real place alone, and that a record of
# another place removes nothing. Then
# checks what the package holds, that lintian accepts it, that it runs its
# self-test and shows its manual page, and that removing it leaves nothing,
# not even a formatted page in man's cache. Without root (dpkg -i) the
# package's part is skipped (exit 77). An interrupted or failed check
# removes the package it installed.
set -euo pipefail
cd "$(dirname "$0")/../.."

cmake --preset release >/dev/null
cmake --build --preset release
top=$(mktemp -d)
# Folders the install has to make, which the undo must remove again.
prefix=$top/usr/local
installed=false
cleanup() {
  if $installed; then
    dpkg --purge rectworld >/dev/null 2>&1 || true
  fi
  rm -rf "$top"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# 1. cmake --install, as the README has it.
cmake --install build/release --prefix "$prefix" >/dev/null
for file in games/rectworld games/rectworld_selftest share/man/man6/rectworld.6.gz \
    share/man/man6/rectworld_selftest.6.gz share/doc/rectworld/copyright \
    share/doc/rectworld/changelog.gz share/lintian/overrides/rectworld; do
  [ -f "$prefix/$file" ] || { echo "cmake --install did not put $file under its prefix"; exit 1; }
done
MANPATH="$prefix/share/man" man -w 6 rectworld_selftest | xargs man -l -P cat 2>/dev/null |
  grep -q 'THE FOUR VERDICTS' ||
  { echo "man does not find the page installed under the prefix"; exit 1; }
echo "cmake --install puts both programs, both pages, the copyright and the changelog under the prefix"

# 1b. An install cut short after its first lines still records what it wrote.
cut=$top/cut
{ cmake --install build/release --prefix "$cut" || true; } | head -n 2 >/dev/null
[ -n "$(find "$cut" -type f 2>/dev/null)" ] || { echo "the cut install wrote nothing to undo"; exit 1; }

# 1c. A staged install (DESTDIR), with a file planted where the stage is for:
# the record names the staged files, and the undo leaves the planted one.
# DESTDIR is relative, with a trailing slash, as a packager may give it: the
# record names the stage whole, so the undo, run elsewhere, finds it.
stage=$top/stage
planted=$top/real/games/rectworld
mkdir -p "$(dirname "$planted")"
echo planted >"$planted"
build=$PWD/build/release
(cd "$top" && DESTDIR=stage/ cmake --install "$build" --prefix "$top/real" >/dev/null)
[ -f "$stage$top/real/games/rectworld" ] || { echo "the staged install wrote nothing to the stage"; exit 1; }

# 2. The package, which rewrites install_manifest.txt with its own files.
(cd build/release && rm -f rectworld_*.deb && cpack -G DEB >/dev/null)
# The version project() sets, as the build configured it.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/release/CMakeCache.txt)
[ -n "$version" ] || { echo "no project version in build/release/CMakeCache.txt"; exit 1; }
package=build/release/rectworld_${version}_$(dpkg --print-architecture).deb
[ -f "$package" ] || { echo "no package $package"; ls build/release; exit 1; }
root=false
if [ "$(id -u)" -eq 0 ]; then
  root=true
  if dpkg-query -W -f='${Status}' rectworld 2>/dev/null | grep -q 'install ok'; then
    echo "rectworld is installed already; the package test would replace it"
    exit 1
  fi
  installed=true
  dpkg -i "$package" >/dev/null
fi

# 3. The undo: nothing of the first install is left, the package stays.
said=$(cmake --build build/release --target uninstall 2>&1) ||
  { echo "$said"; echo "the uninstall failed"; exit 1; }
[ "$(cat "$planted")" = planted ] || { echo "the uninstall removed a file the staged install never wrote"; exit 1; }
rm -r "$top/real"
left=$(find "$top" -mindepth 1)
[ -z "$left" ] || { echo "the uninstall left behind:"; echo "$left"; exit 1; }
if $root; then
  for file in /usr/games/rectworld /usr/games/rectworld_selftest /usr/share/man/man6/rectworld.6.gz; do
    [ -f "$file" ] || { echo "the uninstall removed the package's $file"; exit 1; }
  done
fi
echo "the uninstall removes what cmake --install wrote and made, staged too, and nothing of the package"

# 3b. A record whose file lies outside the place it names removes nothing,
# says why and fails; the record is kept.
mkdir -p "$top/elsewhere"
echo planted >"$top/elsewhere/rectworld"
record=build/release/installed/another_prefix.txt
printf 'root %s\nfile %s\n' "$top/place" "$top/elsewhere/rectworld" >"$record"
if said=$(cmake --build build/release --target uninstall 2>&1); then
  echo "the uninstall of a record of another prefix succeeded"; exit 1
fi
grep -q "Removing nothing" <<<"$said" || { echo "the uninstall did not say why:"; echo "$said"; exit 1; }
[ -f "$top/elsewhere/rectworld" ] && [ -f "$record" ] ||
  { echo "the uninstall of a record of another prefix removed something"; exit 1; }
rm -r "$record" "$top/elsewhere"
echo "a record of another prefix removes nothing and says why"
$root || { echo "not root: skipping the package test"; exit 77; }

# Both programs, both pages, the copyright and the changelog; folders aside,
# nothing else.
files=$(dpkg-deb -c "$package" | awk '{print $NF}' | grep -v '/$' | sort)
expected=$(printf '%s\n' ./usr/games/rectworld ./usr/games/rectworld_selftest \
  ./usr/share/doc/rectworld/copyright ./usr/share/doc/rectworld/changelog.gz \
  ./usr/share/man/man6/rectworld.6.gz ./usr/share/man/man6/rectworld_selftest.6.gz \
  ./usr/share/lintian/overrides/rectworld | sort)
[ "$files" = "$expected" ] || { echo "the package holds:"; echo "$files"; exit 1; }
for field in Maintainer Section Depends Description; do
  dpkg-deb -f "$package" "$field" | grep -q . || { echo "no $field field"; exit 1; }
done
[ "$(dpkg-deb -f "$package" Section)" = games ] || { echo "the section is not games"; exit 1; }

# lintian: no error and no warning, pedantic and informational tags shown. The
# placeholder maintainer address is the one thing allowed, while it stands.
allowed=()
if dpkg-deb -f "$package" Maintainer | grep -q '@localhost>'; then
  allowed=(--suppress-tags bogus-mail-host,bogus-mail-host-in-debian-changelog)
fi
report=$(lintian --pedantic --display-info --fail-on error,warning "${allowed[@]}" "$package" 2>&1) ||
  { echo "$report"; echo "lintian does not accept $package"; exit 1; }
grep -v 'running with root privileges' <<<"$report" || true
# Stripped as Debian strips: no section a program does not need.
if grep -q 'binary-has-unneeded-section' <<<"$report"; then
  echo "the programs keep sections they do not need"
  exit 1
fi
echo "lintian accepts $package, its programs stripped as Debian strips them"

# The changelog's newest entry is of the package's version.
changelog_version=$(dpkg-deb --fsys-tarfile "$package" |
  tar -xOf - ./usr/share/doc/rectworld/changelog.gz | gzip -dc | sed -n '1s/^rectworld (\(.*\)).*/\1/p')
[ "$changelog_version" = "$version" ] ||
  { echo "the changelog's newest entry is of version $changelog_version, not $version"; exit 1; }

/usr/games/rectworld_selftest >/dev/null
printf 'create 1,1+3,3\nexit\n' | /usr/games/rectworld | grep -q 'X X X'
# man finds the installed page; it is formatted from its file (man -l),
# which keeps no formatted copy in man's cache.
page=$(man -w 6 rectworld)
[ "$page" = /usr/share/man/man6/rectworld.6.gz ] || { echo "man rectworld finds $page"; exit 1; }
man -l -P cat "$page" 2>/dev/null | grep -q "rectworld ${version}" ||
  { echo "man rectworld does not show the installed page of version ${version}"; exit 1; }

dpkg --purge rectworld
installed=false
for file in $files; do
  [ ! -e "${file#.}" ] || { echo "left behind: ${file#.}"; exit 1; }
done
[ ! -e /usr/share/doc/rectworld ] || { echo "left behind: /usr/share/doc/rectworld"; exit 1; }
# man may keep formatted pages in its cache; none of ours may outlive the package.
cached=$(find /var/cache/man -name 'rectworld*' 2>/dev/null || true)
[ -z "$cached" ] || { echo "left behind in man's cache: $cached"; exit 1; }
echo "the package $package installs, runs its self-test, and uninstalls cleanly"
