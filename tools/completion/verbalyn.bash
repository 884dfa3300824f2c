# Bash completion for verbalyn(1): its commands, options and their values, the dictionary names
# `verbalyn -D` lists for -d, and files wherever a command takes them. Installed as
# share/bash-completion/completions/verbalyn; needs nothing of the bash-completion package.

# The names -d takes: the last column of the dictionaries `verbalyn -D` lists after its heading
# (tag, file, user dictionary and names, separated by tabs).
_verbalyn_dictionary_names() {
  local program=$1
  [[ $program == "~/"* ]] && program=$HOME/${program#"~/"}
  "$program" -D 2>/dev/null </dev/null |
    awk -F'\t' 'listing && NF >= 4 { n = split($4, names, " "); for (i = 1; i <= n; i++) print names[i] }
                /^Dictionaries in / { listing = 1 }' | sort -u
}

# COMPREPLY from the words of $1 that begin with $2, each with the prefix $3 put back.
_verbalyn_words() {
  local word
  COMPREPLY=()
  while IFS= read -r word; do
    [[ -n $word ]] && COMPREPLY+=("$3$word")
  done < <(compgen -W "$1" -- "$2")
}

# COMPREPLY from the files (and folders) that begin with $1.
_verbalyn_files() {
  COMPREPLY=()
  compopt -o filenames 2>/dev/null
  local file
  while IFS= read -r file; do
    COMPREPLY+=("$file")
  done < <(compgen -f -- "$1")
}

_verbalyn() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=""
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  # Bash splits --mode=html at the '=' (COMP_WORDBREAKS): "--mode" "=" "html".
  local joined=""
  if [[ $cur == "=" ]]; then
    joined=$prev
    cur=""
  elif [[ $prev == "=" ]] && ((COMP_CWORD > 1)); then
    joined=${COMP_WORDS[COMP_CWORD - 2]}
  elif [[ $cur == --*=* ]]; then
    joined=${cur%%=*}
    cur=${cur#*=}
  fi

  local commands="list suggest pipe check dict languages device"
  local check_options="-d -p --dictionary --user-dictionary --ignore-caps --no-ignore-caps --ignore-numbers
    --no-ignore-numbers --ignore-addresses --no-ignore-addresses --ignore-roman --no-ignore-roman --encoding
    --encoding= -i --suggestions --mode --mode= -H -t --fail --"
  local top_options="-a -l -D --list-dictionaries --help -h --version -v -vv"
  local modes="text html tex markdown" encodings="utf-8 latin1" orders="ranked fixed"

  # The command, and dict's own, found past the options and their values.
  local command="" subcommand="" i word
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    case $word in
    -d | -p | --dictionary | --user-dictionary | --encoding | -i | --suggestions | --mode | --port | --data | -o | \
      --output | --elisions | --select)
      ((i++))
      continue
      ;;
    -a | -l) [[ -z $command ]] && command=$word ;;
    -D | --list-dictionaries) [[ -z $command ]] && command=languages ;;
    esac
    if [[ -z $command && " $commands " == *" $word "* ]]; then
      command=$word
    elif [[ $command == dict && -z $subcommand && $word != -* ]]; then
      subcommand=$word
    fi
  done

  if [[ -n $joined ]]; then
    case $joined in
    --mode) _verbalyn_words "$modes" "$cur" "" ;;
    --encoding) _verbalyn_words "$encodings" "$cur" "" ;;
    *) COMPREPLY=() ;;
    esac
    return 0
  fi

  case $prev in
  -d | --dictionary)
    if [[ $cur == */* ]]; then
      _verbalyn_files "$cur"
    else
      _verbalyn_words "$(_verbalyn_dictionary_names "${COMP_WORDS[0]}")" "$cur" ""
    fi
    return 0
    ;;
  -p | --user-dictionary | -o | --output | --data | --commonness)
    _verbalyn_files "$cur"
    return 0
    ;;
  --encoding | -i)
    _verbalyn_words "$encodings" "$cur" ""
    return 0
    ;;
  --suggestions)
    _verbalyn_words "$orders" "$cur" ""
    return 0
    ;;
  --mode)
    _verbalyn_words "$modes" "$cur" ""
    return 0
    ;;
  --elisions)
    _verbalyn_words "fr it ca" "$cur" ""
    return 0
    ;;
  --port | --select)
    COMPREPLY=()
    return 0
    ;;
  esac

  local options
  case $command in
  "") options="$check_options $top_options" ;;
  list | suggest | pipe | -a | -l) options=$check_options ;;
  check) options="-d -p --suggestions --mode --mode= -H -t --" ;;
  languages) options="--select" ;;
  device) options="--port --data" ;;
  dict)
    case $subcommand in
    build) options="-o --output --encoding --commonness --elisions" ;;
    import) options="-o --output --elisions --commonness" ;;
    list) options="--encoding --levels" ;;
    verify) options="--encoding" ;;
    *) options="" ;;
    esac
    ;;
  esac

  if [[ $cur == -* ]]; then
    _verbalyn_words "$options" "$cur" ""
    # An option that takes its value after '=' gets no space behind it.
    [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
    return 0
  fi
  case $command in
  "") _verbalyn_words "$commands" "$cur" "" ;;
  dict)
    if [[ -z $subcommand ]]; then
      _verbalyn_words "build import list verify info" "$cur" ""
    else
      _verbalyn_files "$cur"
    fi
    ;;
  suggest | languages | device | pipe | -a) COMPREPLY=() ;;
  *) _verbalyn_files "$cur" ;;
  esac
  return 0
}

complete -F _verbalyn verbalyn
