#!/usr/bin/env bash
# Points at the world in a real terminal under tmux, the pointer's reports
# sent as the bytes a terminal sends: the cell hovered in the status line, a
# drag that creates, drags that move right and left, a click after each
# command word and where no word is typed, a right click, Shift+arrows, the
# wheel on a tall stack, Ctrl-_ and Ctrl-U on what pointing wrote, reports
# where nothing handles them (a search, a prefix key, a paste, cut off,
# broken), and mouse reporting as the terminal sees it: on on the screen,
# off after exit and Ctrl-Z, on after fg, never with --no-mouse or --lines.
# Usage: tmux_pointing_test.sh PROGRAM EDITING(ON|OFF)
# Exits 77 (skipped) where tmux is missing or the build has no line editing.
set -u
export TERM=xterm-256color
program=$1

socket="rectworld-pointing-test-$$"
. "$(dirname "$0")/tmux_lib.sh"
require_a_screen "$2" pointing

work=$(mktemp -d)
trap 'tmux_ kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT

# start SESSION COMMAND: a shell at 80x24 that runs COMMAND, then says its status.
start() {
  tmux_ new-session -d -s "$1" -x 80 -y 24 "bash --norc --noprofile -i" || fail "tmux could not start"
  tmux_ set-option -t "$1" status off >/dev/null
  keys "$1" "PS1='shell> '; $2; echo \"status \$?\"" Enter
}

# ready SESSION: the game waits for a line.
ready() {
  for _ in $(seq 100); do
    if [ "$(value "$1" '#{cursor_y}')" = 23 ] && shown "$1" | tail -n 1 | grep -q '^>'; then
      return 0
    fi
    sleep 0.1
  done
  fail "session $1 never made the line ready" "$1"
}

# report SESSION CODE COLUMN ROW [m]: a report of the button CODE at the
# 1-based cell, a press or motion, or with m a release.
report() {
  tmux_ send-keys -t "$1" -l $'\e'"[<$2;$3;$4${5:-M}"
}

# At 80x24 while the stack is low, rows 1-14 of the world show under the
# status line, a cell a column: the window's row of the world's row y.
row_of() { echo $((16 - $1)); }

# drag SESSION X Y X2 Y2: a left drag from the world's cell x,y to x2,y2.
drag() {
  report "$1" 0 "$2" "$(row_of "$3")"
  report "$1" 32 $((($2 + $4) / 2)) "$(row_of $((($3 + $5) / 2)))"
  report "$1" 32 "$4" "$(row_of "$5")"
  report "$1" 0 "$4" "$(row_of "$5")" m
}

# click SESSION X Y [BUTTON]
click() {
  report "$1" "${4:-0}" "$2" "$(row_of "$3")"
  report "$1" "${4:-0}" "$2" "$(row_of "$3")" m
}

# line_is SESSION TEXT: the line's row shows "> TEXT", in time.
line_is() {
  local wanted
  wanted=$(printf '> %s' "$2" | sed 's/ *$//')
  for _ in $(seq 30); do
    [ "$(shown "$1" | tail -n 1)" = "$wanted" ] && return 0
    sleep 0.1
  done
  fail "the line is not '> $2'" "$1"
}

status_starts() {
  for _ in $(seq 30); do
    shown "$1" | head -n 1 | grep -qF -- " $2" && return 0
    sleep 0.1
  done
  fail "the status line does not name '$2'" "$1"
}

# ---- Mouse reporting, as the terminal sees it ----
start point "$program"
ready point
[ "$(value point '#{mouse_any_flag}#{mouse_sgr_flag}')" = 11 ] || fail "mouse reporting is not on" point

# ---- Hover, a drag that creates, and its line ----
report point 35 12 "$(row_of 3)"
status_starts point '12,3: empty |'
drag point 10 1 14 4
line_is point 'create 10,1+5,4'
# The ghost is drawn where the rectangle will land.
shown point | sed -n "$(row_of 3)p" | grep -q '^.........X?++X' || fail "no ghost of the creation" point
# Ctrl-_ undoes what the drag wrote as one change; the drag again, then Enter.
keys point C-_
line_is point ''
drag point 10 1 14 4
line_is point 'create 10,1+5,4'
keys point Enter
ready point
report point 35 12 "$(row_of 3)"
status_starts point '12,3: rectangle '
drag point 33 3 30 1
line_is point 'create 30,1+4,3'
keys point Enter
ready point

# ---- Drags that move, a right click, a click after each word ----
drag point 11 2 15 2
line_is point 'moveright 11,2+4'
keys point End C-u
line_is point ''
drag point 32 2 28 2
line_is point 'moveleft 32,2+4'
click point 31 2 2
line_is point 'delete 31,2'
for word in create moveright moveleft delete; do
  keys point End C-u "$word "
  click point 40 1
  line_is point "$word 40,1"
done
keys point End C-u 'create 5,5+3,3'
click point 40 1
line_is point 'create 40,1+3,3'
# Where no command word is typed, the cell goes in at the cursor.
keys point End C-u 'ab' Left
click point 40 1
line_is point 'a40,1b'

# ---- Shift+arrows ----
keys point End C-u 'delete 31,2' S-Right S-Right S-Up
line_is point 'delete 33,3'
status_starts point '33,3: '
# A word with no x,y yet gets the cell the status line names.
keys point End C-u 'moveright ' S-Left
line_is point 'moveright 33,3'

# ---- Reports where nothing handles them ----
keys point End C-u 'delete 9,9' Enter
ready point
# In a search: the line found, the report read as nothing.
keys point C-r 'del'
sleep 0.2
report point 0 40 "$(row_of 1)"
report point 0 40 "$(row_of 1)" m
sleep 0.2
keys point C-e '0'
line_is point 'delete 9,90'
# After a prefix key, which then gives up.
keys point End C-u 'delete ' C-x
sleep 0.2
click point 40 1
sleep 0.2
keys point C-g '5'
line_is point 'delete 5'
# Amid a paste: the text and the report come in one write.
keys point End C-u
tmux_ send-keys -t point -l $'delete 1\e[<0;40;15M\e[<0;40;15m,2'
line_is point 'delete 1,2'
# Typed ahead with a line, so read between lines: the next line is empty.
tmux_ send-keys -t point -l $'delete 9,9\r\e[<0;40;15M\e[<0;40;15m'
sleep 0.5
ready point
line_is point ''
# Two clicks typed ahead with a line: the second, though right after a
# report, is read as nothing as the first is.
keys point End C-u
tmux_ send-keys -t point -l $'delete 9,9\r\e[<0;40;15M\e[<0;40;15m\e[<0;41;15M\e[<0;41;15m'
sleep 0.5
ready point
line_is point ''
# Cut off, then a key: the half report is dropped, the key typed.
keys point End C-u 'delete 3'
tmux_ send-keys -t point -l $'\e[<0;40'
sleep 0.8
keys point 'x'
line_is point 'delete 3x'
# Broken: dropped whole, to its end, a byte no report holds among it.
keys point End C-u 'delete 3'
tmux_ send-keys -t point -l $'\e[<0;4x;5M'
line_is point 'delete 3'
# Cut off, then the rest of it: the rest is dropped too.
keys point End C-u 'delete 3'
tmux_ send-keys -t point -l $'\e[<0;4'
sleep 0.8
tmux_ send-keys -t point -l $';13M'
line_is point 'delete 3'
# Outside the world's cells (the status line) and a sideways wheel.
keys point End C-u 'delete 3'
report point 0 5 1
report point 0 5 1 m
report point 66 40 "$(row_of 1)"
sleep 0.3
line_is point 'delete 3'
# In the older form of the reports, a click on 1,1.
keys point End C-u 'delete '
tmux_ send-keys -t point -l $'\e[M !/\e[M#!/'
line_is point 'delete 1,1'
keys point End C-u

# ---- The wheel on a tall stack ----
for command in "create 60,21+5,5" "create 60,21+5,5" "create 60,21+5,5" "create 60,21+5,5" "create 60,21+5,3"; do
  keys point "$command" Enter
  sleep 0.15
  ready point
done
shown point | head -n 1 | grep -q 'v1-\|below: PgDn' || fail "the tall stack's top is not in view" point
report point 65 40 10
sleep 0.3
shown point | head -n 1 | grep -qF 'rows 1-' || fail "the wheel did not move the view down" point
report point 64 40 10
sleep 0.3
shown point | head -n 1 | grep -q 'v1-\|below: PgDn' || fail "the wheel did not move the view back up" point

# ---- A resize moves the cells under the pointer: the cell is named no more ----
report point 35 40 10
status_starts point '40,'
tmux_ resize-window -t point -x 90 -y 24
sleep 0.5
shown point | head -n 1 | grep -q '^ [0-9]*,[0-9]*[:|]' && fail "the cell hovered is still named after a resize" point
tmux_ resize-window -t point -x 80 -y 24
sleep 0.3

# ---- Off after Ctrl-Z and exit, on after fg ----
keys point C-z
wait_for point 'shell> '
[ "$(value point '#{mouse_any_flag}')" = 0 ] || fail "mouse reporting is on after Ctrl-Z" point
keys point 'fg' Enter
ready point
[ "$(value point '#{mouse_any_flag}')" = 1 ] || fail "mouse reporting is not on after fg" point
keys point 'exit' Enter
# The job's shell line went on at the stop: the program's end is the
# alternate screen left.
for _ in $(seq 50); do
  [ "$(value point '#{alternate_on}')" = 0 ] && break
  sleep 0.1
done
[ "$(value point '#{mouse_any_flag}#{alternate_on}')" = 00 ] || fail "mouse reporting is on after exit" point

# ---- Never with --no-mouse or --lines, where a report is read as nothing ----
for option in --no-mouse --lines; do
  start "off$option" "$program $option"
  sleep 0.5
  wait_for "off$option" '>\|manual)'
  [ "$(value "off$option" '#{mouse_any_flag}')" = 0 ] || fail "mouse reporting is on with $option" "off$option"
  keys "off$option" 'delete 3'
  sleep 0.2
  report "off$option" 0 40 10
  report "off$option" 0 40 10 m
  sleep 0.3
  shown "off$option" | grep -q 'delete 3$' || fail "a report typed into the line with $option" "off$option"
  keys "off$option" C-u 'exit' Enter
  wait_for "off$option" '^status 0$'
done

# ---- A user's own binding of Shift+Right wins ----
printf '"\\e[1;2C": beginning-of-line\n' >"$work/shift.inputrc"
start bound "INPUTRC=$work/shift.inputrc $program"
ready bound
keys bound 'delete 5,5' S-Right 'x'
line_is bound 'xdelete 5,5'
keys bound End C-u 'exit' Enter
wait_for bound '^status 0$'
echo "pointing: all cases passed"
