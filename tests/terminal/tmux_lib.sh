# What both tmux scripts share, sourced by them: a tmux server of the
# script's own, keys typed, the screen read, waiting for what it shows, and
# a failure that shows the screen. The script sets `socket` first.

tmux_() { tmux -L "$socket" -f /dev/null "$@"; }

# require_a_screen EDITING NAME: skips the test NAME (exit 77) where the
# build has no line editing (EDITING not ON), so no screen, or tmux is missing.
require_a_screen() {
  [ "$1" = ON ] || { echo "built without line editing: no screen for the $2 test"; exit 77; }
  command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed: skipping the $2 test"; exit 77; }
}
trap 'tmux_ kill-server >/dev/null 2>&1' EXIT

keys() { tmux_ send-keys -t "$@"; }
shown() { tmux_ capture-pane -p -t "$1"; }
value() { tmux_ display -p -t "$1" "$2"; }

# fail MESSAGE [SESSION]: fails the test, showing the session's screen.
fail() {
  echo "FAIL: $1"
  if [ -n "${2:-}" ]; then
    echo "--- screen of $2:"
    shown "$2"
  fi
  exit 1
}

# wait_for SESSION PATTERN [COUNT] [SECONDS]: until the screen shows COUNT
# (default 1) lines matching the grep pattern, for at most SECONDS (10).
wait_for() {
  local count=${3:-1} tries=$(( ${4:-10} * 10 ))
  for _ in $(seq "$tries"); do
    [ "$(shown "$1" | grep -c -- "$2")" -ge "$count" ] && return 0
    sleep 0.1
  done
  fail "session $1 never showed $count line(s) matching: $2" "$1"
}

# signal SESSION SIGNAL: sends SIGNAL to the program the session runs, by
# the process id it wrote to $work/SESSION.pid when it started (see
# started_with_its_id), and to no other process.
signal() {
  local pid
  pid=$(cat "$work/$1.pid") || fail "session $1 wrote no process id" "$1"
  kill "-$2" "$pid"
}

# started_with_its_id SESSION COMMAND: COMMAND as a shell line that first
# writes its process id to $work/SESSION.pid, then becomes COMMAND.
started_with_its_id() {
  echo "sh -c 'echo \$\$ >$work/$1.pid; exec $2'"
}
