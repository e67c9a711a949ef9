#!/usr/bin/env bash
# Runs rectworld in a real terminal under tmux, types commands as a person
# would, and reads the screen: the prompt, the picture and a refusal must
# show, and the end of input (Ctrl-D) must end the run after a half line.
# Exits 77 (skipped) where tmux is missing.
set -u
export TERM=${TERM:-xterm}
program=$1
command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed: skipping the terminal test"; exit 77; }

socket="rectworld-test-$$"
tmux_() { tmux -L "$socket" "$@"; }
trap 'tmux_ kill-server >/dev/null 2>&1' EXIT

# Waits up to 10 seconds for the screen to show a line matching $1.
wait_for() {
  for _ in $(seq 100); do
    if tmux_ capture-pane -p -t rw | grep -q -- "$1"; then return 0; fi
    sleep 0.1
  done
  echo "the screen never showed: $1"
  echo "--- screen:"
  tmux_ capture-pane -p -t rw
  exit 1
}

# Waits up to 5 seconds for the program to end; $1 says what ended it.
wait_for_end() {
  for _ in $(seq 50); do
    tmux_ has-session -t rw 2>/dev/null || return 0
    sleep 0.1
  done
  echo "rectworld did not end after $1"
  tmux_ capture-pane -p -t rw
  exit 1
}

prompt='Your command (or "exit" to leave and "help" for a user manual):'

tmux_ new-session -d -s rw -x 200 -y 60 "$program" || { echo "tmux could not start"; exit 1; }
wait_for "$prompt"

tmux_ send-keys -t rw 'create 3,9+5,4' Enter
wait_for '^\. \. X X X X X \. '          # the rectangle, fallen to the floor
wait_for '^\. \. X [0-9] + + X \. '      # its id and inner cells

tmux_ send-keys -t rw 'create 0,1+3,3' Enter
wait_for 'Invalid "x" coordinate, notice that 1 <= x <= 80'

tmux_ send-keys -t rw 'exit' Enter
wait_for_end exit

# A half line ended by Ctrl-D is answered as it stands; the second Ctrl-D is
# the end of input, which is final. The session stays open after the program
# ends, so that its status can be read.
tmux_ new-session -d -s rw -x 200 -y 60 "TERM=dumb $program; echo \"status \$?\"; sleep 30"
wait_for "$prompt"
tmux_ send-keys -t rw 'hel' C-d
sleep 0.3
tmux_ send-keys -t rw C-d
wait_for 'Invalid input, heres a list of all valid commands'
wait_for 'status 0$'
echo "the terminal showed the prompt, the picture and a refusal, and Ctrl-D ended the run"
exit 0
