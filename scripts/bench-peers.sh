#!/usr/bin/env bash
# Whole-process speed of Quorvel's conversions beside ImageMagick, Pillow and
# a plain C lower bound on the same codec libraries (bench/peers/floor.c):
# each program is started, reads the input file, writes a 32x32 cursor (or
# its peer's nearest equivalent) and exits. Run by hand, never by the tests.
#
# Usage: scripts/bench-peers.sh          (scripts/install-deps.sh bench first)
#        RUNS=21 scripts/bench-peers.sh  (runs of each program per case)
#
# The machine is shared and noisy, so the figures are ratios: the programs
# take turns within each round, and each gets the median of its rounds. All
# of it runs on processors 0 and 1 (taskset): the figures of a 2-core machine.
#
# Targets: Quorvel at most 0.9 x the faster peer and 1.3 x the floor in each
# case; start-up under 5 ms; under 40 MB peak memory for the 6000x4000 JPEG.
# The floor writes its output in place; "safe floor" is the same program
# writing it as Quorvel must (a new file, flushed, renamed over the old one),
# to tell what that write costs.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/release
runs=${RUNS:-11}
# Debian's own: /usr/local/bin may hold a stand-in convert, and another
# python3 ahead on the PATH lacks Debian's Pillow.
magick=/usr/bin/convert
python=/usr/bin/python3
for tool in "$magick" "$python" /usr/bin/time taskset; do
    command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/install-deps.sh bench" >&2; exit 2; }
done
"$python" -c 'import PIL' 2>/dev/null || { echo "missing Pillow: run scripts/install-deps.sh bench" >&2; exit 2; }

echo "Building quorvel-engine, quorvel_gif_to_ani and quorvel_floor (release)..."
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target quorvel-engine quorvel_gif_to_ani quorvel_floor -j6 >/dev/null
bin=$build/bin
pillow="$root/bench/peers/pillow_convert.py"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The inputs: plasma for smooth photographic shapes, seeded noise for the
# fine detail that makes a photograph costly to decode. Fixed seeds give the
# same files on every run.
echo "Writing the inputs..."
"$magick" -size 64x64 -seed 1 plasma:fractal \( -size 64x64 radial-gradient:white-black \) \
    -alpha off -compose CopyOpacity -composite PNG32:icon64.png
"$magick" -size 480x270 -seed 2 plasma:fractal -resize '1920x1080!' -seed 3 -attenuate 0.4 +noise Gaussian \
    -quality 90 photo1080.jpg
"$magick" -size 1500x1000 -seed 42 plasma:fractal -resize '6000x4000!' -seed 43 -attenuate 0.4 +noise Gaussian \
    -quality 90 photo6000.jpg
"$magick" -size 1000x1000 -seed 4 plasma:fractal -resize '4000x4000!' -seed 5 -attenuate 0.2 +noise Gaussian \
    PNG24:square4000.png
"$magick" -size 256x192 -seed 6 plasma:fractal -resize '1024x768!' -seed 7 -attenuate 0.4 +noise Gaussian \
    -alpha off -type TrueColor BMP3:screen1024.bmp
"$magick" -size 640x480 -seed 8 plasma:fractal gif-background.png
"$python" "$root/bench/peers/make_gif.py" gif-background.png 300 anim300.gif

cases=(icon64.png photo1080.jpg photo6000.jpg square4000.png screen1024.bmp anim300.gif)
declare -A title=(
    [icon64.png]="64x64 PNG, alpha" [photo1080.jpg]="1920x1080 JPEG" [photo6000.jpg]="6000x4000 JPEG"
    [square4000.png]="4000x4000 PNG" [screen1024.bmp]="1024x768 BMP 24-bit" [anim300.gif]="300-frame GIF 320x240"
)
programs=(quorvel magick pillow floor safefloor)

# The console's answers: convert, input, output, hot spot 5,7, single size.
for input in "${cases[@]}"; do
    printf '3\n%s\n%s\n5\n7\nn\n' "$work/$input" "$work/quorvel-$input.cur" >"answers-$input"
done

# One conversion of `input` by `program`, into the file named by output_of,
# started through "${wrap[@]}" when that is set. ImageMagick writes cursors
# poorly, so it writes the ICO that holds the same bitmap, and an animation
# as one ICO of all its frames, composed (-coalesce) as they are shown.
# output_of sets $out rather than printing it, so that no subshell is timed.
output_of() {
    case $1:$2 in
        quorvel:*.gif) out="quorvel-$2.ani" ;;
        quorvel:*) out="quorvel-$2.cur" ;;
        magick:*.gif) out="magick-$2.ico" ;;
        *:*.gif) out="$1-$2.ani" ;;
        floor:*) out="floor-$2.cur" ;;
        safefloor:*) out="safefloor-$2.cur" ;;
        *) out="$1-$2.ico" ;;
    esac
}
wrap=()
convert_once() {
    local program=$1 input=$2 out
    output_of "$program" "$input"
    case $program:$input in
        quorvel:*.gif) "${wrap[@]}" "$bin/quorvel_gif_to_ani" "$input" "$out" ;;
        quorvel:*) "${wrap[@]}" "$bin/quorvel-engine" <"answers-$input" ;;
        magick:*.gif) "${wrap[@]}" "$magick" "$input" -coalesce -filter Lanczos -resize '32x32!' "$out" ;;
        magick:*.jpg) "${wrap[@]}" "$magick" -define jpeg:size=128x128 "$input" -filter Lanczos -resize '32x32!' "$out" ;;
        magick:*) "${wrap[@]}" "$magick" "$input" -filter Lanczos -resize '32x32!' "$out" ;;
        pillow:*) "${wrap[@]}" "$python" "$pillow" "$input" "$out" ;;
        floor:*.gif) "${wrap[@]}" "$bin/quorvel_floor" "$input" "$out" ;;
        floor:*) "${wrap[@]}" "$bin/quorvel_floor" "$input" "$out" 5 7 ;;
        safefloor:*.gif) "${wrap[@]}" "$bin/quorvel_floor" -s "$input" "$out" ;;
        safefloor:*) "${wrap[@]}" "$bin/quorvel_floor" -s "$input" "$out" 5 7 ;;
    esac
}

# Microseconds of one run of "$@", its output thrown away. $EPOCHREALTIME
# needs no process of its own, so only the program's own start is timed.
microseconds() {
    local start=$EPOCHREALTIME end
    "$@" >/dev/null 2>&1
    end=$EPOCHREALTIME
    echo $((${end//[.,]/} - ${start//[.,]/}))
}
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
ms() { awk -v us="$1" 'BEGIN { printf "%.1f", us / 1000 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# A ratio of two times and whether it is within its target.
judged() {
    awk -v a="$1" -v b="$2" -v target="$3" \
        'BEGIN { r = a / b; printf "%.2f %s", r, (r <= target ? "ok" : "MISSED") }'
}

# From here on, this shell and every program it starts run on two processors.
taskset -cp 0,1 $$ >/dev/null

# A first run of each, which also brings the inputs and programs into memory,
# proves that every program writes its file.
for input in "${cases[@]}"; do
    for program in "${programs[@]}"; do
        output_of "$program" "$input"
        rm -f "$out"
        convert_once "$program" "$input" >/dev/null 2>&1 || true
        [ -s "$out" ] || { echo "$program wrote no $out from $input" >&2; exit 1; }
    done
done

echo
echo "Whole-process conversions to 32x32, median of $runs runs each, programs alternating, taskset -c 0,1 (2 cores)"
printf '%-22s %9s %9s %9s %9s %9s  %-9s %-9s %-15s %-15s %-11s\n' case "quorvel" "magick" "pillow" "floor" \
    "safefloor" "q/magick" "q/pillow" "q/best <=0.90" "q/floor <=1.30" "q/safefloor"
for input in "${cases[@]}"; do
    declare -A times=()
    for ((run = 0; run < runs; ++run)); do
        for program in "${programs[@]}"; do
            times[$program]+=" $(microseconds convert_once "$program" "$input")"
        done
    done
    declare -A middle=()
    for program in "${programs[@]}"; do
        # shellcheck disable=SC2086 # the list of times is split on purpose
        middle[$program]=$(median ${times[$program]})
    done
    q=${middle[quorvel]} best=${middle[pillow]}
    if [ "${middle[magick]}" -lt "$best" ]; then best=${middle[magick]}; fi
    printf '%-22s %9s %9s %9s %9s %9s  %-9s %-9s %-15s %-15s %-11s\n' "${title[$input]}" "$(ms "$q")" \
        "$(ms "${middle[magick]}")" "$(ms "${middle[pillow]}")" "$(ms "${middle[floor]}")" \
        "$(ms "${middle[safefloor]}")" "$(ratio "$q" "${middle[magick]}")" "$(ratio "$q" "${middle[pillow]}")" \
        "$(judged "$q" "$best" 0.9)" "$(judged "$q" "${middle[floor]}" 1.3)" "$(ratio "$q" "${middle[safefloor]}")"
    unset times middle
done
echo "(ms; magick: ImageMagick's convert to .ico; pillow: bench/peers/pillow_convert.py; floor: bench/peers/floor.c,"
echo " writing in place; safefloor: the same with -s, writing a new file, flushed and renamed over the old;"
echo " best: the faster of magick and pillow; quorvel: quorvel-engine, and bench/peers/gif_to_ani.cpp for the GIF)"

# Start-up: the menu printed and the end of input met at once, beside the
# cost of starting any program at all.
engine_times=() true_times=()
for ((run = 0; run < 20; ++run)); do
    engine_times+=("$(microseconds "$bin/quorvel-engine" </dev/null)")
    true_times+=("$(microseconds /usr/bin/true)")
done
engine_start=$(median "${engine_times[@]}")
true_start=$(median "${true_times[@]}")
echo
printf 'start-up (empty input, median of 20): quorvel-engine %s ms, /usr/bin/true %s ms  target < 5 ms: %s\n' \
    "$(ms "$engine_start")" "$(ms "$true_start")" "$([ "$engine_start" -lt 5000 ] && echo ok || echo MISSED)"

# Peak memory of the largest still, in megabytes of 2^20 bytes.
peak_mb() {
    wrap=(/usr/bin/time -f %M -o peak.txt)
    convert_once "$1" photo6000.jpg >/dev/null 2>&1 || true
    wrap=()
    awk 'END { printf "%.1f", $1 / 1024 }' peak.txt
}
engine_mb=$(peak_mb quorvel)
printf 'peak memory, 6000x4000 JPEG: quorvel-engine %s MB  target < 40 MB: %s   (magick %s, pillow %s, floor %s MB)\n' \
    "$engine_mb" "$(awk -v mb="$engine_mb" 'BEGIN { print (mb < 40 ? "ok" : "MISSED") }')" \
    "$(peak_mb magick)" "$(peak_mb pillow)" "$(peak_mb floor)"
