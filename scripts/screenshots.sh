#!/usr/bin/env bash
# Screenshots of the player window in the states a reviewer looks at, as
# OUT_DIR/<state>.png, on a virtual X server (started here when there is no display).
#   bash scripts/screenshots.sh OUT_DIR
# Each state of the table below runs a stand-in cloud with its options, opens the
# window through the stand-in shell, waits for the shell's log line that says the state
# is reached, types its xdotool steps and grabs the window. States that no real process
# reaches yet are drawn by the in-process screenshot test of the video window. The run
# fails naming the first state it could not reach. It uses an existing build
# (PELK_BUILD, default build/ci); it is run by hand, not by CI.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $# -ne 1 ]]; then
  echo "usage: bash scripts/screenshots.sh OUT_DIR" >&2
  exit 2
fi
out=$(mkdir -p "$1" && cd "$1" && pwd)
build=${PELK_BUILD:-build/ci}

if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$out"
fi
for tool in xdotool xwininfo ffmpeg; do
  command -v "$tool" >/dev/null || { echo "screenshots: needs $tool" >&2; exit 1; }
done

find_binary() {
  local found
  found=$(find "$build" -type f -name "$1" -perm -u+x 2>/dev/null | head -n 1)
  [[ -n "$found" ]] || { echo "screenshots: no $1 under $build (build it first)" >&2; exit 1; }
  echo "$found"
}
shell_bin=$(find_binary pelk_shell)
player_bin=$(find_binary pelk_player)
cloud_bin=$(find_binary fake_cloud)
tests_bin=$(find_binary pelk_video_paly_tests)

work=$(mktemp -d)
cloud_pid=""
shell_pid=""
stop_children() {
  [[ -n "$shell_pid" ]] && kill "$shell_pid" 2>/dev/null && wait "$shell_pid" 2>/dev/null || true
  [[ -n "$cloud_pid" ]] && kill "$cloud_pid" 2>/dev/null && wait "$cloud_pid" 2>/dev/null || true
  shell_pid=""
  cloud_pid=""
}
trap 'stop_children; rm -rf "$work"' EXIT

# state | fake_cloud options | pelk_shell target and options | xdotool steps | log line (regex)
# The small window lies at the bottom right of the 1920 × 1080 screen (its controls show
# for a pointer moving over it); the title bar's picture-in-picture button is 162 px
# from the right edge of the 1280 px window.
# The playing states use the 10 s clip: on a loaded machine a 3 s one has ended (and
# the arrows do nothing) before the keys come.
states=(
  "loading|--hold=POST:/1/clouddrive/file/v2/play|drive_v4 --script @WORK@/switch.txt|sleep 1|\"kind\":\"reply\",\"id\":\"shell-1\",\"data\":null"
  "transcoding||drive_transcoding|sleep 2|\"event\":\"ON_FLUTTER_WINDOW_VIDEO_SHOW\""
  "error_21005||drive_notvideo|sleep 2|\"event\":\"ON_FLUTTER_WINDOW_VIDEO_SHOW\""
  "panel_style||drive_dub|sleep 0.5|\"event\":\"player.onStart\""
  "seek_toast||drive_dub|key Right sleep 0.3|\"event\":\"player.onStart\""
  "toast_mute||drive_dub|key --repeat 45 --delay 20 Down sleep 0.3|\"event\":\"player.onStart\""
  "auto_play_alert_window||drive_v1|sleep 0.8|\"event\":\"player.onStart\""
  "control_bar_window||drive_long|sleep 1 mousemove_relative 300 200 sleep 0.5|\"event\":\"player.onStart\""
  "pip_window||drive_long|sleep 1 mousemove --window %1 1118 28 click 1 sleep 1.5 mousemove 1672 928 sleep 0.2 mousemove 1682 938 sleep 0.5|\"event\":\"player.onStart\""
  "audio_window||album_c --audio --size 640x560 --reply sys.cookies={\"str\":\"__pus=shot;__uid=100000001\"}|sleep 3.8|\"arg1\":\"audio_play\""
  "audio_speed_panel||album_c --audio --size 640x560 --reply sys.cookies={\"str\":\"__pus=shot;__uid=100000001\"}|sleep 1 mousemove --window %1 602 178 sleep 1|\"arg1\":\"audio_play\""
  "audio_bar_bubble||album_c --audio --size 640x560 --reply sys.cookies={\"str\":\"__pus=shot;__uid=100000001\"}|sleep 1 mousemove --window %1 400 117 sleep 0.5|\"arg1\":\"audio_play\""
)

wait_for_line() {
  local log=$1 pattern=$2 deadline=$((SECONDS + 60))
  while ((SECONDS < deadline)); do
    grep -Eq -- "$pattern" "$log" 2>/dev/null && return 0
    [[ -n "$shell_pid" ]] && ! kill -0 "$shell_pid" 2>/dev/null && return 1
    sleep 0.2
  done
  return 1
}

grab_window() {
  local id=$1 file=$2 geometry x y w h
  geometry=$(xwininfo -id "$id")
  x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")
  y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")
  w=$(awk '/Width:/ {print $2}' <<<"$geometry")
  h=$(awk '/Height:/ {print $2}' <<<"$geometry")
  ffmpeg -v error -y -f x11grab -video_size "${w}x${h}" -i "${DISPLAY}+${x},${y}" -frames:v 1 "$file"
}

# The switch whose play request the held route never answers. The window refuses a
# change without its start time "t0" and a text "playerId"; the state waits for the
# request's answer, so a refusal fails it.
echo 'window.videoChanged {"type":"cloud","subType":"video","from":"list","fid":"drive_v3","t0":"1700000000000","playerId":"player-switch"}' >"$work/switch.txt"

for row in "${states[@]}"; do
  IFS='|' read -r state cloud_options target steps pattern <<<"$row"
  target=${target//@WORK@/$work}
  echo "screenshots: $state" >&2
  # Word splitting of the options and steps is meant: each is a list of words.
  # shellcheck disable=SC2086
  "$cloud_bin" $cloud_options >"$work/cloud.out" 2>"$work/cloud.err" &
  cloud_pid=$!
  for _ in $(seq 600); do [[ -s "$work/cloud.out" ]] && break; sleep 0.1; done
  port=$(head -n 1 "$work/cloud.out")
  [[ -n "$port" ]] || {
    echo "screenshots: $state: the stand-in cloud did not start" >&2
    cat "$work/cloud.err" >&2
    exit 1
  }
  base="http://127.0.0.1:$port"
  # shellcheck disable=SC2086
  PELK_DAILY_CLOUD_HOST=$base PELK_DAILY_WEB_HOST=$base PELK_DAILY_NOTE_HOST=$base PELK_MPV_HEADLESS=1 \
    "$shell_bin" play $target --env daily --player "$player_bin" >"$work/shell.log" 2>"$work/shell.err" &
  shell_pid=$!
  if ! wait_for_line "$work/shell.log" "$pattern"; then
    echo "screenshots: could not reach the state \"$state\" (no log line matching $pattern)" >&2
    exit 1
  fi
  id=$(xdotool search --sync --onlyvisible --class pelk_player | head -n 1)
  # "%1" in the steps is the window: xdotool's own window stack is empty without a search.
  steps=${steps//%1/$id}
  # shellcheck disable=SC2086
  xdotool windowfocus --sync "$id" mousemove --window "$id" 5 5 $steps
  # Found again: staying on top (the small window) makes the window a new X window.
  id=$(xdotool search --onlyvisible --class pelk_player | head -n 1)
  grab_window "$id" "$out/$state.png"
  stop_children
done

echo "screenshots: in-process states" >&2
PELK_SCREENSHOT_DIR=$out QT_QPA_PLATFORM=offscreen "$tests_bin" \
  --gtest_filter='VideoWindowScreenshots.*:ToolbarScreenshots.*:EpisodeScreenshots.*:HeaderScreenshots.*:ChoiceScreenshots.*:SidePanelScreenshots.*:SubtitleScreenshots.*:NotePanelScreenshots.*:NoteMarksScreenshots.*' >&2
for state in buffering_spinner play_address_message resume_toast_normal control_bar hover_time_label \
  hover_thumbnail sectioned_bar_card auto_play_alert next_episode_card title_bar pip_controls delete_dialog \
  download_mask hdr_switch hdr_mark speed_list custom_speed volume_hint resolution_list track_list settings_panel \
  side_panel_tabs side_panel_handle ai_entry_tooltip membership_offer \
  subtitle_line subtitle_panel subtitle_files subtitle_ai_level subtitle_language_list subtitle_settings \
  note_panel_loading note_panel_failure note_panel_crash note_marks_hover_card; do
  [[ -f "$out/$state.png" ]] || { echo "screenshots: could not reach the state \"$state\"" >&2; exit 1; }
done
echo "screenshots: the series panel in a window of the side panel's width" >&2
PELK_SCREENSHOT_DIR=$out QT_QPA_PLATFORM=xcb "$tests_bin" --gtest_filter='SeriesScreenshots.*' >&2
for state in series_panel_playing series_backup_header_overlap_10 series_backup_header_overlap_32; do
  [[ -f "$out/$state.png" ]] || { echo "screenshots: could not reach the state \"$state\"" >&2; exit 1; }
done
echo "screenshots: the note panel with the stand-in note page in a real web view" >&2
PELK_SCREENSHOT_DIR=$out QT_QPA_PLATFORM=xcb "$tests_bin" --gtest_filter='NotePanelOnQt.*' >&2
[[ -f "$out/note_panel_page.png" ]] || { echo "screenshots: could not reach the state \"note_panel_page\"" >&2; exit 1; }
echo "screenshots: the subtitle line over a clip on the libmpv engine" >&2
PELK_SCREENSHOT_DIR=$out QT_QPA_PLATFORM=xcb "$tests_bin" --gtest_filter='SubtitleOnMpv.*' >&2
[[ -f "$out/subtitle_line_on_mpv.png" ]] || { echo "screenshots: could not reach the state \"subtitle_line_on_mpv\"" >&2; exit 1; }
echo "screenshots: the AI summary's sections in a window of the side panel's width" >&2
PELK_SCREENSHOT_DIR=$out QT_QPA_PLATFORM=xcb "$tests_bin" \
  --gtest_filter='AiSectionsScreenshots.*:AiSectionsTest.*:ExportMenuTest.*:FloatPanelTest.*:DocPanelMeasureTest.*:HoverWrapperTest.*' >&2
for state in ai_sections_status_rows ai_sections_transcript_following ai_abstract_collapsed ai_abstract_expanded \
  ai_transcript_export_menu ai_float_tip ai_transcript_measure ai_doc_hover_wrapper; do
  [[ -f "$out/$state.png" ]] || { echo "screenshots: could not reach the state \"$state\"" >&2; exit 1; }
done
echo "screenshots: the AI summary page in a window of the side panel's width" >&2
PELK_SCREENSHOT_DIR=$out QT_QPA_PLATFORM=xcb "$tests_bin" \
  --gtest_filter='PayButton.*:AiSummaryPageTest.*:IntroductionTest.*:PayGuideTest.*:ChapterSectionTest.*:MindMapCardTest.*:AiSummaryResultsTest.*' >&2
for state in ai_pay_button_svip ai_pay_button_zvip ai_page_generating ai_page_error ai_page_introduction \
  ai_page_guide_free ai_page_guide_svip ai_page_guide_zvip ai_page_chapters_folded ai_page_chapter_unfolded \
  ai_page_chapter_header ai_page_mind_map ai_page_mind_map_failed ai_page_results_scrolled ai_page_results_end \
  ai_page_feedback; do
  [[ -f "$out/$state.png" ]] || { echo "screenshots: could not reach the state \"$state\"" >&2; exit 1; }
done
echo "screenshots: the AI summary tab opened with the AI entry of a real window" >&2
e2e_bin=$(find_binary e2e_tests)
PELK_SCREENSHOT_DIR=$out QT_QPA_PLATFORM=offscreen "$e2e_bin" --gtest_filter='AiSummaryOnX.*' >&2
for state in ai_summary_window ai_summary_window_end; do
  [[ -f "$out/$state.png" ]] || { echo "screenshots: could not reach the state \"$state\"" >&2; exit 1; }
done
echo "screenshots: danmaku over a clip on the libmpv engine" >&2
engine_tests_bin=$(find_binary mpv_engine_tests)
PELK_SCREENSHOT_DIR=$out QT_QPA_PLATFORM=xcb "$engine_tests_bin" --gtest_filter='DanmakuMpvOverlayOnVideo.*' >&2
[[ -f "$out/danmaku_over_video.png" ]] || { echo "screenshots: could not reach the state \"danmaku_over_video\"" >&2; exit 1; }
echo "screenshots: the player kit's own chrome over a clip on the libmpv engine" >&2
PELK_SCREENSHOT_DIR=$out QT_QPA_PLATFORM=xcb "$engine_tests_bin" --gtest_filter='KitChromeMpvOverlayOnVideo.*' >&2
for state in kit_plugin_page_bars kit_full_screen_locked kit_completed; do
  [[ -f "$out/$state.png" ]] || { echo "screenshots: could not reach the state \"$state\"" >&2; exit 1; }
done
echo "screenshots: the courseware tab in a window of the side panel's width" >&2
PELK_SCREENSHOT_DIR=$out QT_QPA_PLATFORM=xcb "$tests_bin" \
  --gtest_filter='CoursewarePanelTest.*:CourseOfferTest.*:CoursePayGuideTest.*:CoursewareContentTest.*:CourseExportMenuTest.*:CoursewareListItemTest.*' >&2
for state in course_panel_init course_panel_generating course_panel_offer course_panel_pay_guide course_content_current \
  course_content_scrolled course_content_empty course_content_feedback course_content_regenerating \
  course_content_export_menu course_items_folded course_items_unfolded course_items_boxes; do
  [[ -f "$out/$state.png" ]] || { echo "screenshots: could not reach the state \"$state\"" >&2; exit 1; }
done
echo "screenshots: a window opened on its courseware, through the stand-in shell" >&2
e2e_bin=$(find_binary e2e_tests)
PELK_SCREENSHOT_DIR=$out QT_QPA_PLATFORM=offscreen "$e2e_bin" --gtest_filter='CoursePanelOnX.*' >&2
[[ -f "$out/course_panel_on_x.png" ]] || { echo "screenshots: could not reach the state \"course_panel_on_x\"" >&2; exit 1; }
echo "screenshots: the note page in a real window, and its marks on the progress bar" >&2
PELK_SCREENSHOT_DIR=$out QT_QPA_PLATFORM=offscreen "$e2e_bin" --gtest_filter='NotePanelOnX.*' >&2
for state in note_panel_on_x note_marks_on_x; do
  [[ -f "$out/$state.png" ]] || { echo "screenshots: could not reach the state \"$state\"" >&2; exit 1; }
done
ls "$out"
