#!/usr/bin/env bash
# Makes the engine tests' media with ffmpeg into DIR, before the tests run: a test
# binary that starts child processes itself gives ThreadSanitizer reports that are
# not ours. Leaves DIR/.done-2 once every file is there (the number goes up with each
# new file, so an older set is made again); a second run does nothing.
#   scripts/make-test-media.sh DIR
set -euo pipefail
dir=${1:?usage: make-test-media.sh DIR}
[[ -f "$dir/.done-2" ]] && exit 0
mkdir -p "$dir"
ff() { ffmpeg -nostdin -v error -y "$@"; }
video_only() { ff -f lavfi -i "$1" -c:v libx264 -preset ultrafast -pix_fmt yuv420p "${@:2}"; }

# 3 s of 1280x720 picture with two titled audio tracks.
ff -f lavfi -i testsrc2=size=1280x720:rate=25:duration=3 \
   -f lavfi -i sine=frequency=440:duration=3 -f lavfi -i sine=frequency=880:duration=3 \
   -map 0 -map 1 -map 2 -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac \
   -metadata:s:a:0 language=eng -metadata:s:a:0 title=English \
   -metadata:s:a:1 language=jpn -metadata:s:a:1 title=Japanese "$dir/clip.mkv"
video_only testsrc2=size=320x180:rate=25:duration=1 \
   -color_trc smpte2084 -color_primaries bt2020 -colorspace bt2020nc "$dir/hdr.mkv"
video_only testsrc2=size=1280x720:rate=25:duration=1 "$dir/silent.mp4"
# One colour, whose red and blue differ: a frame with its channels swapped shows.
video_only color=c=0xe03010:size=320x180:rate=25:duration=1 "$dir/colour.mp4"
ff -f lavfi -i sine=frequency=440:duration=2 "$dir/sound.m4a"
printf '1\n00:00:00,000 --> 00:00:01,500\nFirst line\n\n2\n00:00:01,500 --> 00:00:03,000\nSecond line\n' \
  > "$dir/clip.srt"
printf 'these are notes, not a video\n' > "$dir/notes.mp4"
touch "$dir/.done-2"
