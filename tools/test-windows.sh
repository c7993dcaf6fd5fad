#!/usr/bin/env bash
# The Windows suite: cross-builds brio.exe and the Windows test programs (tools/build-windows.sh)
# and runs them under Wine, in a Wine prefix and an X server of this run's own: the game folders
# of tests/games through both renderers, a second instance, the version box, a tone played and
# recorded by OpenAL Soft's wave writer, the Win32 platform's unit tests, the golden scenes through
# Direct3D 9 and OpenGL, a device lost and rebuilt, and real crashes with their minidumps and the
# reporter's command line.
#   tools/test-windows.sh        (tools/test.sh runs it when mingw-w64 and Wine are installed)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/windows-tests
BRIO_WINDOWS_TESTS=ON bash "$root/tools/build-windows.sh" "$build" > /dev/null
brio=$build/brio.exe
tools=$build/tests/windows

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  WINEPREFIX=$work/prefix wineserver -k 2> /dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A free display number is picked by Xvfb.
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2> /dev/null)
xvfb_pid=$!
read -r -t 30 display <&3
export DISPLAY=":$display"
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineboot -i > "$work/wineboot.log" 2>&1
# Windows that Wine draws itself: no window manager is needed to place, focus or close them.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f > /dev/null 2>&1
wineserver -w

failures=0
pass() { echo "windows: $1 passed"; }
fail() {
  echo "windows: $1 FAILED: $2"
  failures=$((failures + 1))
}

# A copy of a game folder, its product named after the case so that each case has a writable
# folder and a single-instance window of its own. Sets $game and $product; `log_of` gives the log.
prepare_game() {  # source folder, case name, extra config lines...
  local source=$1 name=$2
  shift 2
  game=$work/games/$name
  rm -rf "$game"
  mkdir -p "$game"
  cp -r "$source"/. "$game"
  product="$(sed -n 's/^product_name *= *"\(.*\)"/\1/p' "$game/config.cfg" | tail -n 1) ($name)"
  printf '\nproduct_name = "%s"\n' "$product" >> "$game/config.cfg"
  local line
  for line in "$@"; do printf '%s\n' "$line" >> "$game/config.cfg"; done
}
writable_of() { echo "$WINEPREFIX/drive_c/users/$(id -un)/Saved Games/Fennel Games/$1"; }
log_of() { echo "$(writable_of "$1")/log.txt"; }

wait_for_log_line() {  # product, text, seconds
  local i
  for i in $(seq $(($3 * 10))); do
    grep -qsF -- "$2" "$(log_of "$1")" && return 0
    sleep 0.1
  done
  return 1
}

# Starts brio.exe in $game; sets $engine_pid. An alsoft.conf in the game folder configures
# OpenAL Soft for the run, as on Linux (tests/games/run_game.sh).
start_engine() {
  (
    cd "$game"
    [ -f alsoft.conf ] && export ALSOFT_CONF="$(winepath -w "$game/alsoft.conf")"
    exec wine "$brio" "$@" > "$game/stdout" 2> "$game/stderr"
  ) &
  engine_pid=$!
}

# Waits for the engine started last; its exit code, or 124 after `seconds`.
wait_engine() {  # seconds
  local i
  for i in $(seq $(($1 * 10))); do
    kill -0 "$engine_pid" 2> /dev/null || {
      wait "$engine_pid"
      return $?
    }
    sleep 0.1
  done
  kill "$engine_pid" 2> /dev/null || true
  wait "$engine_pid" 2> /dev/null || true
  return 124
}

close_window() { wine "$tools/window_tool.exe" close "Brio Engine" "$1" > /dev/null 2>&1; }

# Types a game folder's keys.txt into the game's window, found by its title (Wine sets the X
# window's name to it).
type_keys() {  # product, keys file
  local title
  title="^$(printf '%s' "$1" | sed 's/[][\\.*^$()+?{}|]/\\&/g')\$"
  "$root/tests/games/type_keys.sh" "$engine_pid" "$2" "$(log_of "$1")" --name "$title"
}

# Every game folder with expectations through each renderer: started, then closed through its
# title bar as a player would, or given its keys (keys.txt) until it ends itself. Folders that
# script their input for brio-headless (input.txt) are the headless driver's alone.
run_games() {
  local dir name renderer opengl code out
  for dir in "$root"/tests/games/*/; do
    [ -f "$dir/expect.txt" ] || continue
    name=$(basename "$dir")
    if [ -f "$dir/input.txt" ]; then
      echo "windows: game $name skipped (scripted input of brio-headless)"
      continue
    fi
    for renderer in d3d9 gl; do
      opengl=false
      [ $renderer = gl ] && opengl=true
      prepare_game "$dir" "$name $renderer" "opengl = $opengl"
      start_engine
      if ! wait_for_log_line "$product" "BrioInit done" 60; then
        wait_engine 1 || true
        fail "game $name ($renderer)" "no start-up: $(cat "$game/stderr")"
        continue
      fi
      if [ -f "$game/keys.txt" ]; then
        type_keys "$product" "$game/keys.txt"
      else
        sleep 1  # some frames
        close_window "$product"
      fi
      code=0
      wait_engine 60 || code=$?
      if [ $code -ne 0 ]; then
        fail "game $name ($renderer)" "ended with $code"
      elif ! out=$("$root/tests/games/check_log.sh" "$(log_of "$product")" "$game" win32); then
        fail "game $name ($renderer)" "$out"
      elif [ -f "$game/check.sh" ] && ! out=$(cd "$game" && bash check.sh "$(writable_of "$product")" 2>&1); then
        fail "game $name ($renderer)" "$out"
      elif ! grep -q "Init Renderer - $([ $renderer = gl ] && echo OpenGL || echo Direct3D)" "$(log_of "$product")"; then
        fail "game $name ($renderer)" "the renderer asked for was not used"
      else
        pass "game $name ($renderer)"
      fi
    done
  done
}

# While a game runs, a second start of it finds its window and ends with exit code 4.
run_second_instance() {
  prepare_game "$root/tests/games/minimal" "twice"
  start_engine
  local first=$engine_pid code=0
  if ! wait_for_log_line "$product" "BrioInit done" 60; then
    fail "second instance" "the first did not start"
    wait_engine 1 || true
    return
  fi
  (cd "$game" && timeout 60 wine "$brio" > "$game/second.out" 2> "$game/second.err") || code=$?
  close_window "$product"
  engine_pid=$first
  wait_engine 60 || true
  if [ $code -ne 4 ] || ! grep -q "is already running" "$game/second.err"; then
    fail "second instance" "ended with $code: $(cat "$game/second.err")"
  else
    pass "second instance"
  fi
}

# "brio version" shows the build facts in a box (closed here as a player would) and prints them.
run_version_box() {
  prepare_game "$root/tests/games/minimal" "version"
  start_engine version
  local code=0
  wine "$tools/window_tool.exe" close "#32770" "Version info" > /dev/null 2>&1 || code=$?
  wait_engine 30 || code=$?
  if [ $code -ne 0 ] || ! grep -q "^Brio Engine Version: 3.X" "$game/stdout"; then
    fail "version box" "code $code, printed: $(cat "$game/stdout")"
  else
    pass "version box"
  fi
}

# A full-screen Direct3D game loses its device when another window takes the focus; given the
# focus back, it rebuilds the device and its textures, draws on and closes normally.
run_device_loss() {
  local source=$root/tests/windows/games/device_loss code=0
  prepare_game "$source" "device loss"
  /usr/bin/convert -size 16x16 xc:orange "$game/data/dot.png"
  start_engine
  if ! wait_for_log_line "$product" "BrioInit done" 60; then
    fail "device loss" "no start-up: $(cat "$game/stderr")"
    wait_engine 1 || true
    return
  fi
  sleep 1
  wine "$tools/window_tool.exe" take-focus "Brio Engine" "$product" 2000 > /dev/null 2>&1
  wait_for_log_line "$product" "drawing on after the rebuild" 30 || true
  close_window "$product"
  wait_engine 60 || code=$?
  if [ $code -ne 0 ]; then
    fail "device loss" "ended with $code"
  elif ! out=$("$root/tests/games/check_log.sh" "$(log_of "$product")" "$game" win32); then
    fail "device loss" "$out"
  else
    pass "device loss"
  fi
}

# A game plays a tone of 440 Hz (made by sox) through OpenAL Soft, whose only output is its wave
# writer: once the game is closed, the recording must hold that tone, loud enough to be heard.
run_sound() {
  prepare_game "$root/tests/windows/games/sound_tone" "sound"
  mkdir -p "$game/data/sounds"
  sox -n -r 44100 -b 16 -c 1 "$game/data/sounds/tone.wav" synth 0.5 sine 440 vol 0.5
  local capture=$game/capture.wav code=0
  # Windows paths, with forward slashes: OpenAL Soft's configuration reads them as they stand.
  cat > "$game/alsoft.conf" << EOF
[general]
drivers = wave
channels = mono
sample-type = int16
frequency = 44100
[wave]
file = $(winepath -w "$capture" | tr '\\' /)
EOF
  start_engine
  wait_for_log_line "$product" "sound: the tone has finished" 60 || true
  close_window "$product"
  wait_engine 60 || code=$?
  local stats rms frequency
  stats=$(sox "$capture" -n stat 2>&1) || true
  rms=$(awk '/^RMS +amplitude:/ { print $3 }' <<< "$stats")
  frequency=$(awk '/^Rough +frequency:/ { print $3 }' <<< "$stats")
  if [ $code -ne 0 ]; then
    fail "sound" "ended with $code"
  elif ! out=$("$root/tests/games/check_log.sh" "$(log_of "$product")" "$game" win32); then
    fail "sound" "$out"
  elif [ -z "$rms" ] || ! awk -v rms="$rms" 'BEGIN { exit !(rms >= 0.1) }'; then
    fail "sound" "the recording is silent (RMS ${rms:-none}): $stats"
  elif [ -z "$frequency" ] || [ "$frequency" -lt 430 ] || [ "$frequency" -gt 450 ]; then
    fail "sound" "the recording is not the 440 Hz tone (about $frequency Hz)"
  else
    pass "sound (RMS $rms, about $frequency Hz)"
  fi
}

# Real crashes of a child engine: crash.dmp must be a minidump ("MDMP") and the reporter must get
# the command line of each configuration.
run_crashes() {
  local how settings expected dumped dump
  while IFS='|' read -r how settings dumped expected; do
    local name="crash $how${settings:+, $settings}"
    prepare_game "$root/tests/games/minimal" "$name" 'product_code = "BRIOTEST"' "$settings"
    cp "$tools/crashrep.exe" "$game/"
    local writable
    writable=$(writable_of "$product")
    dump="$writable/crash.dmp"
    # Under Wine a dump takes long: dbghelp reads the process's memory through Wine's server (about
    # 20 s on an idle machine, minutes on a loaded one).
    (cd "$game" && timeout 300 wine "$tools/crash_child_win32.exe" "$how" > "$game/stdout" 2> "$game/stderr") || true
    for _ in $(seq 300); do
      [ -f "$game/crashrep.txt" ] && break
      sleep 0.1
    done
    expected=${expected//@/C:/users/$(id -un)/Saved Games/Fennel Games/$product}
    if [ "$(cat "$game/crashrep.txt" 2> /dev/null)" != "$expected" ]; then
      fail "$name" "the reporter got [$(cat "$game/crashrep.txt" 2> /dev/null)], not [$expected]"
    elif [ "$dumped" = dump ] && [ "$(head -c 4 "$dump" 2> /dev/null)" != MDMP ]; then
      fail "$name" "no minidump at $dump"
    elif [ "$dumped" != dump ] && [ -e "$dump" ]; then
      fail "$name" "a dump was written though the log is off"
    else
      pass "$name"
    fi
  done << 'EOF'
segfault||dump|"BRIOTEST" "@/log.txt" "@/crash.dmp"
fatal||dump|"BRIOTEST" "@/log.txt" "@/crash.dmp"
abort||dump|"BRIOTEST" "@/log.txt" "@/crash.dmp"
segfault|send_errors = false|dump|LOCAL "@/log.txt"
segfault|create_log = false|none|LOCAL
EOF
}

# The GoogleTest programs: the Win32 platform itself, and the golden scenes through each renderer
# (their inputs made on Linux by the same test program's Linux build).
run_unit_tests() {
  local program=$1 label=$2
  shift 2
  if (cd "$work" && env "$@" timeout 300 wine "$program" --gtest_brief=1 > "$work/$label.log" 2>&1); then
    pass "$label"
  else
    fail "$label" "$(tail -n 40 "$work/$label.log")"
  fi
}

# The inputs of the golden scenes, made by ImageMagick and ffmpeg in a Linux run of the same tests (the test
# command's sanitizer build when it is there, else a build of that one test program).
make_golden_inputs() {
  local linux_tests=$root/build/asan/tests/unit/render/backends/gl/render_gl_tests
  if [ ! -x "$linux_tests" ]; then
    cmake -S "$root" -B "$root/build/windows-inputs" -G Ninja > /dev/null
    cmake --build "$root/build/windows-inputs" -j 6 --target render_gl_tests > /dev/null
    linux_tests=$root/build/windows-inputs/tests/unit/render/backends/gl/render_gl_tests
  fi
  BRIO_TEST_MADE_FILES=$work/images "$linux_tests" --gtest_filter='*Golden*' > "$work/golden-inputs.log" 2>&1 ||
    fail "golden inputs" "$(tail -n 20 "$work/golden-inputs.log")"
}

start=$(date +%s)
run_games
run_second_instance
run_version_box
run_device_loss
run_sound
run_crashes
run_unit_tests "$tools/platform_win32_tests.exe" "Win32 platform tests"
make_golden_inputs
run_unit_tests "$tools/render_golden_tests.exe" "golden scenes (d3d9)" BRIO_TEST_MADE_FILES="$work/images" \
  BRIO_TEST_RENDERER=d3d9
run_unit_tests "$tools/render_golden_tests.exe" "golden scenes (gl)" BRIO_TEST_MADE_FILES="$work/images" \
  BRIO_TEST_RENDERER=gl
echo "windows: $failures failed in $(($(date +%s) - start)) s"
[ $failures -eq 0 ]
