#!/usr/bin/env bash
# Installs the release build under a throwaway prefix and reads its manual
# page there; then builds the Debian package, checks what it holds and that
# lintian accepts it, installs it on this machine, runs the self-test and
# reads the manual page from the installed paths, removes it, and checks that
# nothing is left, not even a formatted page in man's cache. The package
# needs root (dpkg -i): without it that part is skipped (exit 77).
set -euo pipefail
cd "$(dirname "$0")/../.."

cmake --preset release >/dev/null
cmake --build --preset release
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install build/release --prefix "$prefix" >/dev/null
for file in games/rectworld games/rectworld_selftest share/man/man6/rectworld.6.gz \
    share/man/man6/rectworld_selftest.6.gz share/doc/rectworld/copyright \
    share/doc/rectworld/changelog.gz share/lintian/overrides/rectworld; do
  [ -f "$prefix/$file" ] || { echo "cmake --install did not put $file under its prefix"; exit 1; }
done
MANPATH="$prefix/share/man" man -w 6 rectworld_selftest | xargs man -l -P cat 2>/dev/null |
  grep -q 'THE FOUR VERDICTS' ||
  { echo "man does not find the page installed under the prefix"; exit 1; }
# The manifest lists every file the install made, so removing them undoes it.
xargs rm -f <build/release/install_manifest.txt
[ -z "$(find "$prefix" -type f)" ] || { echo "the install manifest misses:"; find "$prefix" -type f; exit 1; }
echo "cmake --install puts both programs, both pages, the copyright and the changelog under the prefix"

[ "$(id -u)" -eq 0 ] || { echo "not root: skipping the package test"; exit 77; }
if dpkg-query -W -f='${Status}' rectworld 2>/dev/null | grep -q 'install ok'; then
  echo "rectworld is installed already; the package test would replace it"
  exit 1
fi

(cd build/release && rm -f rectworld_*.deb && cpack -G DEB >/dev/null)
version=$(sed -n 's/^project(rectworld VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
package=build/release/rectworld_${version}_$(dpkg --print-architecture).deb
[ -f "$package" ] || { echo "no package $package"; ls build/release; exit 1; }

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
echo "lintian accepts $package"

dpkg -i "$package"
trap 'dpkg --purge rectworld >/dev/null 2>&1 || true; rm -rf "$prefix"' EXIT
/usr/games/rectworld_selftest >/dev/null
printf 'create 1,1+3,3\nexit\n' | /usr/games/rectworld | grep -q 'X X X'
# man finds the installed page; it is formatted from its file (man -l),
# which keeps no formatted copy in man's cache.
page=$(man -w 6 rectworld)
[ "$page" = /usr/share/man/man6/rectworld.6.gz ] || { echo "man rectworld finds $page"; exit 1; }
man -l -P cat "$page" 2>/dev/null | grep -q "rectworld ${version}" ||
  { echo "man rectworld does not show the installed page of version ${version}"; exit 1; }

dpkg --purge rectworld
trap 'rm -rf "$prefix"' EXIT
for file in $files; do
  [ ! -e "${file#.}" ] || { echo "left behind: ${file#.}"; exit 1; }
done
[ ! -e /usr/share/doc/rectworld ] || { echo "left behind: /usr/share/doc/rectworld"; exit 1; }
# man may keep formatted pages in its cache; none of ours may outlive the package.
cached=$(find /var/cache/man -name 'rectworld*' 2>/dev/null || true)
[ -z "$cached" ] || { echo "left behind in man's cache: $cached"; exit 1; }
echo "the package $package installs, runs its self-test, and uninstalls cleanly"
