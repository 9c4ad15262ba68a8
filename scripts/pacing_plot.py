#!/usr/bin/env python3
"""Draws the pacing of one play-through from a bot's event log (crownhold --bot --bot-log FILE):
the coins, logs and stones held over game time, the zone level as a step, and a mark for every
purchase, up to five minutes past the last zone (what the bot does once the road is over is
not pacing).  Prints the game time at which each zone was reached as a Markdown table, and the
longest wait for the next purchase in each zone on the way.

    python3 scripts/pacing_plot.py run.jsonl docs/images/pacing.png

Needs matplotlib (Debian: python3-matplotlib, in scripts/packages.txt).
"""
import json
import sys


LAST_ZONE = 9
AFTER_THE_ROAD = 300.0  # seconds of play shown past the last zone


def read(path):
    events = []
    with open(path) as f:
        for n, line in enumerate(f, 1):
            line = line.strip()
            if not line:
                continue
            try:
                events.append(json.loads(line))
            except json.JSONDecodeError as e:
                sys.exit(f"pacing_plot: {path}:{n}: not a JSON event line ({e.msg})")
    if not events:
        sys.exit(f"pacing_plot: {path}: no events")
    return events


def is_zone(e):
    """A zone level reached: the zone line, or the zone pad's purchase."""
    return e.get("kind") == "zone" or (e.get("kind") == "purchase" and e.get("what") == "zone")


def zone_times(events):
    """(zone, game time reached) for every zone, 0 at the start."""
    times = [(0, 0.0)]
    for e in events:
        if is_zone(e) and e.get("count", 0) > times[-1][0]:
            times.append((e["count"], e["t"]))
    return times


def longest_waits(events, end):
    """zone -> the longest stretch of game time without a purchase while at that zone."""
    waits = {}
    zone, last = 0, 0.0
    for e in events:
        if e.get("kind") == "purchase":
            waits[zone] = max(waits.get(zone, 0.0), e["t"] - last)
            last = e["t"]
        if is_zone(e):
            zone = max(zone, e.get("count", 0))
    waits[zone] = max(waits.get(zone, 0.0), end - last)
    return waits


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    events = read(sys.argv[1])
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        sys.exit("pacing_plot: matplotlib is missing (Debian: apt-get install python3-matplotlib)")

    end = events[-1]["t"]
    zones = zone_times(events)
    road_over = zones[-1][0] == LAST_ZONE
    shown_end = min(end, zones[-1][1] + AFTER_THE_ROAD) if road_over else end
    events = [e for e in events if e["t"] <= shown_end]
    minutes = [e["t"] / 60 for e in events]
    fig, ax = plt.subplots(figsize=(11, 5.5), dpi=100)
    for key, colour, label in (("coin", "#d9a400", "coins"), ("wood", "#8a5a2b", "logs"), ("stone", "#7d7d7d", "stones")):
        ax.plot(minutes, [e.get(key, 0) for e in events], color=colour, linewidth=1.3, label=label)
    buys = [e for e in events if e.get("kind") == "purchase"]
    top = max([e.get(k, 0) for e in events for k in ("coin", "wood", "stone")] + [1])
    ax.scatter([e["t"] / 60 for e in buys], [e.get("coin", 0) for e in buys], marker="v", s=22, color="#b03030",
               zorder=3, label="purchase")
    ax.set_xlabel("game time (minutes)")
    ax.set_ylabel("held")
    ax.set_ylim(0, top * 1.05)
    ax.grid(alpha=0.3)
    right = ax.twinx()
    xs, ys = [], []
    for i, (z, t) in enumerate(zones):
        xs += [t / 60]
        ys += [z]
        nxt = zones[i + 1][1] if i + 1 < len(zones) else shown_end
        xs += [nxt / 60]
        ys += [z]
    right.plot(xs, ys, color="#2a6fbd", linewidth=2.2, label="zone")
    right.set_ylabel("zone", color="#2a6fbd")
    right.set_ylim(-0.2, 9.5)
    right.set_yticks(range(10))
    handles = ax.get_legend_handles_labels()
    more = right.get_legend_handles_labels()
    ax.legend(handles[0] + more[0], handles[1] + more[1], loc="upper left", fontsize=9)
    ax.set_title("A bot's play-through: stockpiles and zone over game time")
    fig.tight_layout()
    fig.savefig(sys.argv[2])

    waits = longest_waits(events, shown_end)
    print("| zone | reached at (game time) | longest wait for a purchase in it |")
    print("|---|---|---|")
    for z, t in zones:
        wait = "" if road_over and z == LAST_ZONE else f"{waits.get(z, 0.0):.0f} s"
        print(f"| {z} | {int(t // 60)} min {int(t % 60):02d} s | {wait} |")


if __name__ == "__main__":
    main()
