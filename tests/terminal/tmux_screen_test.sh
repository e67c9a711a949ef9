#!/usr/bin/env bash
# Runs rectworld on its one screen in a real terminal under tmux, types as a
# person would and reads what the screen shows: the layout at 80x24, 100x30
# and 200x50 after every turn of a session (the world's rows in view, the
# last message in view, the line on the cursor's row, nothing scrolled
# away, and at 80x24 the same as a whole paint), a 19-row stack and a taller one with PgUp and PgDn, --lines, the
# terminal given back by every way out, Ctrl-Z and fg, the preview of a line
# before Enter, the looks at a colour terminal, the row of the line after
# readline's own drawing garbles it, the view that follows the line and the turn (a ghost on a
# tall stack, PgDn then a turn, a delete under another rectangle, a narrow
# window that scrolls sideways, a small one that plays on), and resizes
# with a half-typed line. The pty tests (screen_test.cpp) own the bytes.
# Usage: tmux_screen_test.sh PROGRAM EDITING(ON|OFF)
# Exits 77 (skipped) where tmux is missing or the build has no line editing.
set -u
export TERM=xterm-256color
program=$1

socket="rectworld-screen-test-$$"
. "$(dirname "$0")/tmux_lib.sh"
require_a_screen "$2" screen

# start SESSION COLUMNS ROWS COMMAND: a shell in a window of that size that
# runs COMMAND, then writes its status and the terminal's settings.
start() {
  tmux_ new-session -d -s "$1" -x "$2" -y "$3" "bash --norc --noprofile -i" ||
    fail "tmux could not start"
  tmux_ set-option -t "$1" status off >/dev/null
  tmux_ resize-window -t "$1" -x "$2" -y "$3" >/dev/null 2>&1
  keys "$1" "PS1='shell> '; stty -a >$work/$1.before; $4; echo \"status \$?\"; stty -a >$work/$1.after" Enter
}

# ready SESSION: the game waits for a line: the cursor on the last row,
# after the short prompt.
ready() {
  local rows
  rows=$(value "$1" '#{pane_height}')
  for _ in $(seq 100); do
    if [ "$(value "$1" '#{cursor_y}')" = $((rows - 1)) ] &&
      shown "$1" | tail -n 1 | grep -q '^>'; then
      return 0
    fi
    sleep 0.1
  done
  fail "session $1 never made the line ready on its last row" "$1"
}

# type_only SESSION TEXT: the text typed without Enter, and a moment for
# the preview of it; enter SESSION: Enter, and the game ready after it.
type_only() {
  keys "$1" "$2"
  sleep 0.3
}
enter() {
  keys "$1" Enter
  ready "$1"
}

# play SESSION COMMAND...: each command typed and entered, the game ready
# for the next after it.
play() {
  local name=$1 command
  shift
  for command in "$@"; do
    keys "$name" "$command" Enter
    sleep 0.15
    ready "$name"
  done
}

work=$(mktemp -d)
trap 'tmux_ kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT

# ---- The layout after every turn ----
# Each turn: the command, then a text its messages must show ("" for none).
session=(
  "create 1,1+5,4" ""
  "create 3,10+6,3" ""
  "create 20,1+4,4" ""
  "creat 1,1+3,3" "Invalid input, heres a list of all valid commands"
  "create 5,1+3,3" "Invalid coordinates, there's a rectangle in the desired area"
  "moveright 1,1+30" ""
  "create 1,20+8,5" ""
  "moveleft 20,2+50" "It's not possible to move the rectangle"
  "delete 70,1" "Rectangle not found"
  "create 40,1+10,3" ""
  "create 44,5+4,3" ""
  "create 60,1+3,8" ""
  "create 60,9+3,3" ""
  "create 2,12+3,3" ""
  "create 70,1+5,5" ""
  "create 75,10+3,3" "Limit of 10 rectangles reached"
  "delete 60,9" ""
  "create 20,1+3,3" "Invalid coordinates, there's a rectangle in the desired area"
  "create 76,1+3,3" ""
  "create 78,20+3,3" "Limit of 10 rectangles reached"
  "delete 1,1" ""
  "create 0,1+3,3" 'Invalid "x" coordinate, notice that 1 <= x <= 80'
)
for size in 80x24 100x30 200x50; do
  columns=${size%x*}
  rows=${size#*x}
  name="layout$size"
  start "$name" "$columns" "$rows" "$program"
  ready "$name"
  shown "$name" | head -n 1 | grep -q '0 of 10 rectangles' || fail "no world before the first command" "$name"
  history=$(value "$name" '#{history_size}')
  for ((turn = 0; turn < ${#session[@]}; turn += 2)); do
    command=${session[turn]}
    said=${session[turn + 1]}
    keys "$name" "$command" Enter
    sleep 0.15
    ready "$name"
    if [ -n "$said" ]; then
      shown "$name" | grep -qF -- "$said" || fail "at $size, '$command' left its message out of view: $said" "$name"
    fi
    [ "$(value "$name" '#{history_size}')" = "$history" ] || fail "at $size, '$command' scrolled the screen" "$name"
    # What the turn changed, rows moved up or down among it, shows as a
    # whole paint does (Ctrl-L's).
    if [ "$size" = 80x24 ]; then
      shown "$name" >"$work/turn"
      keys "$name" C-l
      sleep 0.15
      shown "$name" | diff "$work/turn" - >/dev/null || fail "at $size, '$command' showed other than a whole paint" "$name"
    fi
    [ "$(shown "$name" | wc -l)" -le "$rows" ] || fail "at $size, more rows than the window" "$name"
    widest=$(shown "$name" | awk '{ if (length($0) > w) w = length($0) } END { print w + 0 }')
    [ "$widest" -le "$columns" ] || fail "at $size, a line wider than the window" "$name"
  done
  # The world's floor is in view, with the column ruler under it.
  shown "$name" | grep -q '^ *1 2 3 4 5 6 7 8 9 0\|^ *12345678901234567890' || fail "no column ruler at $size" "$name"
  keys "$name" 'exit' Enter
  wait_for "$name" '^status 0$'
  [ "$(value "$name" '#{alternate_on}')" = 0 ] || fail "the alternate screen is still on after exit" "$name"
done

# ---- What the editor tells as it opens is on the screen too ----
printf 'set editing-mode vi\n' >"$work/vi.inputrc"
start told 80 24 "INPUTRC=$work/vi.inputrc $program"
ready told
shown told | grep -qF "(vi's keys are not offered" || fail "the refusal of vi's keys is not on the screen" told
keys told 'exit' Enter
wait_for told '^status 0$'

# ---- A 19-row stack at 80x24, then a taller one ----
start tall 80 24 "$program"
ready tall
play tall "create 1,21+5,5" "create 1,21+5,5" "create 1,21+5,5" "create 1,22+5,4"
shown tall | head -n 1 | grep -q 'rows 1-19 shown' || fail "a 19-row stack is not in view whole" tall
keys tall "create 1,20+5,3" Enter
ready tall
keys tall "create 10,25+3,3" Enter # refused: the message stays in view too
ready tall
shown tall | grep -q 'Invalid, rectangle is bigger than the allowed' || fail "the refusal under a full view is hidden" tall
# A stack taller than the view shows its top, the floor's rows marked below.
# The refusal takes its two rows, and the world the rest (rows 7-23).
shown tall | head -n 1 | grep -q 'rows 7-23 shown' || fail "the top of the stack is not in view" tall
shown tall | head -n 1 | grep -q 'v 1-6 below: PgDn' || fail "the rows below the view are not marked" tall
keys tall NPage
sleep 0.3
shown tall | head -n 1 | grep -q 'rows 1-17 shown' || fail "PgDn did not bring the floor back" tall
shown tall | head -n 1 | grep -q '\^ 18-22 above: PgUp' || fail "the rows above the view are not marked" tall
keys tall PPage
sleep 0.3
shown tall | head -n 1 | grep -q 'rows 7-23 shown' || fail "PgUp did not move the view up to the top" tall
ready tall
keys tall C-d
wait_for tall '^status 0$'
# Ctrl-D leaves the last world in the shell's scrollback.
tmux_ capture-pane -p -S -60 -t tall | grep -q 'XXXXX' || fail "no last world after Ctrl-D" tall

# ---- --lines: the lines that scroll ----
start lines 80 24 "$program --lines"
wait_for lines 'Your command (or "exit" to leave and "help" for a user manual):$'
keys lines 'create 1,1+3,3' Enter
wait_for lines 'X[0-9]X'
[ "$(value lines '#{alternate_on}')" = 0 ] || fail "--lines entered the alternate screen" lines
[ "$(value lines '#{history_size}')" -gt 0 ] || fail "--lines printed no lines that scroll" lines
keys lines 'exit' Enter
wait_for lines '^status 0$'

# Settings read again (Ctrl-X Ctrl-R) on the screen, which turn the line's
# sideways scroll off: the screen keeps it, so a long line stays on its row.
printf 'set horizontal-scroll-mode off\n' >"$work/wrap.inputrc"
start reread 40 12 "INPUTRC=$work/wrap.inputrc $program"
ready reread
keys reread C-x C-r
sleep 0.3
keys reread 'create 1,1+3,3 and a great many more words'
sleep 0.3
[ "$(value reread '#{cursor_y}')" = 11 ] || fail "after Ctrl-X Ctrl-R a long line left the last row" reread
shown reread | tail -n 1 | grep -q '^<' || fail "after Ctrl-X Ctrl-R a long line does not scroll sideways" reread
keys reread C-u 'exit' Enter
wait_for reread '^status 0$'

# ---- Every way out gives the terminal back ----
for way in exit ctrl-d ctrl-c sigterm sighup ctrl-z; do
  name="out-$way"
  start "$name" 80 24 "$(started_with_its_id "$name" "$program")"
  ready "$name"
  keys "$name" 'create 1,1+3,3' Enter
  ready "$name"
  case $way in
  exit) keys "$name" 'exit' Enter ;;
  ctrl-d) keys "$name" C-d ;;
  ctrl-c) keys "$name" C-c C-c ;;
  sigterm) signal "$name" TERM ;;
  sighup) signal "$name" HUP ;;
  ctrl-z) keys "$name" 'create 20,1+5'; sleep 0.2; keys "$name" C-z ;;
  esac
  case $way in
  ctrl-z) wait_for "$name" 'Stopped' ;;
  ctrl-c)
    # An interactive shell drops the rest of the line after an interrupt.
    wait_for "$name" '^shell>'
    keys "$name" 'stty -a >'"$work/$name.after" Enter
    ;;
  *) wait_for "$name" '^status [0-9]*$' ;;
  esac
  [ "$(value "$name" '#{alternate_on}')" = 0 ] || fail "after $way the alternate screen is on" "$name"
  [ "$(value "$name" '#{scroll_region_upper} #{scroll_region_lower}')" = "0 23" ] ||
    fail "after $way the scroll region is not whole" "$name"
  if [ "$way" = ctrl-z ]; then
    keys "$name" 'stty -a >'"$work/$name.stopped" Enter
    sleep 0.3
    cmp -s "$work/$name.before" "$work/$name.stopped" || fail "after Ctrl-Z the terminal's settings changed" "$name"
    keys "$name" 'fg' Enter
    ready "$name"
    [ "$(shown "$name" | grep -c '> create 20,1+5')" = 1 ] || fail "fg did not show the half-typed line once" "$name"
    keys "$name" ',4' Enter
    ready "$name"
    shown "$name" | grep -q 'XXXXX' || fail "the line typed before Ctrl-Z did not play" "$name"
    # The shell dropped the rest of the line when the job stopped.
    keys "$name" 'exit' Enter
    sleep 0.3
    [ "$(value "$name" '#{alternate_on}')" = 0 ] || fail "after fg and exit the alternate screen is on" "$name"
    keys "$name" 'stty -a >'"$work/$name.after" Enter
  fi
  sleep 0.2
  cmp -s "$work/$name.before" "$work/$name.after" || fail "after $way the terminal's settings changed" "$name"
done

# ---- The preview before Enter ----
start preview 80 24 "$program"
ready preview
keys preview 'create 3,1+5,4' Enter
ready preview
# preview_shows TEXT LINE...: typed without Enter, the line shows TEXT.
preview_shows() {
  local text=$1
  shift
  keys preview End C-u "$*"
  sleep 0.3
  hint preview | grep -qF -- "$text" || fail "before Enter, '$*' did not show: $text" preview
}
# The hint of the preview: the two rows above the line, as one line.
hint() { shown "$1" | tail -n 3 | head -n 2 | tr '\n' ' '; }
preview_shows 'lands at rows 5-7, columns 4-6' 'create 4,9+3,3'
# Rows 1-14 are shown: world row 6, the ghost's label row, is the screen's 10th.
shown preview | sed -n 10p | grep -q '^\.\.\.X?X\.' || fail "no ghost where the creation lands" preview
keys preview Enter
ready preview
shown preview | sed -n 10p | grep -q '^\.\.\.X[0-9]X\.' || fail "the rectangle is not where its ghost was" preview
shown preview | grep -q 'X?X' && fail "a ghost stayed after Enter" preview
preview_shows 'goes to columns 23-27, rows 1-4' 'moveright 3,1+20'
# The floor's row (the screen's 15th): the moved rectangle at its destination,
# and the one on it fallen to the floor where it stood.
[ "$(shown preview | sed -n 15p | cut -c4-6,23-27)" = XXXXXXXX ] || fail "no ghost of the move" preview
preview_shows 'deletes rectangle' 'delete 3,1'
preview_shows 'Invalid "x" coordinate, notice that 1 <= x <= 80' 'create 0,1+3,3'
preview_shows "Invalid coordinates, there's a rectangle in the desired area  (in the way:" 'create 3,1+3,3'
preview_shows "It's not possible to move the rectangle" 'moveleft 3,1+5'
hint preview | grep -qF '(off the world)' || fail "no reason for a move off the world" preview
preview_shows 'Rectangle not found  (no rectangle there)' 'delete 50,1'
preview_shows '(p: 1 to 99, its digits alone)' 'moveright 3,1+0'
preview_shows '(p: 1 to 99, its digits alone)' 'moveright 2,1+100'
# A good line being typed shows no red at any key, only its form, dim; a
# line that nothing can mend is red at once.
line='create 30,1+12,3'
for n in $(seq 1 ${#line}); do
  keys preview End C-u "${line:0:$n}"
  sleep 0.15
  if tmux_ capture-pane -e -p -t preview | tail -n 3 | grep -q $'\e\\[[0-9;]*31m'; then
    fail "red while '${line:0:$n}' was typed" preview
  fi
done
preview_shows 'create x,y+l,h   l: 3 to 51 from x=30' 'create 30,1+1'
keys preview End C-u 'cxz'
sleep 0.3
tmux_ capture-pane -e -p -t preview | tail -n 3 | grep -q $'\e\\[[0-9;]*31m' ||
  fail "no red for a word that begins no command" preview
# The line typed in colour: the command word bold, the field refused in the
# refusal's red, a word that begins no command red; the cursor where
# readline keeps it, also after an edit in the middle of the line.
typed() { tmux_ capture-pane -e -p -t preview | tail -n 1; }
keys preview C-u 'create 0,1+3,3'
sleep 0.3
typed | grep -q $'\e\\[1mcreate' || fail "the command word is not bold" preview
typed | grep -q $'\e\\[1m\e\\[31m0' || fail "the refused field is not red" preview
keys preview Home Right Right Right
sleep 0.2
[ "$(value preview '#{cursor_x}')" = 5 ] || fail "the colours moved the cursor" preview
keys preview X
sleep 0.3
typed | grep -q $'\e\\[1m\e\\[31mcreXate' || fail "a word that is no command is not red" preview
[ "$(value preview '#{cursor_x}')" = 6 ] || fail "an edit mid-line moved the cursor" preview
[ "$(shown preview | tail -n 1)" = '> creXate 0,1+3,3' ] || fail "the colours changed the line" preview
# The looks go where readline's own drawing cannot keep them: a line one
# column too long for the row, which readline scrolls sideways, has none;
# one a column shorter keeps them.
long="create 1,1+3,3 $(printf 'a%.0s' $(seq 62))"
keys preview End C-u "$long"
sleep 0.3
typed | grep -q $'\e\\[1m' && fail "looks over a line readline scrolls" preview
keys preview BSpace
sleep 0.3
typed | grep -q $'\e\\[1mcreate' || fail "no looks on a line that fits" preview
# A look that loses its reason goes, whatever the characters: the red 2 of
# a length too small, after a letter of two bytes comes.
keys preview End C-u 'create 5,5+2,3'
sleep 0.3
typed | grep -q $'\e\\[31m2' || fail "the length 2 is not red" preview
keys preview 'é'
sleep 0.3
typed | grep -q $'\e\\[[0-9;]*31m' && fail "a red look stayed on a line no longer coloured" preview
keys preview BSpace Left Left 5
sleep 0.3
typed | grep -q $'\e\\[[0-9;]*31m' && fail "a red look stayed on an accepted line" preview
# Ctrl-C after a prefix key on an empty line: readline's ^C does not stay
# on the row above the line.
keys preview End C-u
sleep 0.2
keys preview C-x C-c
sleep 0.4
shown preview | tail -n 2 | head -n 1 | grep -qF '^C' && fail "readline's ^C stayed above the line" preview
ready preview
# Ctrl-C clears the ghost and the hint.
preview_shows 'lands at rows 8-10, columns 4-6' 'create 4,20+3,3'
keys preview C-c
sleep 0.3
shown preview | grep -q 'X?X\|lands at' && fail "Ctrl-C left the preview on the screen" preview
ready preview
keys preview 'exit' Enter
wait_for preview '^status 0$'

# ---- The looks at a colour terminal ----
# As the terminal shows them: the status line reversed, borders bold, empty
# cells dim, each rectangle's label and inside in a colour of its own, a
# warning bold yellow and a refusal bold red, and the ghost reversed.
captured() { tmux_ capture-pane -e -p -t "$1"; }
start looks 80 24 "$program"
ready looks
play looks "create 3,1+5,4" "create 8,10+4,3" "create 4,9+3,3" "create 20,1+4,3" "create 24,1+4,3"
captured looks | grep -qE $'(\e\\[1m\e\\[33m|\e\\[1;33m)-> Warning' || fail "a warning is not bold yellow" looks
keys looks "create 0,1+3,3" Enter
ready looks
captured looks | grep -qE $'(\e\\[1m\e\\[31m|\e\\[1;31m)Invalid "x"' || fail "a refusal is not bold red" looks
# All ten ids, so that any two that share a colour show.
play looks "create 40,1+3,3" "create 50,1+3,3" "create 60,1+3,3" "create 66,1+3,3" "create 72,1+3,3"
captured looks | head -n 1 | grep -q $'^\e\\[7m 10 of 10' || fail "the status line is not reversed" looks
world() { captured looks | sed -n 2,15p; }
world | grep -qE $'\e\\[[0-9;]*1m(\e\\[[0-9;]*m)*XXX' || fail "borders are not bold" looks
world | grep -qE $'\e\\[[0-9;]*2m(\e\\[[0-9;]*m)*\\.\\.\\.' || fail "empty cells are not dim" looks
labels=$(world | grep -oE $'\e\\[[0-9;]+m(\e\\[49m)?[0-9]' | sort -u)
[ "$(echo "$labels" | wc -l)" = 10 ] || fail "not every label has a look: $labels" looks
[ "$(echo "$labels" | sed 's/.$//' | sort -u | wc -l)" = 10 ] || fail "two rectangles share a colour" looks
keys looks 'moveright 40,2+5'
sleep 0.3
world | grep -qE $'\e\\[([0-9;]*;)?7m' || fail "the ghost is not reversed" looks
keys looks C-u 'exit' Enter
wait_for looks '^status 0$'

# ---- The row of the line shows the line, whatever readline's drawing does ----
# A count's prompt, which readline scrolls, giving way to a line that
# nearly fills a 40-column row; then, at 80 columns, a search over wide
# characters and Alt-P's search after it. Without colours, so that no look
# of the line's needs the row drawn again.
start own 40 12 "NO_COLOR=1 $program"
ready own
keys own 'create 1,1+3,3 abcdefghijklmnopq'
sleep 0.2
keys own M-3 x
sleep 0.3
[ "$(shown own | tail -n 1)" = '> create 1,1+3,3 abcdefghijklmnopqxxx' ] ||
  fail "the row after a count is not the line" own
keys own C-u
tmux_ resize-window -t own -x 80 -y 24
sleep 0.4
ready own
play own 'create 1,1+3,3'
keys own '界界'
sleep 0.2
keys own C-r cr
sleep 0.3
[ "$(shown own | tail -n 1)" = "(reverse-i-search)\`cr': create 1,1+3,3" ] ||
  fail "the row in a search over wide characters is not the search" own
keys own M-p cre
sleep 0.3
keys own Enter
sleep 0.3
[ "$(shown own | tail -n 1)" = '> create 1,1+3,3' ] || fail "a character stayed on the row after the searches" own
[ "$(value own '#{cursor_x}')" = 2 ] || fail "the cursor is not where the search left it" own
keys own End Enter
ready own
shown own | grep -qF "Invalid coordinates, there's a rectangle" || fail "the line shown did not run" own
keys own 'exit' Enter
wait_for own '^status 0$'

# ---- The view follows the line and the turn, in every window ----
# A creation that lands on a tall stack: its ghost is in view before Enter,
# the rectangle after; PgDn holds until a turn, and a turn that changes
# nothing shows the stack's top again.
start follow 80 24 "$program"
ready follow
play follow "create 30,21+8,5" "create 30,21+8,5" "create 30,21+8,5" "create 30,21+8,5"
type_only follow 'create 32,22+8,4'
hint follow | grep -qF 'lands at rows 21-24' || fail "no hint for a creation on the stack" follow
shown follow | grep -qE '^\.{31}X\?\+{5}X' || fail "the ghost on top of the stack is out of view" follow
enter follow
shown follow | grep -qE '^\.{31}X[0-9]\+{5}X' || fail "the rectangle on the stack is out of view" follow
keys follow NPage
sleep 0.3
shown follow | head -n 1 | grep -q 'rows 1-19 shown' || fail "PgDn did not show the floor" follow
play follow 'delete 79,1'
shown follow | head -n 1 | grep -q 'rows [0-9]*-25 shown' || fail "a turn after PgDn did not show the top again" follow
shown follow | grep -qF 'Rectangle not found' || fail "the refusal is out of view" follow
keys follow 'exit' Enter
wait_for follow '^status 0$'

# A delete under another rectangle: before Enter, the one above drawn once,
# where it falls to; after Enter, there.
start stacked 80 24 "$program"
ready stacked
play stacked 'create 10,1+10,3' 'create 12,10+4,3'
type_only stacked 'delete 11,2'
hint stacked | grep -qF 'deletes rectangle' || fail "no hint for the delete" stacked
[ "$(shown stacked | sed -n 2,12p | grep -c 'X')" = 0 ] || fail "the falling rectangle is drawn where it stood" stacked
shown stacked | sed -n 14p | grep -q '^\.........X.X[0-9]+X+++X' || fail "the falling rectangle is not drawn where it lands" stacked
enter stacked
shown stacked | sed -n 14p | grep -q '^\...........X[0-9]+X\.' || fail "the rectangle did not fall where its preview was" stacked
keys stacked 'exit' Enter
wait_for stacked '^status 0$'

# A narrow window scrolls sideways to the ghost and the rectangle at column
# 70, and back for one at column 1; the ruler marks the columns hidden.
start narrow 60 20 "$program"
ready narrow
play narrow 'create 1,1+3,3'
type_only narrow 'create 70,1+3,3'
shown narrow | grep -q 'X?X$' || fail "the ghost at column 70 is out of view" narrow
shown narrow | grep -q '^<.*>$' || fail "the ruler does not mark the columns hidden on both sides" narrow
enter narrow
shown narrow | grep -q 'X[0-9]X$' || fail "the rectangle at column 70 is out of view" narrow
play narrow 'create 1,4+3,3'
shown narrow | grep -q '^X[0-9]X\.' || fail "the view did not come back for column 1" narrow
shown narrow | head -n 1 | grep -q 'cols 1-60' || fail "the status does not say which columns show" narrow
keys narrow 'exit' Enter
wait_for narrow '^status 0$'

# A small window plays on: every command's echo and its message in view.
start small 20 8 "$program"
ready small
play small 'create 1,1+3,3'
shown small | grep -qF '> create 1,1+3,3' || fail "at 20x8 a command had no echo" small
shown small | grep -q '^X[0-9]X' || fail "at 20x8 the world is out of view" small
play small 'delete 30,1'
shown small | grep -qF '> delete 30,1' || fail "at 20x8 a refused command had no echo" small
shown small | grep -qF 'Rectangle not found' || fail "at 20x8 the refusal is out of view" small
tmux_ resize-window -t small -x 39 -y 11
sleep 0.4
ready small
shown small | grep -qF '> delete 30,1' || fail "at 39x11 the last command is out of view" small
shown small | grep -q '^X[0-9]X' || fail "at 39x11 the world is out of view" small
keys small 'exit' Enter
wait_for small '^status 0$'

# ---- Resizes with a half-typed line ----
start resized 80 24 "$program"
ready resized
keys resized 'create 1,1+3,3' Enter
ready resized
keys resized 'create 10,1'
sleep 0.2
for size in 200x50 60x20 80x24; do
  columns=${size%x*}
  rows=${size#*x}
  tmux_ resize-window -t resized -x "$columns" -y "$rows"
  sleep 0.4
  ready resized
  [ "$(shown resized | grep -c '> create 10,1$')" = 1 ] || fail "at $size the half-typed line is not shown once" resized
  widest=$(shown resized | awk '{ if (length($0) > w) w = length($0) } END { print w + 0 }')
  [ "$widest" -le "$columns" ] || fail "at $size a line is wider than the window" resized
  shown resized | grep -q 'X[0-9]X\|X [0-9] X' || fail "at $size the world is not shown" resized
done
keys resized '+4,4' Enter
ready resized
shown resized | grep -q 'XXXX' || fail "the half-typed line did not play after the resizes" resized
keys resized 'exit' Enter
wait_for resized '^status 0$'

echo "the screen held the game at 80x24, 100x30 and 200x50, with the world, the last message and the line in view"
exit 0
