#!/usr/bin/env bash
# Runs rectworld --lines in a real terminal under tmux, types as a person
# would and reads the screen: the picture and a refusal; a UTF-8 letter
# erased whole; the line drawn again after Ctrl-Z and fg; colours that change
# no character. tmux_screen_test.sh reads the game's one screen.
# It owns what only a real screen shows (redraws, the screen after a resize or
# fg, UTF-8 erasing); the pty tests (person.h) own what the bytes show: the
# editing keys, the ways out and the modes given back, NO_COLOR, TERM=dumb.
# Usage: tmux_test.sh PROMPT_FILE PROGRAM FIXED_CLOCK_PROGRAM EDITING(ON|OFF)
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
command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed: skipping the terminal test"; exit 77; }

socket="rectworld-test-$$"
. "$(dirname "$0")/tmux_lib.sh"

# Starts session $1 running the shell command $2; the shell stays after it,
# so that what it printed last can be read.
start() {
  tmux_ new-session -d -s "$1" -x 200 -y 100 "$2; sleep 60" || { echo "tmux could not start"; exit 1; }
}
# The picture and a refusal, then exit.
start basic "$program --lines; echo \"status \$?\""
wait_for basic "$prompt"
keys basic 'create 3,9+5,4' Enter
wait_for basic '^ [0-9] \. \. X X X X X \. '          # the rectangle, fallen to the floor
wait_for basic '^ [0-9] \. \. X [0-9] + + X \. '      # its id and inner cells
keys basic 'create 0,1+3,3' Enter
wait_for basic 'Invalid "x" coordinate, notice that 1 <= x <= 80'
keys basic 'exit' Enter
wait_for basic '^status 0$'

# Editing: a typed UTF-8 letter is one character to Backspace; Ctrl-Z stops
# the program and fg brings it back with the half-typed line redrawn.
if [ "$editing" = ON ]; then
  start jobs "bash --norc --noprofile -i"
  keys jobs "PS1='shell> '; LANG=C.UTF-8 $program --lines" Enter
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
  wait_for jobs "$prompt create 20,1+5\$" 2
  keys jobs ',4' Enter
  wait_for jobs '^ [0-9] \. \. X X X X X\( \.\)\{12\} X X X X X \. '
  keys jobs 'exit' Enter
fi

# Colours: the same characters on the screen as without them, attributes on
# top. The fixed clock gives both runs the same ids.
start colour "$fixed --lines"
start nocolour "NO_COLOR=1 $fixed --lines"
for session in colour nocolour; do
  wait_for $session "$prompt"
  keys $session 'create 3,9+5,4' Enter
  wait_for $session "$prompt" 2
  keys $session 'create 8,1+4,3' Enter
  wait_for $session "$prompt" 3
done
[ "$(shown colour)" = "$(shown nocolour)" ] || fail "colours changed the characters on the screen"
tmux_ capture-pane -e -p -t colour | grep -q $'\e\\[[0-9;]*1m' || fail "the screen shows no attribute"

echo "the screen showed the picture, UTF-8 erased whole, the line redrawn after fg, and colours"
exit 0
