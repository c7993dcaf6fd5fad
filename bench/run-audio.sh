#!/usr/bin/env bash
# Audio benchmark: the engine beside LÖVE 11 (love.audio), both on Debian's OpenAL Soft with its
# wave writer as the device (mono, 16-bit, 44100 Hz, 256-frame periods), the same sound files and
# the same timeline: music and 12 looping streamed Ogg effects for 36 s, then 40 beeps.
#   CPU:     per-thread user+system time from /proc/PID/task/*/stat over the 30 s from 4 s to
#            34 s, as % of one core (the engine's sound thread, OpenAL's mixer, the rest).
#   latency: from the call (snd_play_sound / Source:play, stamped with CLOCK_MONOTONIC just
#            before) to the moment the beep's first sample is written to the capture, stamped by
#            an LD_PRELOAD shim on OpenAL Soft's fwrite (bench/audio/capture_clock.c).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
cmake -S . -B build/bench-luajit -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIO_TESTS=OFF -DBRIO_BENCH=ON >/dev/null
cmake --build build/bench-luajit -j 6 --target audio_bench capture_clock >/dev/null
bench=$root/build/bench-luajit/bench/audio/audio_bench
shim=$root/build/bench-luajit/bench/audio/libcapture_clock.so
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# The shared sound files: 12 different 6 s stereo noises (above 71680 bytes, so streamed), a
# 20 s music track, and a 50 ms beep.
sounds=$out/sounds
mkdir -p "$sounds/sounds" "$sounds/music"
sx() { sox -R -D -V1 "$@"; }
for i in $(seq -w 1 12); do
  sx -n -r 44100 -c 2 -b 16 "$out/fx.wav" synth 6 pinknoise pinknoise band $((200 * 10#$i)) 400 vol 0.8
  oggenc -Q -q 3 -o "$sounds/sounds/fx$i.ogg" "$out/fx.wav"
done
sx -n -r 44100 -c 2 -b 16 "$out/track.wav" synth 20 sine 220 sine 330 tremolo 3 40 vol 0.5
oggenc -Q -q 3 -o "$sounds/music/track.ogg" "$out/track.wav"
sx -n -r 44100 -c 1 -b 16 "$sounds/sounds/beep.wav" synth 0.05 sine 1000 vol 0.5
smallest=$(stat -c %s "$sounds"/sounds/fx*.ogg | sort -n | head -n1)
[ "$smallest" -ge 71680 ] || { echo "an effect file is under 71680 bytes: $smallest" >&2; exit 1; }

# run_engine NAME WORKDIR LOGFILE COMMAND...: runs one engine under the wave writer and the shim,
# measures the CPU window, and leaves NAME.wav, NAME.clock, NAME.cpu in $out.
run_engine() {
  local name=$1 dir=$2 log=$3; shift 3
  printf '[general]\ndrivers = wave\nchannels = mono\nsample-type = int16\nfrequency = 44100\nperiod_size = 256\n[wave]\nfile = %s\n' \
    "$out/$name.wav" > "$out/$name.conf"
  (cd "$dir" && ALSOFT_CONF="$out/$name.conf" LD_PRELOAD="$shim" CAPTURE_FILE="$out/$name.wav" \
     CAPTURE_CLOCK_LOG="$out/$name.clock" XDG_DATA_HOME="$out/user-$name" "$@" > "$out/$name.stdout" 2>&1) &
  local pid=$!
  for _ in $(seq 300); do grep -qs "bench start" "$log" && break; sleep 0.1; done
  local engine_pid
  engine_pid=$(pgrep -P "$pid" | head -n1 || true)
  [ -n "$engine_pid" ] || engine_pid=$pid
  sleep 4
  snapshot "$engine_pid" > "$out/$name.cpu0"
  sleep 30
  snapshot "$engine_pid" > "$out/$name.cpu1"
  wait "$pid"
}

# One line per thread: tid, name, user+system ticks; and "process" for the whole.
snapshot() {
  local pid=$1 task
  for task in /proc/"$pid"/task/*; do
    awk -v tid="${task##*/}" '{ line = $0; sub(/^[^(]*\(/, "", line); name = line; sub(/\).*$/, "", name);
      sub(/^[^)]*\) /, "", line); split(line, f, " "); print tid "\t" name "\t" f[12] + f[13] }' "$task/stat"
  done
  awk -v pid="$pid" '{ line = $0; sub(/^[^)]*\) /, "", line); split(line, f, " "); print "process\t" pid "\t" f[12] + f[13] }' /proc/"$pid"/stat
}

game=$out/brio-game
cp -r bench/audio/brio-game "$game"
cp -r "$sounds"/. "$game/data/"
run_engine brio "$game" "$out/user-brio/Fennel Games/Brio Audio Bench/log.txt" "$bench"
cp "$out/user-brio/Fennel Games/Brio Audio Bench/log.txt" "$out/brio.calls"

love_game=$out/love-game
cp -r bench/audio/love-game "$love_game"
cp -r "$sounds"/. "$love_game/"
run_engine love "$out" "$out/love.stdout" love "$love_game"
cp "$out/love.stdout" "$out/love.calls"

python3 - "$out" "$(getconf CLK_TCK)" <<'PY'
import statistics, struct, sys
out, hz = sys.argv[1], int(sys.argv[2])
WINDOW = 30.0

def cpu(name):
    """% of one core per thread over the window: {(tid, name): %}, the process under "process"."""
    def read(path):
        return {tid: (thread, int(ticks)) for tid, thread, ticks in
                (line.rstrip("\n").split("\t") for line in open(path))}
    before, after = read(f"{out}/{name}.cpu0"), read(f"{out}/{name}.cpu1")
    pid = after["process"][0]
    used = {}
    for tid, (thread, ticks) in after.items():
        start = before.get(tid, (thread, 0))[1]
        label = "process" if tid == "process" else ("main" if tid == pid else thread)
        used[(tid, label)] = (ticks - start) / hz / WINDOW * 100
    return used

def latencies(name):
    data = open(f"{out}/{name}.wav", "rb").read()
    at = 12
    while data[at:at + 4] != b"data":
        at += 8 + struct.unpack("<I", data[at + 4:at + 8])[0]
    first = at + 8
    samples = struct.unpack("<%dh" % ((len(data) - first) // 2), data[first:first + (len(data) - first) // 2 * 2])
    stamps = [(float(s), int(b)) for s, b in (line.split() for line in open(f"{out}/{name}.clock"))]
    calls = [float(line.split()[-1]) for line in open(f"{out}/{name}.calls") if line.startswith("beep ")]
    result, stamp = [], 0
    # The capture is silent from 1 s before the first beep on; each beep is the first loud sample
    # after the previous one.
    first_call_byte = next(b for s, b in stamps if s >= calls[0] - 0.1)
    search_from = max(0, (first_call_byte - first) // 2)
    for call in calls:
        index = next((i for i in range(search_from, len(samples)) if abs(samples[i]) > 1000), None)
        if index is None:
            break
        search_from = index + int(0.15 * 44100)
        end_byte = first + 2 * (index + 1)
        while stamp < len(stamps) and stamps[stamp][1] < end_byte:
            stamp += 1
        if stamp < len(stamps):
            result.append((stamps[stamp][0] - call) * 1000)
    return result

print("audio benchmark: 30 s of music + 12 looping streamed effects; 40 beeps for the latency")
print("(OpenAL Soft 1.19 wave writer, 44100 Hz mono, 256-frame periods; CPU in % of one core)\n")
for name, label in (("brio", "Brio"), ("love", "LÖVE 11")):
    used = cpu(name)
    threads = sorted(((u, t) for (tid, t), u in used.items() if tid != "process"), reverse=True)
    total = used[("process", "process")]
    # Audio: every thread but the main one (the game loop): the engine's sound thread and OpenAL's
    # mixer; LÖVE's AudioPool (streaming) and OpenAL's mixer.
    audio = sum(u for u, t in threads if t != "main")
    lat = latencies(name)
    print(f"{label}: process {total:.2f} %, audio threads {audio:.2f} %")
    for u, t in threads:
        if u > 0.005:
            print(f"    {t:<16} {u:6.2f} %")
    if lat:
        print(f"    latency over {len(lat)} beeps: median {statistics.median(lat):.1f} ms, "
              f"min {min(lat):.1f}, max {max(lat):.1f}")
    print()
PY
