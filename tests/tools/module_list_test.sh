#!/bin/bash
# The README's lists of the programs a builder starts name them all, as cmake/modules.cmake
# lists them, and each program has its manual page and its line in the README's list of
# programs.
# Usage: module_list_test.sh SOURCE_DIR PROGRAM...
source_dir=$1
programs=("${@:2}")
status=0
want=$(printf '%s\n' "${programs[@]}" | sort | tr '\n' ' ')

# The README as one line, so that a list broken over two lines is still one list.
text=$(tr '\n' ' ' <"$source_dir/README.md")
name='`[a-z]*qmw(\(1\))?`'
while read -r list; do
  [ -z "$list" ] && continue
  got=$(grep -oE '[a-z]*qmw' <<<"$list" | sort -u | tr '\n' ' ')
  # A list of three or more with the launcher in it is a list of the programs installed.
  if [ "$(wc -w <<<"$got")" -ge 3 ] && grep -qw qmw <<<"$got" && [ "$got" != "$want" ]; then
    echo "README.md lists $list: want $want"
    status=1
  fi
done < <(grep -oE "$name((,| and| or|, and) $name)+" <<<"$text")

for program in "${programs[@]}"; do
  if ! grep -qE "^- \`$program\`, " "$source_dir/README.md"; then
    echo "README.md: no line '- \`$program\`, ...' in the list of the kit's programs"
    status=1
  fi
  if [ ! -f "$source_dir/man/$program.1" ]; then
    echo "man/$program.1: missing"
    status=1
  fi
done
exit $status
