#!/usr/bin/env bash
# Runs rectworld in a real terminal under tmux, types as a person would and
# reads the screen: the picture and a refusal; line editing and history; the
# end of input and Ctrl-C giving the shell a clean terminal back; colours that
# change no character, and none with NO_COLOR; the plain reader with TERM=dumb
# or a TERM nobody knows; and, where valgrind is given, no memory lost.
# It owns what only a real screen shows (redraws, the screen after a resize or
# fg, UTF-8 erasing); the pty tests (person.h) own what the bytes show.
# Usage: tmux_test.sh PROMPT_FILE PROGRAM FIXED_CLOCK_PROGRAM EDITING(ON|OFF) [VALGRIND]
# Exits 77 (skipped) where tmux is missing.
set -u
export TERM=${TERM:-xterm}
[ "$TERM" = dumb ] && export TERM=xterm
# The prompt's last line, as the screen shows it (without its trailing space).
prompt=$(tail -n 1 "$1")
prompt=${prompt% }
program=$2
fixed=$3
editing=$4
valgrind=${5:-}
command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed: skipping the terminal test"; exit 77; }

socket="rectworld-test-$$"
work=$(mktemp -d)
tmux_() { tmux -L "$socket" "$@"; }
trap 'tmux_ kill-server >/dev/null 2>&1; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT

# Starts session $1 running the shell command $2; the shell stays after it,
# so that what it printed last can be read.
start() {
  tmux_ new-session -d -s "$1" -x 200 -y 100 "$2; sleep 60" || { echo "tmux could not start"; exit 1; }
}
screen() { tmux_ capture-pane -p -t "$1"; }

# wait_for SESSION PATTERN [SECONDS] [COUNT]: waits until session SESSION
# shows at least COUNT (default 1) lines matching the grep pattern PATTERN,
# for at most SECONDS (default 10); fails the test, showing the screen, if
# it never does.
wait_for() {
  local tries=$(( ${3:-10} * 10 )) count=${4:-1}
  for _ in $(seq "$tries"); do
    [ "$(screen "$1" | grep -c -- "$2")" -ge "$count" ] && return 0
    sleep 0.1
  done
  echo "session $1 never showed $count line(s) matching: $2"
  echo "--- screen:"
  screen "$1"
  exit 1
}

fail() { echo "$1"; exit 1; }
keys() { tmux_ send-keys -t "$@"; }

# The picture and a refusal, then exit.
start basic "$program; echo \"status \$?\""
wait_for basic "$prompt"
keys basic 'create 3,9+5,4' Enter
wait_for basic '^ [0-9] \. \. X X X X X \. '          # the rectangle, fallen to the floor
wait_for basic '^ [0-9] \. \. X [0-9] + + X \. '      # its id and inner cells
keys basic 'create 0,1+3,3' Enter
wait_for basic 'Invalid "x" coordinate, notice that 1 <= x <= 80'
keys basic 'exit' Enter
wait_for basic '^status 0$'

# Line editing: the first command recalled with Up, its x changed with Left
# and Backspace; Ctrl-U, Ctrl-K, Home, End and Ctrl-A on a line of their own;
# Ctrl-D on an empty line then ends the run, and the shell's next line starts
# at column 1.
if [ "$editing" = ON ]; then
  start edit "$program; echo \"status \$?\""
  wait_for edit "$prompt"
  keys edit 'create 3,9+5,4' Enter
  wait_for edit "$prompt" 10 2
  keys edit Up
  wait_for edit "$prompt create 3,9+5,4\$"
  keys edit Left Left Left Left Left Left BSpace 2 0 Enter
  wait_for edit '^ [0-9] \. \. X X X X X\( \.\)\{12\} X X X X X \. '
  wait_for edit "$prompt" 10 3
  keys edit 'abc def' Left Left Left C-u           # back to the start of the line
  wait_for edit "$prompt def\$"
  keys edit Home 'x' End 'y' C-a Right C-k          # x, y, then all after the x
  wait_for edit "$prompt x\$"
  keys edit BSpace C-d                              # an empty line: the end of input

  wait_for edit '^status 0$'
  screen edit | grep -q '\^D' && fail "Ctrl-D was echoed"
fi

# Editing: a typed UTF-8 letter is one character to Backspace; Ctrl-Z stops
# the program and fg brings it back with the half-typed line redrawn.
if [ "$editing" = ON ]; then
  start jobs "bash --norc --noprofile -i"
  keys jobs "PS1='shell> '; LANG=C.UTF-8 $program" Enter
  wait_for jobs "$prompt"
  keys jobs 'create 3,9+5,4 é'
  wait_for jobs "$prompt create 3,9+5,4 é\$"
  keys jobs BSpace Enter   # a trailing space is allowed; half of é is not
  wait_for jobs '^ [0-9] \. \. X [0-9] + + X \. '
  keys jobs 'create 20,1+5'
  wait_for jobs "$prompt create 20,1+5\$"
  keys jobs C-z
  wait_for jobs 'Stopped'
  keys jobs 'fg' Enter
  # fg redraws the prompt and the half-typed line, a second time on the screen.
  wait_for jobs "$prompt create 20,1+5\$" 10 2
  keys jobs ',4' Enter
  wait_for jobs '^ [0-9] \. \. X X X X X\( \.\)\{12\} X X X X X \. '
  keys jobs 'exit' Enter
fi

# The end of input after a half line, read plainly (TERM=dumb): the half
# line is answered, the second Ctrl-D ends the run. The terminal keeps the
# two apart, the half line and then the end, however soon they come.
start plain "TERM=dumb $program; echo \"status \$?\""
wait_for plain "$prompt"
keys plain 'hel' C-d C-d
wait_for plain 'Invalid input, heres a list of all valid commands'
wait_for plain '^status 0$'

# A TERM that nobody knows: read plainly, with nothing said about it, so the
# Up arrow reaches the program as bytes.
start unknown "TERM=no-such-terminal $program 2>$work/unknown.err; echo \"status \$?\""
wait_for unknown "$prompt"
keys unknown Up Enter
wait_for unknown 'Invalid input, heres a list of all valid commands'
keys unknown 'exit' Enter
wait_for unknown '^status 0$'
[ -s "$work/unknown.err" ] && fail "an unknown TERM printed on standard error: $(cat "$work/unknown.err")"

# Ctrl-C ends the program with the terminal as it was: with line editing,
# the first cancels the line typed, the next says how to leave and the one
# after it ends the run; read plainly, the first ends it.
start interrupt "bash -c 'stty -a >$work/before; trap : INT; $program; echo \"status \$?\"; stty -a >$work/after'"
wait_for interrupt "$prompt"
keys interrupt 'create 1,1+3,3'
wait_for interrupt "$prompt create 1,1+3,3"
keys interrupt C-c
if [ "$editing" = ON ]; then
  wait_for interrupt "$prompt create 1,1+3,3^C\$"
  wait_for interrupt "$prompt\$"
  keys interrupt C-c
  wait_for interrupt '^(to leave: exit, Ctrl-D, or Ctrl-C again)$'
  keys interrupt C-c
fi
wait_for interrupt 'status 130$'
cmp -s "$work/before" "$work/after" || fail "Ctrl-C left the terminal changed: $(diff "$work/before" "$work/after")"

# Colours: the same characters as without them, attributes on top; with
# NO_COLOR no escape sequence reaches the screen. The fixed clock gives both
# runs the same ids.
start colour "$fixed"
start nocolour "NO_COLOR=1 $fixed"
for session in colour nocolour; do
  wait_for $session "$prompt"
  keys $session 'create 3,9+5,4' Enter
  wait_for $session "$prompt" 10 2
  keys $session 'create 8,1+4,3' Enter
  wait_for $session "$prompt" 10 3
done
[ "$(screen colour)" = "$(screen nocolour)" ] || fail "colours changed the characters on the screen"
coloured=$(tmux_ capture-pane -e -p -t colour)
plain=$(tmux_ capture-pane -e -p -t nocolour)
grep -q $'\e\\[[0-9;]*1m' <<<"$coloured" || fail "no bold borders"
grep -q $'\e\\[[0-9;]*\\(3[1-6]\\|9[1-5]\\)m' <<<"$coloured" || fail "no coloured rectangle"
grep -q $'\e' <<<"$plain" && fail "NO_COLOR still sent escape sequences"

# Under valgrind: a session with editing and history loses no memory.
if [ -n "$valgrind" ]; then
  start memcheck "$valgrind -q --leak-check=full --errors-for-leak-kinds=definite,indirect --error-exitcode=99 --log-file=$work/valgrind.log $program; echo \"status \$?\""
  wait_for memcheck "$prompt" 30
  keys memcheck 'create 3,9+5,4' Enter
  wait_for memcheck "$prompt" 30 2
  keys memcheck Up Enter
  wait_for memcheck "$prompt" 30 3
  keys memcheck C-d
  wait_for memcheck '^status 0$' 30
fi

echo "the terminal showed the picture, editing, history, clean endings and colours"
exit 0
