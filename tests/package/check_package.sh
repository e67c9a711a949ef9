#!/usr/bin/env bash
# Installs the release build under a throwaway prefix and reads its manual
# page there; then builds the Debian package, checks what it holds, installs
# it on this machine, runs the self-test and reads the manual page from the
# installed paths, removes it, and checks that nothing is left. The package
# needs root (dpkg -i): without it that part is skipped (exit 77).
set -euo pipefail
cd "$(dirname "$0")/../.."

cmake --preset release >/dev/null
cmake --build --preset release
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install build/release --prefix "$prefix" >/dev/null
for file in bin/rectworld bin/rectworld_selftest share/man/man1/rectworld.1 \
    share/man/man1/rectworld_selftest.1 share/doc/rectworld/copyright; do
  [ -f "$prefix/$file" ] || { echo "cmake --install did not put $file under its prefix"; exit 1; }
done
MANPATH="$prefix/share/man" man -P cat rectworld_selftest 2>/dev/null | grep -q 'THE FOUR VERDICTS' ||
  { echo "man does not find the page installed under the prefix"; exit 1; }
echo "cmake --install puts both programs, both pages and the copyright under the prefix"

[ "$(id -u)" -eq 0 ] || { echo "not root: skipping the package test"; exit 77; }
if dpkg-query -W -f='${Status}' rectworld 2>/dev/null | grep -q 'install ok'; then
  echo "rectworld is installed already; the package test would replace it"
  exit 1
fi

(cd build/release && rm -f rectworld_*.deb && cpack -G DEB >/dev/null)
version=$(sed -n 's/^project(rectworld VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
package=build/release/rectworld_${version}_$(dpkg --print-architecture).deb
[ -f "$package" ] || { echo "no package $package"; ls build/release; exit 1; }

# Both programs, both pages and the copyright file; folders aside, nothing else.
files=$(dpkg-deb -c "$package" | awk '{print $NF}' | grep -v '/$' | sort)
expected=$(printf '%s\n' ./usr/bin/rectworld ./usr/bin/rectworld_selftest \
  ./usr/share/doc/rectworld/copyright ./usr/share/man/man1/rectworld.1 \
  ./usr/share/man/man1/rectworld_selftest.1 | sort)
[ "$files" = "$expected" ] || { echo "the package holds:"; echo "$files"; exit 1; }
for field in Maintainer Section Depends Description; do
  dpkg-deb -f "$package" "$field" | grep -q . || { echo "no $field field"; exit 1; }
done
[ "$(dpkg-deb -f "$package" Section)" = games ] || { echo "the section is not games"; exit 1; }

dpkg -i "$package"
trap 'dpkg --purge rectworld >/dev/null 2>&1 || true; rm -rf "$prefix"' EXIT
/usr/bin/rectworld_selftest >/dev/null
printf 'create 1,1+3,3\nexit\n' | /usr/bin/rectworld | grep -q 'X X X'
man -P cat rectworld 2>/dev/null | grep -q "rectworld ${version}" ||
  { echo "man rectworld does not show the installed page of version ${version}"; exit 1; }

dpkg --purge rectworld
trap 'rm -rf "$prefix"' EXIT
for file in $files; do
  [ ! -e "${file#.}" ] || { echo "left behind: ${file#.}"; exit 1; }
done
[ ! -e /usr/share/doc/rectworld ] || { echo "left behind: /usr/share/doc/rectworld"; exit 1; }
echo "the package $package installs, runs its self-test, and uninstalls cleanly"
