# bash completion for quorlane, quorlane-sim and quorlane-experiment.
# The options and their value words come from the program's own --help, read once per shell, so
# completion knows every option of the program installed; file names are offered where a value
# is a file: designs (*.net) for the desktop program and --network/--save, experiment files
# (*.toml) for quorlane-experiment.

declare -gA _quorlane_help_cache

# Prints "OPTION VALUE" for each option of the program's --help (VALUE "-" for none).
_quorlane_options() {
  local program=$1
  if [[ -z ${_quorlane_help_cache[$program]+set} ]]; then
    _quorlane_help_cache[$program]=$(
      "$program" --help 2>/dev/null | sed -n -E \
        -e 's/^  (--[a-z0-9-]+) ([^ ]+)( .*)?$/\1 \2/p' \
        -e 's/^  (--[a-z0-9-]+)(  .*)?$/\1 -/p'
    )
  fi
  printf '%s\n' "${_quorlane_help_cache[$program]}"
}

# Completes file names matching the glob pattern (and folders to walk into).
_quorlane_files() {
  local pattern=$1 cur=$2
  local IFS=$'\n'
  compopt -o filenames 2>/dev/null
  COMPREPLY=($(compgen -d -- "$cur"))
  if [[ -n $pattern ]]; then
    COMPREPLY+=($(compgen -f -X "!$pattern" -- "$cur"))
  else
    COMPREPLY+=($(compgen -f -- "$cur"))
  fi
}

_quorlane_complete() {
  local program=${COMP_WORDS[0]}
  local name=${program##*/}
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  # --opt=value: complete the value after the =.
  if [[ $cur == --*=* ]]; then
    prev=${cur%%=*}
    cur=${cur#*=}
  elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  elif [[ $cur == = ]]; then
    cur=
  else
    [[ $prev == --* ]] || prev=
  fi

  local -A values=()
  local option value
  while read -r option value; do
    [[ -n $option ]] && values[$option]=$value
  done < <(_quorlane_options "$program")

  if [[ -n $prev && -n ${values[$prev]+set} && ${values[$prev]} != - ]]; then
    value=${values[$prev]}
    case "$prev" in
      --network | --save) _quorlane_files '*.net' "$cur"; return ;;
      --trace | --decisions) _quorlane_files '*.csv' "$cur"; return ;;
      --state) _quorlane_files '*.json' "$cur"; return ;;
    esac
    case "$value" in
      *'|'*) COMPREPLY=($(compgen -W "${value//|/ }" -- "$cur")) ;;
      FILE) _quorlane_files '' "$cur" ;;
      DIR) compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -d -- "$cur")) ;;
      *) COMPREPLY=() ;;  # a number or a list: nothing to offer
    esac
    return
  fi

  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "${!values[*]}" -- "$cur"))
    return
  fi
  case "$name" in
    quorlane) _quorlane_files '*.net' "$cur" ;;
    quorlane-experiment) _quorlane_files '*.toml' "$cur" ;;
    *) COMPREPLY=() ;;
  esac
}

complete -F _quorlane_complete quorlane quorlane-sim quorlane-experiment
