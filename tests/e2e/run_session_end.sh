#!/usr/bin/env bash
# The desktop session ends with the program open, after course line 1 was typed at 100 %: by
# SIGTERM (what logind sends at logout), by SIGHUP, and by the X server going away with the main
# window idle, with a course drill open and with the game open. Every row starts from a fresh
# program folder with a display and a temporary folder of its own. Each time the program must save
# what Exit saves (Progress=1 and the practice time in zqc.ini; the game keeps no score in a file,
# so the profile's scores and zqgame.ini stay as they were) and end within 10 s, not by a signal
# of its own (a crash, an abort); after a signal its private folder is gone as well.
#   run_session_end.sh <program folder> <screenshot folder>
set -euo pipefail
app_src="$1"
shots="$2"
source "$(dirname "$0")/lib.sh"

problems=()
# One row: $1 its name, $2 how the session ends (TERM, HUP or X), $3 what is open then (menu,
# drill or game).
row() {
  local name="$1" ending="$2" open="$3"
  local dir="$work/$name" wm line status=running waited=0 folders progress total
  mkdir -p "$dir/tmp"
  cp -r "$app_src" "$dir/app"
  rm -f "$dir/app/zq.ini"
  start_xvfb "$dir" || { problems+=("$name: no X server"); return; }
  local row_xvfb=$xvfb_pid
  pids+=("$row_xvfb")
  start_wm "$dir" || { pids+=("$wm_pid"); problems+=("$name: no window manager"); return; }
  wm=$wm_pid
  pids+=("$wm")

  TMPDIR="$dir/tmp" "$dir/app/quorvel" >"$dir/run.log" 2>&1 &
  program=$!
  pids+=("$program")
  # Stops the row at its first failure, with the program's status and output.
  row_fail() {
    shot "$name-failure" 2>/dev/null || true
    problems+=("$name: $* (exit status: $status)")
    echo "---- $name: $*; exit status $status; the program's output:" >&2
    cat "$dir/run.log" >&2
    kill "$program" "$wm" "$row_xvfb" 2>/dev/null || true
    return 1
  }

  logon=$(wait_window Quorvel) || { row_fail "no logon window"; return; }
  focus "$logon"
  keys Return
  main=$(wait_window Quorvel "$logon") || { row_fail "no main window"; return; }
  focus "$main"
  keys alt+c
  local drill
  drill=$(wait_window Course) || { row_fail "no course drill"; return; }
  focus "$drill"
  line=$(head -1 "$dir/app/Courses/English/course.txt" | tr -d '\r')
  typeit "$line"
  keys space
  if [ "$open" != drill ]; then
    keys Escape
    wait_gone Course || { row_fail "the course drill did not close"; return; }
    focus "$main"
  fi
  if [ "$open" = game ]; then
    keys alt+g
    local prompt
    prompt=$(wait_window "Input Box") || { row_fail "no difficulty prompt"; return; }
    focus "$prompt"
    keys Return
    wait_window Game >/dev/null || { row_fail "no game window"; return; }
    sleep 1
  fi
  shot "$name-before-the-end"

  case "$ending" in
  TERM) kill -TERM "$program" ;;
  HUP) kill -HUP "$program" ;;
  X) kill "$row_xvfb" ;;
  esac
  # Within 10 s, which saving two small files leaves ample room for even on a busy machine.
  while kill -0 "$program" 2>/dev/null && [ "$waited" -lt 100 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  progress=$(ini_value "$dir/app/zqc.ini" Default Progress)
  total=$(ini_value "$dir/app/zqc.ini" Default TimeTotal)
  if kill -0 "$program" 2>/dev/null; then
    row_fail "still running 10 s after the session ended (Progress=$progress, TimeTotal=$total)"
    return
  fi
  status=0
  wait "$program" || status=$?
  kill "$wm" "$row_xvfb" 2>/dev/null || true
  folders=$(find "$dir/tmp" -maxdepth 1 -name 'quorvel-*' | wc -l)
  echo "$name: exit status $status after $((waited / 10)).$((waited % 10)) s, Progress=$progress," \
    "TimeTotal=$total, private folders left $folders"
  [ "$status" -lt 128 ] || { row_fail "ended by signal $((status - 128))"; return; }
  [ "$progress" = 1 ] || { row_fail "Progress is '$progress', not 1"; return; }
  [ "${total:-0}" -gt 0 ] || { row_fail "TimeTotal is '$total', not above 0"; return; }
  if [ "$open" = game ]; then
    [ "$(grep GScore "$dir/app/zqc.ini")" = "$(grep GScore "$app_src/zqc.ini")" ] || { row_fail "the scores changed"; return; }
    cmp -s "$dir/app/zqgame.ini" "$app_src/zqgame.ini" || { row_fail "zqgame.ini changed"; return; }
  fi
  if [ "$ending" != X ] && [ "$folders" -ne 0 ]; then
    row_fail "its private folder was left"
    return
  fi
}

row sigterm TERM menu || true
row sighup HUP menu || true
row x-lost-menu X menu || true
row x-lost-drill X drill || true
row x-lost-game X game || true

if [ "${#problems[@]}" -ne 0 ]; then
  printf 'e2e: %s\n' "${problems[@]}" >&2
  exit 1
fi
echo "session end e2e passed; screenshots in $shots"
