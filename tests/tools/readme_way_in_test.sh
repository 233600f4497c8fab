#!/bin/bash
# The README's way in, as written: the commands of its "Bring in your world" section, block by
# block in their order, from a shell that has only done what the README says before them (the
# programs built into build/bin, the kit's drive prepared), over a world of our own.
# Usage: readme_way_in_test.sh SOURCE_DIR BUILD_BIN_DIR
set -u
source_dir=$1
bin_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
mkdir -p "$HOME/.quillmere/C/QMW/WORK"
mkdir -p "$work/mud/lib"
cp -r "$source_dir/tests/fixtures/world/clean/lib/world" "$work/mud/lib/"
# A clone whose build/bin is where the tests' programs are.
mkdir -p "$work/clone/build"
ln -s "$bin_dir" "$work/clone/build/bin"
# Nothing of the kit on the path but what the README puts there.
export PATH=/usr/bin:/bin
# The section's sh blocks, each a script of its own.
awk '/^## Bring in your world/{on=1; next} /^## /{on=0} on' "$source_dir/README.md" |
  awk 'BEGIN{n=0} /^ *```sh *$/{inb=1; n++; next} /^ *```/{inb=0; next} inb{sub(/^   /,""); print > ("'"$work"'/block" n ".sh")}'
blocks=$(ls "$work"/block*.sh 2>/dev/null | sort -V)
if [ -z "$blocks" ]; then
  echo "no sh block in the README's Bring in your world section"
  exit 1
fi
# The blocks run in one shell, as a builder types them: the first in the clone, the rest in
# the directory that holds lib/world.
script="$work/way_in.sh"
{
  echo 'set -e'
  echo "cd '$work/clone'"
  first=1
  for b in $blocks; do
    cat "$b"
    if [ $first = 1 ]; then echo "cd '$work/mud'"; first=0; fi
  done
} > "$script"
if ! out=$(bash "$script" 2>&1); then
  echo "the README's way in fails as written:"
  echo "$out"
  exit 1
fi
if echo "$out" | grep -q "command not found"; then
  echo "$out"
  exit 1
fi
echo "$out" | tail -3
