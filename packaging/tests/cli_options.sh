#!/usr/bin/env bash
# The manual page of a program keeps up with the program: every option its --help names is
# described. For miotlarz-cli also every command and archive command the help lists has a
# section, and every scan mode and restore rule is described. An option or command added to a
# program without a word in its page fails.
# usage: cli_options.sh miotlarz-cli PATH-OF-MIOTLARZ-CLI PAGE
#        cli_options.sh options PATH-OF-PROGRAM PAGE
set -euo pipefail
kind=$1
cli=$2
page=$3
failed=0
# --help changes nothing, but the programs are kept away from the real home all the same.
HOME=$(mktemp -d)
trap 'rm -rf "$HOME"' EXIT
export HOME XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache

missing() {  # TEXT WHAT
  echo "$(basename "$page") does not describe $2 (no '$1')" >&2
  failed=1
}

need_line() {  # LINE WHAT: the page has LINE as a line of its own
  grep -qxF -- "$1" "$page" || missing "$1" "$2"
}

need_option() {  # OPTION WHAT: the option stands in the page, not only as the start of a longer one
  local roff=${1//-/\\-}
  grep -qP -- "\Q$roff\E(?![a-z]|\\\\-)" "$page" || missing "$roff" "$2"
}

need_options() {  # HELP-TEXT WHERE
  local option
  for option in $(grep -oE -- '--[a-z][a-z-]*' <<<"$1" | sort -u); do
    need_option "$option" "$option of $2"
  done
}

top=$("$cli" --help)
if [ "$kind" = options ]; then
  need_options "$top" "$(basename "$cli")"
  exit $failed
fi
commands=$(sed -n '/^commands:/,/^[^ ]/p' <<<"$top" | awk '/^  [a-z]/ { print $1 }')
[ -n "$commands" ] || { echo "no commands found in 'miotlarz-cli --help'" >&2; exit 1; }
need_options "$top" "miotlarz-cli"

for command in $commands; do
  # archive has a section for each of its commands instead.
  [ "$command" = archive ] || need_line ".SS $command" "the command $command"
  help=$("$cli" "$command" --help)
  need_options "$help" "$command"
  if [ "$command" = archive ]; then
    subcommands=$(grep -oE 'miotlarz-cli archive [a-z]+' <<<"$help" | awk '{ print $3 }' | sort -u)
    [ -n "$subcommands" ] || { echo "no archive commands found in 'archive --help'" >&2; exit 1; }
    for sub in $subcommands; do
      need_line ".SS \"archive $sub\"" "the command archive $sub"
      subhelp=$("$cli" archive "$sub" --help)
      need_options "$subhelp" "archive $sub"
      for rule in $(grep -oE '\brm[A-Z][A-Za-z]*' <<<"$subhelp" | sort -u); do
        need_line ".B $rule" "the restore rule $rule"
      done
    done
  fi
done

# The scan modes by setting name, as 'scan --help' ends with them.
modes=$("$cli" scan --help | sed -n 's/^scan modes://p')
[ -n "$modes" ] || { echo "no scan modes found in 'scan --help'" >&2; exit 1; }
for mode in $modes; do
  need_line ".B $mode" "the scan mode $mode"
done

exit $failed
