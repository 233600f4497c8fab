# bash completion for the Quillmere Workshop's programs: qmw and the module programs.
# The options come from the program's own --help, so they are always the program's; the
# files offered after an option are those of the program's kind.

_quillmere_kind() {
  case $1 in
    oqmw) echo obj ;;
    mqmw) echo mob ;;
    wqmw) echo wld ;;
    zqmw) echo zon ;;
    shqmw) echo shp ;;
  esac
}

_quillmere_options() {
  "$1" --help 2>/dev/null | grep -oE '(^|[ ,[|])--?[a-zA-Z][a-zA-Z-]*' | tr -d ' ,[|' | sort -u
}

_quillmere() {
  local cur prev program kind
  COMPREPLY=()
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD-1]}
  program=${COMP_WORDS[0]##*/}
  kind=$(_quillmere_kind "$program")

  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$(_quillmere_options "${COMP_WORDS[0]}")" -- "$cur"))
    return
  fi
  if [[ $program == qmw ]]; then
    case $prev in
      --check) COMPREPLY=($(compgen -d -- "$cur")) ;;
      *) COMPREPLY=($(compgen -W "/SLOW /DEBUG" -- "$cur")) ;;
    esac
    return
  fi
  # The option the word belongs to: the last one before it.
  local i owner=
  for ((i = COMP_CWORD - 1; i > 0; i--)); do
    if [[ ${COMP_WORDS[i]} == -* ]]; then
      owner=${COMP_WORDS[i]}
      break
    fi
  done
  case $owner in
    --check | --import | -o)
      # Files of the program's kind and directories (an index's directory, or the place an
      # import writes to).
      COMPREPLY=($(compgen -f -X "!*.$kind" -- "$cur") $(compgen -d -- "$cur")) ;;
    --world)
      # The zone module's world: a directory.
      COMPREPLY=($(compgen -d -- "$cur")) ;;
    --compile)
      # Work files have no extension of their own.
      COMPREPLY=($(compgen -f -- "$cur")) ;;
  esac
}

complete -o filenames -F _quillmere qmw oqmw mqmw wqmw zqmw
