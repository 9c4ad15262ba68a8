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

# One line per picture: name | saved values set first ("key value ...") | the game's options |
# the moment (optional).  The picture goes to docs/images/NAME.png (the gallery to
# docs/gallery.png).  Pictures of play come from short runs of the player bot (--bot): the
# moment "KIND[=TEXT]+SECONDS" takes the picture SECONDS of game time after the bot's first
# event of that kind whose "what" is TEXT (for goals: contains it), found by a first run with
# --bot-log; without a moment the options say how long to play.
pictures=(
  "gallery||--headless --scene scenes/gallery.json --frames 3"
  "meadow_chop||--headless --scene scenes/meadow.json --bot --seconds 22"
  "tutorial_arrow||--headless --bot --seconds 2.5"
  "tutorial_story||--headless --bot|tutorial+0.02"
  "kingdom_pad||--headless --bot|purchase=house+-0.6"
  "kingdom_built|coin 10000 wood 1000 rock 1000|--headless --bot|purchase=barrack+12"
  "kingdom_short|coin 30|--headless --bot|goal=pay Kingdom/Zone Pad 1+3"
  "kingdom_portrait|coin 30|--headless --bot --width 720 --height 1280|goal=pay Kingdom/Zone Pad 1+3"
  "upright_720||--headless --gles --width 720 --height 1280 --frames 120"
  "upright_1080||--headless --gles --width 1080 --height 2400 --frames 120"
  "kingdom_levelup|coin 20 wood 10 currentXP 80|--headless --bot|level+0.3"
  "kingdom_overview|tut 20|--headless --bot|zone+1.5"
  "kingdom_grown|zone 8 tut 20 coin 5000 wood 3000 rock 3000 horse 1 mage 1|--headless --bot|zone+2"
  "kingdom_map|zone 9 tut 20 throneplace 10 barrack 10 woodhouse 10 smithhouse 10 fishhouse 10 mine 10 factory 10 catapult 10 ballista 10 mageplace 10 tower1 10 tower2 10 tower3 10 guard 10 house 10 horse 1 mage 1 woodworker 1|--headless --frames 560 --input tests/fixtures/input/kingdom_map.json"
  "kingdom_fight|zone 3 tut 20|--headless --bot|fight+3"
  "siege_outpost|horse 1 factory 1 catapult 1 zone 7 tut 20 mage 1 playerdmg 2.0 playerhp 200 outpost 1|--headless --bot|goal=siege+70"
  "smithy|plup 1 coin 150|--headless --frames 40 --input tests/fixtures/input/smithy_sword.json"
  "hud_portrait|plup 1 horse 1 mage 1 infantrynum 2 axeupg 1 bowupg 1 coin 500|--headless --frames 120 --width 720 --height 1280"
  "armoury||--headless --scene scenes/armoury.json --frames 3"
  "kingdom_workers|woodworker 1 tut 20|--headless --bot --seconds 12"
  "pacing||(a bot run drawn by scripts/pacing_plot.py, below)"
  "debug_navmesh|tut 20|--headless --frames 120 --debug-draw navigation_mesh,trigger_volumes,zone_volume"
  "dev_windows|tut 20 coin 120|--headless --frames 120 --inspect Hero"
  "army_panel|tut 20|--headless --bot|goal=shop at Army/Panel+0.4"
  "army_wave|zone 2 tut 20 guardnum 3 infantrynum 3 archernum 2 cavalrynum 2|--headless --bot|fight+2"
  "pause_settings||--headless --frames 80 --input tests/fixtures/input/pause_settings.json"
)

# The game time of a moment ("KIND[=TEXT]+SECONDS") in a bot's event log.
moment_time() {
  python3 - "$1" "$2" <<'PY'
import json, sys
log, spec = sys.argv[1], sys.argv[2]
event, delay = spec.rsplit("+", 1)
kind, _, text = event.partition("=")
for line in open(log):
    e = json.loads(line)
    what = e.get("what", "")
    if e["kind"] == kind and (not text or (what == text if kind != "goal" else text in what)):
        print(round(e["t"] + float(delay), 3))
        break
else:
    sys.exit("pictures: no '%s' event in %s" % (event, log))
PY
}

shoot() {
  # shellcheck disable=SC2086  # the options are words on purpose
  if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1280x1280x24" "$game" "$@" >/dev/null
  else
    "$game" "$@" >/dev/null
  fi
}

draw() {
  local name="$1" values="$2" options="$3" when="$4" out="docs/images/$1.png" dir="$work/$1"
  if [ "$name" = pacing ]; then pacing; return; fi
  [ "$name" = gallery ] && out=docs/gallery.png
  mkdir -p "$dir/save"
  set -- $values
  while [ $# -gt 1 ]; do "$game" --save-dir "$dir/save" set "$1" "$2" >/dev/null; shift 2; done
  if [ -n "$when" ]; then
    # The same game played once to find the moment: the bot plays the same on both runs.
    cp -r "$dir/save" "$dir/probe"
    # shellcheck disable=SC2086
    "$game" $options --quiet --bot-goals --bot-log "$dir/probe.jsonl" --seconds 900 --save-dir "$dir/probe" >/dev/null 2>&1
    options="$options --seconds $(moment_time "$dir/probe.jsonl" "$when")"
  fi
  # shellcheck disable=SC2086
  shoot $options --save-dir "$dir/save" --screenshot "$out"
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
  IFS='|' read -r name values options when <<<"$entry"
  if [ ${#wanted[@]} -gt 0 ] && [[ ! " ${wanted[*]} " =~ " $name " ]]; then continue; fi
  draw "$name" "$values" "$options" "$when"
done
