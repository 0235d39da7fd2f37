# Brimvale shell integration for zsh 5.3 or later: private OSC 6973 reports, carrying this shell's
# nonce, of each command line before it runs, its exit status, bracketed paste, PATH, the line
# being edited and the end of each edit. It prints nothing while it loads.
[[ -o interactive && -n "$_brimvale_nonce" ]] || return 0
(( ${+_brimvale_loaded} )) && return 0
typeset -g _brimvale_loaded=1 _brimvale_escaped='' _brimvale_line='' _brimvale_path=''
typeset -gi _brimvale_private=0 _brimvale_fd=1
autoload -Uz is-at-least add-zsh-hook add-zle-hook-widget
is-at-least 5.3 || return 0

# Reports go to the terminal itself, so "exec > log" cannot carry them into a file.
if zmodload zsh/system 2>/dev/null && [[ -n "$TTY" && -w "$TTY" ]]; then
  typeset -gi _brimvale_tty_fd=0
  if sysopen -o cloexec -wu _brimvale_tty_fd -- "$TTY" 2>/dev/null; then
    _brimvale_fd=$_brimvale_tty_fd
  fi
fi

_brimvale_escape() {
  local s="$1"
  s="${s//\\/\\\\}"
  s="${s//$'\e'/\\x1b}"
  s="${s//$'\a'/\\x07}"
  s="${s//$'\n'/\\x0a}"
  s="${s//$'\r'/\\x0d}"
  s="${s//$'\x18'/\\x18}"
  s="${s//$'\x1a'/\\x1a}"
  _brimvale_escaped="$s"
}

_brimvale_send() {
  print -rn -u $_brimvale_fd -- $'\e]6973;'"$_brimvale_nonce;$1"$'\a'
}

_brimvale_precmd() {
  local brimvale_status=$?
  if (( ${+_brimvale_running} )); then
    unset _brimvale_running
    _brimvale_send "D;$brimvale_status"
  fi
  return 0
}

_brimvale_preexec() {
  local private=$_brimvale_private
  _brimvale_private=0
  (( private )) && return 0
  [[ -z "$1" || "$1" == [[:space:]]* ]] && return 0
  if [[ -n "${HISTORY_IGNORE-}" ]]; then
    setopt localoptions extendedglob
    { [[ "$1" == ${~HISTORY_IGNORE} ]] } 2>/dev/null && return 0
  fi
  typeset -g _brimvale_running=1
  _brimvale_escape "$1"
  _brimvale_send "C;$_brimvale_escaped"
}

_brimvale_line_init() {
  _brimvale_line=''
  _brimvale_send "I;$(( ${#zle_bracketed_paste} > 0 ))"
  if [[ "$PATH" != "$_brimvale_path" ]]; then
    _brimvale_path="$PATH"
    _brimvale_escape "$PATH"
    _brimvale_send "P;$_brimvale_escaped"
  fi
  _brimvale_line_changed
}

_brimvale_line_changed() {
  local state="$CURSOR;$KEYMAP;$LASTWIDGET;$CONTEXT;$BUFFER"
  [[ "$state" == "$_brimvale_line" ]] && return 0
  _brimvale_line="$state"
  if [[ "$CONTEXT" != start || "$BUFFER" == [[:space:]]* ]]; then
    _brimvale_send "B;0;1;$KEYMAP;$LASTWIDGET;$CONTEXT;"
  else
    _brimvale_escape "$BUFFER"
    _brimvale_send "B;$CURSOR;$(( CURSOR == ${#BUFFER} ));$KEYMAP;$LASTWIDGET;$CONTEXT;$_brimvale_escaped"
  fi
}

_brimvale_line_finish() {
  if [[ "$CONTEXT" == start ]]; then
    if [[ "$BUFFER" == [[:space:]]* ]]; then
      _brimvale_private=1
    else
      _brimvale_private=0
    fi
  fi
  _brimvale_send "F"
}

# The hooks go in at the first prompt, after every start-up file of the user has run.
_brimvale_install() {
  add-zsh-hook -d precmd _brimvale_install
  add-zsh-hook precmd _brimvale_precmd
  add-zsh-hook preexec _brimvale_preexec
  add-zle-hook-widget line-init _brimvale_line_init
  add-zle-hook-widget line-pre-redraw _brimvale_line_changed
  add-zle-hook-widget line-finish _brimvale_line_finish
}
add-zsh-hook precmd _brimvale_install
