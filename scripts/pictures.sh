#!/usr/bin/env bash
# Redraws every picture in the README from the current build, each by the command the README
# shows beside it (only the output file differs).  The game is build/crownhold, or $CROWNHOLD.
# Without a display the runs go under xvfb-run.  Every run has a save directory of its own in a
# temporary directory, so no saved game is touched.
#
#   scripts/pictures.sh            redraw them all
#   scripts/pictures.sh NAME...    only these (gallery, meadow_chop, kingdom_pad, ...)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${CROWNHOLD:-$here/build/crownhold}"
[ -x "$game" ] || { echo "pictures: no game at $game (build it first)" >&2; exit 1; }
cd "$here"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One line per picture: name | saved values set first ("key value ...") | the game's options.
# The picture goes to docs/images/NAME.png (the gallery to docs/gallery.png).
pictures=(
  "gallery||--headless --scene scenes/gallery.json --frames 3"
  "meadow_chop||--headless --scene scenes/meadow.json --frames 275 --input tests/fixtures/input/meadow_chop.json"
  "tutorial_arrow||--headless --frames 70 --input tests/fixtures/input/tutorial_arrow.json"
  "tutorial_story||--headless --frames 160 --input tests/fixtures/input/tutorial_start.json"
  "kingdom_pad|coin 100|--headless --frames 125 --input tests/fixtures/input/kingdom_pad.json"
  "kingdom_built|coin 10000 wood 1000 rock 1000|--headless --frames 1330 --input tests/fixtures/input/kingdom_built.json"
  "kingdom_short|coin 30|--headless --frames 150 --input tests/fixtures/input/kingdom_short.json"
  "kingdom_portrait|coin 30|--headless --width 720 --height 1280 --frames 150 --input tests/fixtures/input/kingdom_short_portrait.json"
  "upright_720||--headless --gles --width 720 --height 1280 --frames 120"
  "upright_1080||--headless --gles --width 1080 --height 2400 --frames 120"
  "kingdom_levelup|coin 20 wood 10 currentXP 80|--headless --frames 230 --input tests/fixtures/input/kingdom_levelup.json"
  "kingdom_edge||--headless --frames 400 --input tests/fixtures/input/kingdom_edge.json"
  "kingdom_overview|zone 1 house 1 barrack 1 coin 60 wood 20|--headless --frames 330 --input tests/fixtures/input/kingdom_overview.json"
  "kingdom_grown|zone 8 tut 20 coin 900 wood 300 rock 300 horse 1 mage 1|--headless --frames 1650 --input tests/fixtures/input/kingdom_grown.json"
  "kingdom_map|zone 9 tut 20 throneplace 10 barrack 10 woodhouse 10 smithhouse 10 fishhouse 10 mine 10 factory 10 catapult 10 ballista 10 mageplace 10 tower1 10 tower2 10 tower3 10 guard 10 house 10 horse 1 mage 1 woodworker 1|--headless --frames 560 --input tests/fixtures/input/kingdom_map.json"
  "kingdom_fight|zone 3|--headless --frames 1320 --input tests/fixtures/input/kingdom_fight.json"
  "siege_outpost|horse 1 factory 1 catapult 1 zone 7 mage 1 playerdmg 2.0 playerhp 200 outpost 1|--headless --frames 2953 --input tests/fixtures/input/siege_picture.json"
  "smithy|plup 1 coin 150|--headless --frames 40 --input tests/fixtures/input/smithy_sword.json"
  "hud_portrait|plup 1 horse 1 mage 1 infantrynum 2 axeupg 1 bowupg 1 coin 500|--headless --frames 120 --width 720 --height 1280"
  "armoury||--headless --scene scenes/armoury.json --frames 3"
  "kingdom_workers|woodworker 1 tut 20|--headless --frames 600 --input tests/fixtures/input/kingdom_workers.json"
  "pacing||(a bot run drawn by scripts/pacing_plot.py, below)"
  "debug_navmesh|tut 20|--headless --frames 120 --debug-draw navigation_mesh,trigger_volumes,zone_volume"
  "dev_windows|tut 20 coin 120|--headless --frames 120 --inspect Hero"
  "army_wave|zone 2 guardnum 3 infantrynum 3 archernum 2 cavalrynum 2|--headless --frames 1790 --input tests/fixtures/input/army_wave.json"
  "pause_settings||--headless --frames 80 --input tests/fixtures/input/pause_settings.json"
)

draw() {
  local name="$1" values="$2" options="$3" out="docs/images/$1.png" dir="$work/$1"
  if [ "$name" = pacing ]; then pacing; return; fi
  [ "$name" = gallery ] && out=docs/gallery.png
  mkdir -p "$dir"
  set -- $values
  while [ $# -gt 1 ]; do "$game" --save-dir "$dir" set "$1" "$2" >/dev/null; shift 2; done
  # shellcheck disable=SC2086  # the options are words on purpose
  if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1280x1280x24" "$game" $options --save-dir "$dir" --screenshot "$out" >/dev/null
  else
    "$game" $options --save-dir "$dir" --screenshot "$out" >/dev/null
  fi
  echo "pictures: $out"
}

# The pacing plot: a bot's play-through from a new game (100 minutes of game time, under a
# minute) drawn by scripts/pacing_plot.py; the README's table of zone times is its output.
pacing() {
  "$game" --headless --quiet --bot --bot-log "$work/pacing.jsonl" --seconds 6000 --save-dir "$work/pacing" >/dev/null
  python3 scripts/pacing_plot.py "$work/pacing.jsonl" docs/images/pacing.png
  echo "pictures: docs/images/pacing.png"
}

wanted=("$@")
for entry in "${pictures[@]}"; do
  IFS='|' read -r name values options <<<"$entry"
  if [ ${#wanted[@]} -gt 0 ] && [[ ! " ${wanted[*]} " =~ " $name " ]]; then continue; fi
  draw "$name" "$values" "$options"
done
