#!/bin/bash
# The bash completion offers each program's own options and, after an option that takes files,
# the files of the program's kind.
# Usage: completion_test.sh COMPLETION_SCRIPT PROGRAM_DIR
script=$1
bin=$(cd "$2" && pwd)
status=0
. "$script"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
touch 30.obj 30.mob 30.shp zone30 && mkdir world

complete_words() {  # the words typed; the last is the one being completed
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  _quillmere
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}

expect() {  # expect WHAT GOT WANT
  if [ "$2" != "$3" ]; then
    echo "$1: got '$2', want '$3'"
    status=1
  fi
}

expect "oqmw --ch" "$(complete_words "$bin/oqmw" --ch)" "--check "
expect "mqmw --im" "$(complete_words "$bin/mqmw" --im)" "--import "
expect "oqmw --check" "$(complete_words "$bin/oqmw" --check '')" "30.obj world "
expect "mqmw --check" "$(complete_words "$bin/mqmw" --check 30.obj '')" "30.mob world "
expect "sqmw --check" "$(complete_words "$bin/sqmw" --check '')" "30.shp world "
expect "sqmw --im" "$(complete_words "$bin/sqmw" --im)" "--import "
expect "oqmw --import" "$(complete_words "$bin/oqmw" --import '')" "30.obj world "
expect "oqmw --compile" "$(complete_words "$bin/oqmw" --compile z)" "zone30 "
expect "qmw" "$(complete_words "$bin/qmw" /S)" "/SLOW "
expect "qmw -" "$(complete_words "$bin/qmw" --v)" "--version "
exit $status
