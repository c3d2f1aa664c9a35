#!/usr/bin/env python3
"""Writes the three characters' art and animations into assets/characters/.

    python3 scripts/characters/make_characters.py [merlin|genie|peedy ...]

Everything it writes is committed; run it again after changing the drawings or the acting.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import acting  # noqa: E402
from kit import write_animations  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def meta(prof):
    return {
        "voice": prof["voice"],
        "home": prof["home"],
        "mouth": {"part": "mouth", "rest": ["rest", "smile", "flat", "frown", "small"],
                  "speak": ["open1", "open2", "open3"]},
        "lids": {"part": "lids", "open": "none", "blink": ["half", "closed", "closed", "half"]},
        "pupils": "pupils",
        "breath": prof.get("breath", {"body": {"sy": 0.014}, "head": {"y": -0.9}}),
    }


def build(name):
    module = __import__(name)
    rig = module.build()
    prof = module.profile()
    folder = os.path.join(ROOT, "assets", "characters", name)
    rig.write(folder, meta(prof))
    anims = acting.Actor(rig, prof).build()
    write_animations(folder, anims)
    print(f"{name}: {len(rig.parts)} parts, {len(anims)} animations -> {folder}")


if __name__ == "__main__":
    for n in sys.argv[1:] or ["merlin", "genie", "peedy"]:
        build(n)
