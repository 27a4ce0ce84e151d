#!/usr/bin/env python3
"""Comparisons of scripts/interop-gltf; each prints what it checked and exits 1 on a mismatch.

  blender MODEL.info.json BLENDER.json NAME     Blender's import against the model
  roundtrip MODEL.info.json BACK.info.json NAME the model read back against the original
  blender-export BACK.info.json - NAME          a Blender export (cube: TOP on the faces at
                                                z = +-1, SIDE on the others; plane: PICTURE, textured)
  hidden MODEL.info.json HIDDEN.json NAME       Blender's renders of the import (hidden surfaces
                                                magenta): none seen, but seen once made opaque
Library records are read from MOTHS.json, DOWNTOWN.json and MOTHS2.json (mat dump) in the
working directory.
"""
import json
import sys

HIDDEN = {"DUMMY", "AIRLOCKDOOR"}


def load(path):
    with open(path) as f:
        return json.load(f)


def table_names(model):
    return {m["ID"]: m["Name"].rstrip().upper() for m in model["Materials"]}


def drawable(model, s):
    """The corners of a surface whose vertex numbers name vertices (what the export writes)."""
    return [i for i in s["Indices"][: s["NumPoints"]] if i < model["NumVertices"]]


def library_record(name):
    for lib in ("MOTHS", "DOWNTOWN", "MOTHS2"):
        for r in load(lib + ".json")["Records"]:
            if r["Name"].rstrip().upper() == name:
                return r
    return None


def verdict(summary, problems, most=10):
    print(f"{summary}: {'ok' if not problems else 'MISMATCH'}")
    for p in problems[:most]:
        print("    " + p)
    return not problems


def check(problems, what, expected, got):
    if expected != got:
        problems.append(f"{what}: expected {expected}, got {got}")


def blender(info, report, name):
    model, got = load(info), load(report)
    problems = []
    corners = triangles = 0
    for s in model["Surfaces"]:
        k = len(drawable(model, s))
        if k >= 3:
            corners += k
            triangles += k - 2
    check(problems, "vertices", corners, sum(o["Vertices"] for o in got["Objects"]))
    check(problems, "triangles", triangles, sum(o["Triangles"] for o in got["Objects"]))
    entries = sorted(m["Name"].rstrip().replace(" ", "-") for m in model["Materials"])
    check(problems, "materials", entries, sorted(m["Name"] for m in got["Materials"]))
    hidden = [o for o in got["Objects"] if o["Name"].startswith("Hidden")]
    names = table_names(model)
    has_hidden = any(names.get(s["Material"]) in HIDDEN for s in model["Surfaces"])
    check(problems, "a node for the hidden surfaces", has_hidden, bool(hidden))
    textured = translucent = 0
    for m in got["Materials"]:
        record = library_record(m["Name"].replace("-", " ").upper())
        if record is None:
            continue
        if len(record["SPRFile"]) >= 2:
            textured += 1
            image = m["Image"]
            if not image or image["Pixels"] == 0 or not image["NonZero"]:
                problems.append(f"material {m['Name']}: no texture pixels ({image})")
        if m["Name"].upper() in HIDDEN:
            # Never drawn by the view: fully transparent in Blender too.
            check(problems, f"hidden material {m['Name']} blend mode and alpha", ("BLEND", 0.0),
                  (m["BlendMethod"], m.get("Alpha")))
            continue
        alpha = 1 - record["Transparency"] / 64
        if 0 < alpha < 1:
            translucent += 1
            check(problems, f"material {m['Name']} blend mode", "BLEND", m["BlendMethod"])
    return verdict(f"{name}: Blender: {corners} vertices, {triangles} triangles, {len(entries)} materials "
                   f"({textured} textured with pixels, {translucent} blended), hidden node {bool(hidden)}", problems)


def surfaces(model):
    names = table_names(model)
    out = []
    for s in model["Surfaces"]:
        k = s["NumPoints"]
        coords = s["TextureCoords"][:k] if s["Flags"] == 0xC0 else None
        out.append((s["Indices"][:k], s["PointNormals"][:k], coords, names.get(s["Material"])))
    return out


def roundtrip(info, back, name):
    a, b = load(info), load(back)
    problems = []
    check(problems, "vertices", [v[:3] for v in a["Vertices"]], [v[:3] for v in b["Vertices"]])
    sa, sb = surfaces(a), surfaces(b)
    check(problems, "surface count", len(sa), len(sb))
    for j, (x, y) in enumerate(zip(sa, sb)):
        for part, label in enumerate(("indices", "point normals", "texture coordinates", "material")):
            if x[part] != y[part]:
                problems.append(f"surface {j} {label}: expected {x[part]}, got {y[part]}")
    return verdict(f"{name}: round trip: {len(b['Vertices'])} vertices, {len(sb)} surfaces with their materials, "
                   "texture coordinates and point normals", problems)


def blender_export(back, _, name):
    model = load(back)
    names = table_names(model)
    problems = []
    counts = {}
    for j, s in enumerate(model["Surfaces"]):
        points = [model["Vertices"][i][:3] for i in s["Indices"][: s["NumPoints"]]]
        centre = [sum(p[k] for p in points) / len(points) for k in range(3)]
        # Blender's z is the model's -z; the plane lies around x = 4 (400 units at scale 100).
        expected = "PICTURE" if centre[0] > 250 else "TOP" if abs(abs(centre[2]) - 100) < 1 else "SIDE"
        got = names.get(s["Material"])
        counts[got] = counts.get(got, 0) + 1
        check(problems, f"surface {j} at {[round(c) for c in centre]}", expected, got)
        if expected == "PICTURE" and s["Flags"] != 0xC0:
            problems.append(f"surface {j}: the textured plane came without texture coordinates")
    check(problems, "faces per material", {"SIDE": 8, "TOP": 4, "PICTURE": 2}, counts)
    return verdict(f"{name}: Blender's export: {model['NumVertices']} vertices, {model['NumSurfaces']} faces, "
                   f"material per face {counts}", problems)


def hidden(info, renders, name):
    model, got = load(info), load(renders)
    names = table_names(model)
    expected = sorted({names.get(s["Material"]) for s in model["Surfaces"]} & HIDDEN)
    problems = []
    check(problems, "hidden materials", expected, sorted(m.upper() for m in got["HiddenMaterials"]))
    check(problems, "magenta pixels of the hidden surfaces", 0, got["Magenta"])
    if got["MagentaWhenOpaque"] < 100:
        problems.append(f"made opaque, the hidden surfaces show in {got['MagentaWhenOpaque']} pixels only: the "
                        "render does not see them")
    return verdict(f"{name}: Blender render: hidden surfaces ({', '.join(expected)}) in {got['Magenta']} pixels, "
                   f"in {got['MagentaWhenOpaque']} once made opaque", problems)


if __name__ == "__main__":
    action = {"blender": blender, "roundtrip": roundtrip, "blender-export": blender_export,
              "hidden": hidden}[sys.argv[1]]
    sys.exit(0 if action(*sys.argv[2:5]) else 1)
