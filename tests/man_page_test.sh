#!/bin/sh
# A manual page renders without a single warning of groff, fits a terminal of 80 columns,
# and, when its program is given, names every option the program's --help names.
# Usage: man_page_test.sh PAGE [PROGRAM]
page=$1
program=$2
status=0

warnings=$(groff -man -ww -z "$page" 2>&1)
if [ -n "$warnings" ]; then
  echo "$page: groff warns:"
  echo "$warnings"
  status=1
fi

wide=$(groff -man -Tascii -P-cbou -rLL=78n "$page" 2>/dev/null | awk 'length($0) > 80')
if [ -n "$wide" ]; then
  echo "$page: lines wider than 80 columns:"
  echo "$wide"
  status=1
fi

# SEE ALSO names every other page of the kit.
see_also=$(sed -n '/^\.SH SEE ALSO/,/^\.SH /p' "$page")
for other in "$(dirname "$page")"/*.1; do
  name=$(basename "$other" .1)
  [ "$other" = "$page" ] && continue
  if ! echo "$see_also" | grep -qE "^\.BR $name \(1\)"; then
    echo "$page: SEE ALSO does not name $name(1)"
    status=1
  fi
done

if [ -n "$program" ]; then
  help=$("$program" --help) || { echo "$program --help failed"; exit 1; }
  text=$(groff -man -Tascii -P-cbou "$page" 2>/dev/null)
  for option in $(echo "$help" | grep -oE '(^|[ [|])(--?[a-z][a-z-]*|/[A-Z]+)' | tr -d ' [|' | sort -u); do
    # The option as a word of its own: "-h" is not named by "--help".
    if ! echo "$text" | grep -qE -- "(^|[^a-zA-Z-])$option([^a-zA-Z-]|\$)"; then
      echo "$page does not name $option, which $program --help shows"
      status=1
    fi
  done
fi
exit $status
