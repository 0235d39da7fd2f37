# Brimvale: the first start-up file zsh reads in a terminal of the app. It gives zsh back the
# user's own ZDOTDIR, takes this shell's report nonce (deleting its file at once), runs the user's
# own .zshenv and then loads the integration for interactive shells.
if [[ -n "${BRIMVALE_ZSH_ZDOTDIR+x}" ]]; then
  'builtin' 'export' ZDOTDIR="$BRIMVALE_ZSH_ZDOTDIR"
  'builtin' 'unset' BRIMVALE_ZSH_ZDOTDIR
else
  'builtin' 'unset' ZDOTDIR
fi
'builtin' 'typeset' -g _brimvale_nonce=''
if [[ -n "$BRIMVALE_SHELL_NONCE_FILE" && -r "$BRIMVALE_SHELL_NONCE_FILE" ]]; then
  _brimvale_nonce="$(<"$BRIMVALE_SHELL_NONCE_FILE")"
  if 'builtin' 'zmodload' -F zsh/files b:zf_rm 2>/dev/null; then
    'builtin' 'zf_rm' -f -- "$BRIMVALE_SHELL_NONCE_FILE" 2>/dev/null
  fi
fi
'builtin' 'unset' BRIMVALE_SHELL_NONCE_FILE
{
  'builtin' 'typeset' -g _brimvale_file="${ZDOTDIR-$HOME}/.zshenv"
  [[ -r "$_brimvale_file" ]] && 'builtin' 'source' -- "$_brimvale_file"
} always {
  if [[ -o interactive && -n "$_brimvale_nonce" ]]; then
    _brimvale_file="${${(%):-%x}:A:h}/brimvale-integration.zsh"
    [[ -r "$_brimvale_file" ]] && 'builtin' 'emulate' zsh -o no_aliases -c "'builtin' 'source' -- ${(q)_brimvale_file}"
  else
    'builtin' 'unset' _brimvale_nonce
  fi
  'builtin' 'unset' _brimvale_file
}
