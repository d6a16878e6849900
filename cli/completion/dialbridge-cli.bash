# Bash completion for dialbridge-cli: commands, options and the conference codes of the last 'list'.
# Installed as share/bash-completion/completions/dialbridge-cli; by hand: source dialbridge-cli.bash
_dialbridge_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
  case $prev in
    --home | --password-file)
      COMPREPLY=($(compgen -f -- "$cur"))
      return
      ;;
  esac
  local program=${COMP_WORDS[0]/#\~/$HOME}
  local IFS=$'\n'
  COMPREPLY=($(command "$program" --complete "${COMP_WORDS[@]:1:COMP_CWORD}" 2>/dev/null))
}
complete -F _dialbridge_cli dialbridge-cli
