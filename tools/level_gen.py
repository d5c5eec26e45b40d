#!/usr/bin/env python3
"""Writes content/Levels/Level_1..43.json: a first, deterministic set of tracks that grow longer and
busier level by level (more gates, targets, bridges; patrolling obstacles later on)."""
import json
import os
import random

ROOT = os.path.join(os.path.dirname(__file__), "..", "content", "Levels")
LANES = [-2.5, 0.0, 2.5]


def level(n):
    rng = random.Random(1000 + n)
    length = 90 + min(n, 30) * 4
    finish = length
    floors, gates, targets, obstacles, bridges, money = [], [], [], [], [], []
    z, start = 12.0, -15.0
    bridge_every = 0 if n < 4 else max(45, 110 - n * 2)
    next_bridge = 50 if bridge_every else 1e9
    wood_before_bridge = 0
    while z < finish - 8:
        kind = rng.random()
        if z >= next_bridge and z + 14 < finish - 8:
            planks = rng.choice([3, 4, 5])
            price = max(3, min(wood_before_bridge, 4 + n))
            floors.append({"from": start, "to": z})
            bridges.append({"from": z, "to": z + 8, "wood": price, "planks": planks})
            start = z + 8
            z += 14
            next_bridge = z + bridge_every
            wood_before_bridge = 0
            continue
        lane = rng.choice(LANES)
        if kind < 0.35 or n == 1:
            good = rng.random() < (0.8 if n < 10 else 0.6)
            gtype = rng.choice(["Wood", "Wood", "FireRate", "Damage", "Money"] + (["DoubleShot"] if n >= 6 else []))
            if gtype == "DoubleShot":
                gates.append({"x": 0, "z": z, "type": "DoubleShot", "operation": "None", "amount": 0})
            elif good:
                op = rng.choice(["Add", "Add", "Multiply"]) if gtype in ("Wood", "Money") else "Add"
                amount = {"Add": rng.choice([5, 10, 15, 20]), "Multiply": 2}[op]
                gates.append({"x": 0, "z": z, "type": gtype, "operation": op, "amount": amount})
                if gtype == "Wood":
                    wood_before_bridge += amount if op == "Add" else 5
            else:
                gates.append({"x": 0, "z": z, "type": gtype, "operation": "Subtract", "amount": rng.choice([5, 10])})
            z += 12
        elif kind < 0.75 and n >= 2:
            targets.append({"x": lane, "z": z, "drop": rng.choice(["Wood", "Wood", "Money"]),
                            "levelChangedToHealth": rng.choice([0, 0, 2, 5]), "moving": n >= 12 and rng.random() < 0.3})
            wood_before_bridge += 3
            z += 9
        elif kind < 0.9 and n >= 3:
            obstacles.append({"x": lane, "z": z, "width": 1.6, "moving": n >= 8 and rng.random() < 0.4})
            z += 9
        else:
            money.append({"x": lane, "z": z})
            z += 6
    floors.append({"from": start, "to": finish + 15})
    return {
        "WoodNeededForNextLevel": 5 + n,
        "finishZ": finish,
        "islandSpawnPoint": [0, 0, finish + 14],
        "floors": floors,
        "gates": gates,
        "targets": targets,
        "obstacles": obstacles,
        "bridges": bridges,
        "money": money,
    }


if __name__ == "__main__":
    os.makedirs(ROOT, exist_ok=True)
    for n in range(1, 44):
        with open(os.path.join(ROOT, "Level_%d.json" % n), "w") as f:
            json.dump(level(n), f, indent=1)
            f.write("\n")
