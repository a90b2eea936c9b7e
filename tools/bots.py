"""The three headless players of `popdome-headless --autopilot`, run in parallel chunks; used by
tools/sweep and tools/difficulty."""
import json
import os
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
POPDOME = os.path.join(ROOT, "build/release/apps/headless/popdome-headless")
BOTS = {"autopilot": [], "human": ["--human"], "never-tap": ["--never-tap"]}


def command(bot, seed, games, assets=None):
    cmd = [POPDOME, "--autopilot", "--games", str(games), "--seed", str(seed), "--json"]
    return cmd + (["--assets", assets] if assets else []) + BOTS[bot]


def play(bot, seed, games, assets=None):
    out = subprocess.run(command(bot, seed, games, assets), check=True, capture_output=True, text=True).stdout
    return json.loads(out.strip().splitlines()[-1])["waves"]


def waves_of(pool, bot, seed, games, chunks, assets=None):
    """The waves of `games` games from `seed`, the same as one command would give, played in chunks."""
    size = max(1, -(-games // chunks))
    jobs = [pool.submit(play, bot, s, min(size, seed + games - s), assets) for s in range(seed, seed + games, size)]
    return [w for j in jobs for w in j.result()]


def measures(waves):
    n = len(waves)
    top = max(set(waves), key=lambda w: (waves.count(w), -w))
    return {"mean": sum(waves) / n, "gold": sum(w >= 75 for w in waves) / n, "top_wave": top,
            "top_wave_share": waves.count(top) / n}


# The difficulty goals: player, measure, how it compares, figure.
GOALS = [
    ("autopilot", "mean", ">=", 50), ("autopilot", "gold", ">=", 0.25),
    ("human", "mean", ">=", 25), ("human", "top_wave_share", "<=", 0.30), ("human", "gold", "<", 0.25),
    ("never-tap", "mean", "<=", 4),
]


def miss(value, op, figure):
    """How far `value` is from meeting `op figure`, as a share of the figure; 0 when it meets it."""
    if op == ">=":
        return max(0, figure - value) / figure
    if op == "<=":
        return max(0, value - figure) / figure
    return 0 if value < figure else (value - figure + 0.01) / figure


def shortfall(m):
    """How far the goals are missed, summed over all of them; 0 when every one is met."""
    return sum(miss(m[bot][key], op, figure) for bot, key, op, figure in GOALS)


def goal_met(bot, x):
    return all(miss(x[key], op, figure) == 0 for b, key, op, figure in GOALS if b == bot)
