#!/usr/bin/env python3
"""Writes content/Levels/Level_1..43.json and content/Islands/Island_*.json, deterministically.

The levels follow a curve: the first ones teach one thing each (1 steer, 2 shoot, 3 a gate, 4 a bridge and
a crate of fixed numbers), the next ones add one idea at a time (see features: every kind of gate and target
is met before 20), and 20..43 mix everything. Those last ones are also the pool for
every level past 43 (saved levels 44 and 45, in any order), so each is a whole level on its own.

Wood is planned with the game's own rules: a wood target drops trunc(4 + 1.35 * (level + offset)), a
track bridge charges its price plank by plank, the island bridge takes WoodNeededForNextLevel. The plan
counts each target at the chance a fair player breaks it (hard ones less), prices every bridge at a
share of the wood expected by then, and keeps what is left small, so that the island items take several
levels. `--report` prints the plan per level and the island prices made from it.

Usage: tools/level_gen.py [--report]
"""
import json
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
LEVELS = os.path.join(HERE, "..", "content", "Levels")
ISLANDS = os.path.join(HERE, "..", "content", "Islands")

RUN_SPEED = 6.0          # units per second along the track
LANES = [-2.5, 0.0, 2.5]
LAST_TEMPLATE = 43
POOL_FROM = 20
START_CLEAR = 14.0       # the character starts at z 0; nothing stands in its first two seconds
BRIDGE_CLEAR = 4.0       # no target where its drop would fall into a bridge's gap
CHANCE_EASY = 0.85       # a target in the open, at the level's own health
CHANCE_HARD = 0.4        # a rich target with extra health
BRIDGE_SHARE_EARLY = 0.45  # a track bridge takes this share of the wood expected when it comes
BRIDGE_SHARE = 0.6
ISLAND_SHARE = 0.35      # the island bridge takes this share of the wood expected at the finish
START_WOOD = 5           # the starting-wood sign's value at its level 0 (the islands below)
PAIR_X = 2.3             # gates side by side: centres at +-2.3, 3 wide, a gap of 1.6 between them
PAIR_WIDTH = 3.0
AFTER_PAIR = 13.0       # a target this close past a gate pair gets little aim: the player is steering back
OPENING = 26.0           # rows before this z are met within the run's first seconds: one-volley targets


def kept(n):
    """Wood a fair player keeps for the island after a level: a slow, steady rise."""
    return 18 + 2 * n


def wood_drop(level, offset=0):
    return int(4 + 1.35 * (level + offset))


def wood_health(level, offset=0):
    return int(1 + 1.25 * (level + offset))


def health_base(n):
    """Health offset of every target of level n: target health grows faster with the level than a
    player's damage does (about 4 + 0.16 n with the upgrades a fair player buys), so later levels hold
    their targets to about three volleys of that damage."""
    return min(0, round(8 - 0.6 * n))


# --- what each level introduces ---------------------------------------------------------------

def features(n):
    """The ideas a level uses; each appears first at the level that teaches it."""
    f = {
        "obstacles": True,
        "aim": n >= 2,              # targets that need several hits, in the lane the player must hold
        "gates": n >= 3,
        "bridges": 0 if n < 4 else 1 if n < 8 else 2 if n < 20 else None,
        "fixed": n >= 4,            # a crate whose numbers are its own, the same at every level
        "money": n >= 5,
        "negative": n >= 6,         # gates that take: wood, fire rate, damage
        "moving_targets": n >= 7,
        "wood_divide": n >= 8,
        "hard": n >= 9,             # rich targets with extra health
        "patrols": n >= 10,
        "damage_gates": n >= 11,
        "double": n >= 12,
        "fire_multiply": n >= 13,
        "multiply": n >= 14,
        "money_subtract": n >= 15,
        "triple": n >= 16,
        "fire_divide": n >= 17,
        "money_multiply": n >= 18,
        "money_divide": n >= 19,
    }
    return f


# The level that first shows each kind of gate and target, for the ones taught by a gate pair.
PAIR_TEACHES = {8: "wood_divide", 15: "money_subtract", 17: "fire_divide", 19: "money_divide"}
FIXED_TEACHES = 4
FIRE_MULTIPLY_TEACHES = 13
MONEY_MULTIPLY_TEACHES = 18

# A good stat gate is worth a few shop upgrades: one fire-rate upgrade adds 0.025 (a fire-rate gate's
# add-like amount is tenths, +1 shows +0.1), one damage upgrade 0.35.
FIRE_ADD = [1, 2]
FIRE_TAKE = [3, 4]
DAMAGE_ADD = [1, 2]
DAMAGE_TIMES = 12  # x1.2


def length(n, rng):
    if n < POOL_FROM:
        return 150 + round(6.5 * (n - 1))
    return rng.choice(range(220, 350, 5))


# --- a level --------------------------------------------------------------------------------

class Track:
    def __init__(self, n, rng, wood_offset):
        self.n, self.rng = n, rng
        self.wood_offset = wood_offset  # levelChangedToDrop of every wood target: the level's wood supply
        self.gates, self.targets, self.obstacles, self.bridges, self.money = [], [], [], [], []
        self.events = []  # (z, kind, data) for the wood plan
        self.trailing = []  # (index, x, z, health): targets behind patrols, placed once every row is known
        self.pairs = []  # z of the gate pairs, placed before the rows are filled

    def target(self, x, z, drop="Wood", health=0, drop_offset=0, moving=False, hard=False):
        if drop == "Wood":
            drop_offset += self.wood_offset
        health += health_base(self.n)
        if moving:
            health -= 4  # a moving aim: hit by fewer of the volleys than a standing one
        if z < OPENING:
            # Met before the throws find their beat: broken by the first volley that lands.
            health = 2 - self.n
        health = max(health, -self.n)
        t = {"x": x, "z": z, "drop": drop}
        if drop_offset:
            t["levelChangedToDrop"] = drop_offset
        if health:
            t["levelChangedToHealth"] = health
        if moving:
            t["moving"] = True
        self.targets.append(t)
        if drop == "Wood":
            chance = CHANCE_HARD if hard else CHANCE_EASY * (0.8 if moving else 1.0)
            if any(0 < z - p <= AFTER_PAIR for p in self.pairs):
                chance = min(chance, CHANCE_HARD)  # met while steering back from a side gate
            self.events.append((z, "drop", (wood_drop(self.n, drop_offset), chance)))

    def fixed(self, x, z, amount, health):
        """A crate with its own numbers: they read the same whatever the saved level."""
        self.targets.append({"x": x, "z": z, "drop": "Wood", "progressive": False, "dropAmount": amount,
                             "health": health})
        self.events.append((z, "drop", (amount, CHANCE_EASY)))

    def gate(self, z, type_, op, amount, x=0, width=None, planned=True):
        g = {"x": x, "z": z, "type": type_, "operation": op, "amount": amount}
        if width is not None:
            g["width"] = width
        self.gates.append(g)
        if type_ == "Wood" and planned:
            self.events.append((z, "gate", (op, amount)))

    def pair(self, z, good, bad, side):
        """Two gates side by side with room between: the good one, and a bad one that tempts with a
        bigger number and coins lined up behind it. Only the good one is planned for."""
        self.pairs.append(z)
        self.gate(z, *good, x=-side * PAIR_X, width=PAIR_WIDTH)
        self.gate(z, *bad, x=side * PAIR_X, width=PAIR_WIDTH, planned=False)
        for dz in (3, 6):
            self.money.append({"x": side * PAIR_X, "z": z + dz})

    def obstacle(self, x, z, width=1.6, moving=False):
        o = {"x": x, "z": z, "width": width}
        if moving:
            o["moving"] = True
        self.obstacles.append(o)


def plan_wood(track, bridges_at, share):
    """Expected and largest wood along the track; prices each bridge as it is met."""
    events = sorted(track.events + [(b["from"], "bridge", b) for b in bridges_at],
                    key=lambda e: (e[0], {"drop": 0, "gate": 1, "bridge": 2}[e[1]]))
    expected = most = 0.0
    for z, kind, data in events:
        if kind == "drop":
            amount, chance = data
            expected += amount * chance
            most += amount
        elif kind == "gate":
            op, c = data
            if op == "Add":
                expected, most = expected + c, most + c
            elif op == "Subtract":
                expected, most = max(0, expected - c), max(0, most - c)
            elif op == "Multiply":
                expected, most = expected * c, most * c
            elif op == "Divide":
                expected, most = expected // c, most // c
        else:
            price = max(data["planks"], int(expected * share))
            price -= price % data["planks"]  # every plank costs the same, none is free
            assert price <= most, (track.n, price, most)
            data["wood"] = price
            expected -= price
            most -= price
    return expected, most


def level(n):
    """The level whose wood supply leaves a fair player about kept(n) after the island bridge: the
    same layout is built with ever lower drops of its wood targets until it does."""
    want = kept(n) / (1 - ISLAND_SHARE)
    best = None
    for offset in range(0, -n, -1):
        doc, plan = build(n, offset)
        if best is None or abs(plan["before_island"] - want) < abs(best[1]["before_island"] - want):
            best = (doc, plan)
        if plan["before_island"] <= want:
            break
    return best


def build(n, wood_offset):
    rng = random.Random(7919 * n + 17)
    f = features(n)
    finish = length(n, rng)
    t = Track(n, rng, wood_offset)
    bridges = f["bridges"] if f["bridges"] is not None else rng.choice([1, 2, 2, 3])
    # Bridges split the run into stretches; each needs the wood of the stretch before it.
    bridge_z = [round(finish * (k + 1) / (bridges + 1) / 2) * 2 for k in range(bridges)]
    spans = [(z, z + rng.choice([8, 10])) for z in bridge_z]
    blocked = [(a - BRIDGE_CLEAR, b + BRIDGE_CLEAR) for a, b in spans]

    def free(z):
        return all(not (a <= z <= b) for a, b in blocked)

    # Rows every 9..13 units; what a row holds depends on what the level teaches.
    rows = []
    z = START_CLEAR
    while z < finish - 10:
        if free(z):
            rows.append(z)
        z += rng.choice([9, 10, 11, 12, 13]) - (1 if n >= POOL_FROM else 0)
    special = place_specials(t, f, rows, rng, n, finish)
    open_rows = [z for z in rows if z not in special]
    for z, kind in zip(open_rows, deck(f, len(open_rows), rng, n)):
        fill_row(t, f, z, kind, rng, n)
    placed = 0
    for index, x, z, health in t.trailing:
        if leaves_way(t, x, z):
            t.target(x, z, health=health)
            t.targets.insert(index + placed, t.targets.pop())  # in the file where its row put it
            placed += 1

    bridge_list = [{"from": a, "to": b, "wood": 0, "planks": rng.choice([4, 5])} for a, b in spans]
    share = BRIDGE_SHARE if n >= 10 else BRIDGE_SHARE_EARLY
    if len(bridge_list) > 2:
        share = BRIDGE_SHARE_EARLY  # three bridges in a row: each must leave enough for the next
    expected, most = plan_wood(t, bridge_list, share)
    # A modest island bridge: a run that met most of its targets must not end there.
    island = max(5, int(expected * ISLAND_SHARE))
    assert island <= most, (n, island, most)
    floors, start = [], -15
    for b in bridge_list:
        floors.append({"from": start, "to": b["from"]})
        start = b["to"]
    floors.append({"from": start, "to": finish + 15})
    doc = {
        "WoodNeededForNextLevel": island,
        "finishZ": finish,
        "islandSpawnPoint": [0, 0, finish + 14],
        "floors": floors,
        "gates": t.gates,
        "targets": t.targets,
        "obstacles": t.obstacles,
        "bridges": bridge_list,
        "money": t.money,
    }
    plan = {"n": n, "seconds": finish / RUN_SPEED, "expected": expected, "island": island,
            "before_island": expected, "offset": wood_offset,
            "left": expected - island, "bridges": [b["wood"] for b in bridge_list]}
    return doc, plan


def tuned_damage(n):
    """The damage of one bullet the levels are tuned to at level n (as the content checker has it)."""
    return 4 + 0.16 * n


def pair_kinds(f):
    kinds = ["wood", "wood", "fire"]
    for name in ("wood_divide", "money_subtract", "fire_divide", "money_divide"):
        if f[name]:
            kinds.append(name)
    if f["damage_gates"]:
        kinds.append("damage")
    return kinds


def pair_gates(kind, n, d, rng):
    """The good gate and the bad one beside it that tempts with a bigger number."""
    wood = ("Wood", "Add", max(3, d // 3))
    money = ("Money", "Add", 5 + n)
    if kind == "wood":
        return wood, ("Wood", "Subtract", max(6, d))
    if kind == "wood_divide":
        return wood, ("Wood", "Divide", 2)
    if kind == "fire":
        return ("FireRate", "Add", FIRE_ADD[0]), ("FireRate", "Subtract", rng.choice(FIRE_TAKE))
    if kind == "fire_divide":
        return ("FireRate", "Add", FIRE_ADD[0]), ("FireRate", "Divide", 2)
    if kind == "money_subtract":
        return money, ("Money", "Subtract", 10 + 2 * n)
    if kind == "money_divide":
        return money, ("Money", "Divide", 2)
    return wood, ("Damage", "Subtract", 3) if rng.random() < 0.5 else ("Damage", "Divide", 20)


def place_specials(t, f, rows, rng, n, finish):
    """Gates: one idea at a time early on, a mix later. Returns the rows they take."""
    taken = set()

    def at(fraction):
        options = [z for z in rows if z not in taken]
        z = min(options, key=lambda r: abs(r - finish * fraction))
        taken.add(z)
        return z

    d = wood_drop(n, t.wood_offset)
    if f["fixed"] and (n == FIXED_TEACHES or rng.random() < 0.3):
        # Beside a block, so that the crate is the way to its wood.
        z = at(0.25)
        x = rng.choice([-1, 1]) * LANES[2]
        t.fixed(x, z, amount=d + 4, health=max(2, int(2 * tuned_damage(n))))
        t.obstacle(0.0, z, width=1.6)
    if not f["gates"]:
        return taken
    t.gate(at(0.12), "Wood", "Add", max(5, d // 2))
    t.gate(at(0.3), "FireRate", "Add", rng.choice(FIRE_ADD))
    if f["double"]:
        t.gate(at(0.2), "DoubleShot", "None", 0)
    if f["triple"] and (n in (16, 19) or (n >= POOL_FROM and rng.random() < 0.5)):
        t.gate(at(0.55), "TripleShot", "None", 0)
    if f["damage_gates"]:
        if rng.random() < 0.5:
            t.gate(at(0.42), "Damage", "Add", rng.choice(DAMAGE_ADD))
        else:
            t.gate(at(0.42), "Damage", "Multiply", DAMAGE_TIMES)
    if f["money"]:
        if n == MONEY_MULTIPLY_TEACHES or (n >= POOL_FROM and rng.random() < 0.2):
            t.gate(at(0.66), "Money", "Multiply", 2)
        else:
            t.gate(at(0.66), "Money", "Add", 5 + 2 * n)
    if f["negative"]:
        # A choice just before a bridge or the finish: a bad gate with the bigger number and coins behind
        # it beside a modest good one.
        kind = PAIR_TEACHES.get(n) or rng.choice(pair_kinds(f))
        side = rng.choice([-1, 1])
        good, bad = pair_gates(kind, n, d, rng)
        t.pair(at(0.8), good, bad, side)
        if n >= POOL_FROM and rng.random() < 0.5:
            t.gate(at(0.5), "FireRate", "Subtract", FIRE_ADD[-1])
    if f["fire_multiply"] and (n == FIRE_MULTIPLY_TEACHES or (n >= POOL_FROM and rng.random() < 0.2)):
        # Doubling is the smallest whole factor: it comes in the last stretch, where it meets a few rows.
        t.gate(at(0.92), "FireRate", "Multiply", 2)
    if f["multiply"] and (n % 3 == 2 or (n >= POOL_FROM and rng.random() < 0.25)):
        # Early in the run: it doubles what the first targets gave, a reason to break them all.
        t.gate(at(0.3), "Wood", "Multiply", 2)
    return taken


def deck(f, count, rng, n):
    """The kinds of the open rows in fixed shares, shuffled: every level of a stage gives about the
    same wood for its length."""
    shares = [("wood", 0.5)]
    if f["money"]:
        shares.append(("money", 0.12))
    if f["hard"]:
        shares.append(("hard", 0.1))
    if f["patrols"]:
        shares.append(("patrol", 0.1 if n < POOL_FROM else 0.14))
    kinds = []
    for kind, share in shares:
        kinds += [kind] * int(round(count * share))
    kinds += ["wall"] * max(0, count - len(kinds))
    rng.shuffle(kinds)
    return kinds[:count]


def fill_row(t, f, z, kind, rng, n):
    """One row across the three lanes: targets to break, obstacles to steer around."""
    lanes = LANES[:]
    rng.shuffle(lanes)
    if n == 1:
        # Steering: a target that breaks at the first hit, to run through for its wood, and blocks.
        t.target(lanes[0], z, health=-1)
        if kind == "wall":
            t.obstacle(lanes[1], z, width=1.8)
        return
    busy = 0.35 + min(n, 30) * 0.012
    health = rng.choice([-1, 0, 0, 1]) if not f["aim"] else rng.choice([0, 1, 2, 3]) + (n >= POOL_FROM)
    if kind == "hard":
        # Rich and tough: worth it only with the damage to break it in time; a block beside it.
        t.target(lanes[0], z, health=rng.choice([8, 10, 14]) + n // 10, drop_offset=rng.choice([8, 10, 12]), hard=True)
        t.obstacle(lanes[1], z, width=1.8)
    elif kind == "patrol":
        t.obstacle(0.0, z, width=1.4, moving=True)
        if rng.random() < 0.5:
            t.trailing.append((len(t.targets), lanes[0], z + 6, health))
    elif kind == "money":
        t.target(lanes[0], z, drop="Money", health=health)
        if rng.random() < busy:
            t.obstacle(lanes[1], z, width=rng.choice([1.6, 2.0]))
    elif kind == "wood":
        moving = f["moving_targets"] and rng.random() < 0.25
        t.target(lanes[0] if not moving else 0.0, z, health=health, moving=moving)
        beside = lanes[2] if moving and lanes[1] == 0.0 else lanes[1]  # never on the mover's own start
        if rng.random() < busy:
            t.target(beside, z, health=health + rng.choice([0, 2]))
        elif rng.random() < busy:
            t.obstacle(beside, z, width=rng.choice([1.6, 2.0]))
    else:
        # A wall of blocks with one way through, sometimes with a coin in it.
        t.obstacle(lanes[0], z, width=rng.choice([1.6, 2.0, 2.4]))
        if rng.random() < busy:
            t.obstacle(lanes[1], z, width=1.6)
        if rng.random() < 0.4:
            t.money.append({"x": lanes[2], "z": z})


WALL_DEPTH = 4.0  # things this close along the track are passed together
TRACK_HALF = 3.8  # the character's x stays within this of the centre line
WAY_ROOM = 0.8    # from a blocking thing's edge to the character's centre: half its width and 0.3


def leaves_way(t, x, z):
    """Whether a target at (x, z) still leaves a way between the standing things around it, so that the
    row is not a wall of targets that only a fast gun gets through."""
    near = [(o["x"], o["width"] / 2) for o in t.obstacles if not o.get("moving") and abs(o["z"] - z) <= WALL_DEPTH]
    near += [(g["x"], 0.8) for g in t.targets if abs(g["z"] - z) <= WALL_DEPTH]
    near.append((x, 0.8))
    cells = [-TRACK_HALF + 0.1 * i for i in range(int(round(2 * TRACK_HALF / 0.1)) + 1)]
    return any(all(abs(c - bx) >= half + WAY_ROOM for bx, half in near) for c in cells)


# --- islands --------------------------------------------------------------------------------

BONUS_WOOD = {"MaxLevel": 0, "BaseCost": 30, "CostMultiplier": 20, "BaseValue": START_WOOD, "ValueMultiplier": 3,
              "position": [-3.75, 0, 12]}
BONUS_OFFLINE = {"MaxLevel": 0, "BaseCost": 40, "CostMultiplier": 25, "BaseValue": 10, "ValueMultiplier": 5,
                 "position": [3.75, 0, 12]}
# Rows far enough apart that, seen from the island camera, no plate hides the one behind it, and
# close enough to the path that the outer plates stay on a portrait screen.
SIGN_SPOTS = [[-4.25, 0, 19], [4.25, 0, 19], [-4.25, 0, 27.5], [4.25, 0, 27.5], [-4.25, 0, 36], [4.25, 0, 36]]


def island(shares, total, rewards):
    """One item per share, priced as that share of `total` (rounded to fives), the two bonus kinds in turn;
    the island's counts are the signs' own."""
    prices = [max(5, int(round(total * s / sum(shares) / 5.0)) * 5) for s in shares]
    items = []
    for i, (price, reward) in enumerate(zip(prices, rewards)):
        kind = "BonusWood" if i % 2 == 0 else "OfflineEarnings"
        items.append({"myID": i, "bonusType": kind, "price": price, "rewardAmount": reward,
                      "position": SIGN_SPOTS[i]})
    return {
        "bridge": {"from": 1, "to": 9, "planks": 4},
        "grounds": [{"center": [0, 0, 24.5], "size": [22, 1, 31]}],
        "UnlocksCount": len(items),
        "totalWoodForNextBiome": sum(prices),
        "signs": items,
        "bonusWood": BONUS_WOOD,
        "bonusOfflineEarnings": BONUS_OFFLINE,
    }


def islands(plans):
    """Each island costs what a fair player saves over a stretch of the career: Hills over levels 1..9,
    Desert over 10..26, so that Snow comes near level 30 even for a player who also levels the bonus
    signs; Snow and Forest (never reached, the biome stops at Snow) cost more again."""
    left = {p["n"]: p["left"] + START_WOOD for p in plans}
    hills = sum(left[n] for n in range(1, 10))
    desert = sum(left[n] for n in range(10, 27))
    snow = sum(left[n] for n in range(27, 44))
    return {
        "Hills": island([2, 3, 4, 5], hills, [2, 5, 3, 10]),
        "Desert": island([2, 3, 4, 5, 6], desert, [3, 10, 4, 15, 5]),
        "Snow": island([2, 3, 4, 5, 6, 7], snow, [4, 15, 5, 20, 6, 30]),
        "Forest": island([2, 3, 4, 5, 6], snow * 1.2, [5, 20, 6, 25, 8]),
    }


def write(path, doc):
    with open(path, "w") as out:
        json.dump(doc, out, indent=1)
        out.write("\n")


def main():
    os.makedirs(LEVELS, exist_ok=True)
    plans = []
    for n in range(1, LAST_TEMPLATE + 1):
        doc, plan = level(n)
        write(os.path.join(LEVELS, "Level_%d.json" % n), doc)
        plans.append(plan)
    for name, doc in islands(plans).items():
        write(os.path.join(ISLANDS, "Island_%s.json" % name), doc)
    if "--report" in sys.argv:
        print("level  seconds  drop-offset  expected-wood  bridges          island-bridge  left(+%d start)" % START_WOOD)
        for p in plans:
            print("%5d  %7.1f  %11d  %13.0f  %-16s %13d  %8.0f" % (
                p["n"], p["seconds"], p["offset"], p["expected"], p["bridges"], p["island"], p["left"] + START_WOOD))
        for name in ("Hills", "Desert", "Snow", "Forest"):
            with open(os.path.join(ISLANDS, "Island_%s.json" % name)) as f:
                d = json.load(f)
            print("%-6s %d signs, total %d: %s" % (name, len(d["signs"]), d["totalWoodForNextBiome"],
                                                   [s["price"] for s in d["signs"]]))


if __name__ == "__main__":
    main()
