"""OBJ interop with Blender, each step with Blender's default import and export settings:
 (a) every demo model's "Save Obj" export imported into Blender: vertices, faces, the material of
     every face, and pixels in every texture image;
 (b) models authored in Blender, exported, converted with from-obj: vertices, surfaces (large
     polygons split), the material of every surface;
 (c) the loop SHP -> OBJ -> Blender -> OBJ -> SHP on every demo model, compared with the original:
     vertices, surfaces, material of every surface, texture coordinates and point normals."""
import collections
import json
import math
import os

from interop_common import material_name, run_checks, shp_name, surface_corners, to_shp

AUTHORED = ["cube-two-materials", "uv-sphere", "textured-monkey", "cylinder-32", "mesh-without-uvs", "two-objects"]
MAX_CORNERS = 8
# Blender writes normals with 4 decimals: a unit normal comes back within 2/16384 per component.
NORMAL_TOLERANCE = 2


def demo_models(ctx):
    demo = os.path.join(ctx.work, "demo")
    ctx.run_cli("demo", demo)
    return demo, sorted(n for n in os.listdir(demo) if n.upper().endswith(".SHP"))


def polygons_of(report):
    return [p for mesh in report["Meshes"] for p in mesh["Polygons"]]


def check_import(ctx, demo, names):
    """(a)"""
    folder = os.path.join(ctx.work, "a")
    os.makedirs(folder, exist_ok=True)
    for name in names:
        ctx.run_cli("to-obj", os.path.join(demo, name), os.path.join(folder, name[:-4] + ".obj"), "--convert-sprs",
                    cwd=demo)
    reports = ctx.run_blender("blender_obj.py", "import",
                              [{"Obj": os.path.join(folder, n[:-4] + ".obj")} for n in names])
    for name, report in zip(names, reports):
        info = ctx.info(os.path.join(demo, name))
        polygons = polygons_of(report)
        ctx.check("a", name, "vertices", info["NumVertices"], sum(m["NumVertices"] for m in report["Meshes"]))
        ctx.check("a", name, "faces", info["NumSurfaces"], len(polygons))
        want = [shp_name(material_name(info, s) or "") for s in info["Surfaces"]]
        got = [shp_name(p["Material"]) for p in polygons]
        differ = sum(1 for w, g in zip(want, got) if w != g) + abs(len(want) - len(got))
        ctx.check("a", name, "faces with another material", 0, differ)
        with open(os.path.join(folder, name[:-4] + ".obj.mtl")) as f:
            maps = {line.split("/")[-1].strip() for line in f if line.startswith("map_Kd")}
        images = report["Images"]
        ctx.check("a", name, "texture images", len(maps), len(images))
        empty = [i["Name"] for i in images if not i["Pixels"] or not all(i["Size"])]
        ctx.check("a", name, "images without pixels", "[]", str(empty))


def convex(points):
    """Convex in its own plane (the conversion fans a convex polygon, clips any other into triangles)."""
    n = [0.0, 0.0, 0.0]
    k = len(points)
    for i in range(k):
        a, b = points[i], points[(i + 1) % k]
        n[0] += (a[1] - b[1]) * (a[2] + b[2])
        n[1] += (a[2] - b[2]) * (a[0] + b[0])
        n[2] += (a[0] - b[0]) * (a[1] + b[1])
    for i in range(k):
        a, b, c = points[i - 1], points[i], points[(i + 1) % k]
        e = [b[j] - a[j] for j in range(3)]
        f = [c[j] - b[j] for j in range(3)]
        cross = [e[1] * f[2] - e[2] * f[1], e[2] * f[0] - e[0] * f[2], e[0] * f[1] - e[1] * f[0]]
        if sum(cross[j] * n[j] for j in range(3)) < -1e-9:
            return False
    return True


def pieces(corners):
    k = len(corners)
    if k <= MAX_CORNERS:
        return 1
    return math.ceil((k - 2) / (MAX_CORNERS - 2)) if convex(corners) else k - 2


def near(p, q):
    return all(abs(a - b) <= 1 for a, b in zip(p, q))


def match_polygon(polygons, corners):
    """The polygons whose corners include every corner of a surface (within rounding)."""
    found = []
    for i, (points, lo, hi) in enumerate(polygons):
        if not all(lo[j] - 1 <= c[j] <= hi[j] + 1 for c in corners for j in range(3)):
            continue
        if all(any(near(c, p) for p in points) for c in corners):
            found.append(i)
    return found


def check_authored(ctx):
    """(b)"""
    folder = os.path.join(ctx.work, "b")
    os.makedirs(folder, exist_ok=True)
    reports = ctx.run_blender("blender_obj.py", "author",
                              [{"Name": n, "Out": os.path.join(folder, n + ".obj")} for n in AUTHORED])
    for name, report in zip(AUTHORED, reports):
        r = ctx.run_cli("from-obj", os.path.join(folder, name + ".obj"), os.path.join(folder, name + ".shp"), "--json",
                        cwd=folder)
        warnings = [w["Text"] for w in json.loads(r.stdout)["Warnings"]]
        info = ctx.info(os.path.join(folder, name + ".shp"))
        polygons = polygons_of(report)
        shp_polygons = []
        for p in polygons:
            points = [to_shp(c) for c in p["Corners"]]
            shp_polygons.append((points, [min(c[j] for c in points) for j in range(3)],
                                 [max(c[j] for c in points) for j in range(3)]))
        ctx.check("b", name, "vertices", sum(m["NumVertices"] for m in report["Meshes"]), info["NumVertices"])
        largest = max(len(p["Corners"]) for p in polygons)
        ctx.check("b", name, "surfaces (largest polygon %d corners)" % largest,
                  sum(pieces(p["Corners"]) for p in polygons), info["NumSurfaces"])
        wrong, unmatched = 0, 0
        covered = set()
        for s in info["Surfaces"]:
            candidates = match_polygon(shp_polygons, surface_corners(info, s))
            if not candidates:
                unmatched += 1
                continue
            same = [i for i in candidates if shp_name(polygons[i]["Material"]) == shp_name(material_name(info, s))]
            covered.update(same or candidates)
            wrong += not same
        ctx.check("b", name, "surfaces matching no Blender face", 0, unmatched)
        ctx.check("b", name, "surfaces with another material", 0, wrong)
        ctx.check("b", name, "Blender faces without a surface", 0, len(polygons) - len(covered))
        ctx.check("b", name, "warnings", "-", "; ".join(warnings) or "none", True)


def canonical(corners):
    """A surface's corners from its smallest one on, so that a turned start corner compares equal."""
    start = min(range(len(corners)), key=lambda i: corners[i])
    return tuple(corners[start:] + corners[:start]), start


def surface_facts(info):
    """Surfaces keyed by their corner positions: (material, texture coordinates, point normals)."""
    facts = collections.defaultdict(list)
    for s in info["Surfaces"]:
        key, start = canonical(list(surface_corners(info, s)))
        k = s["NumPoints"]
        turn = lambda items: [tuple(x) for x in (items[start:k] + items[:start])] if items else None
        uv = turn(s["TextureCoords"]) if s["TextureCoords"] else None
        facts[key].append((shp_name(material_name(info, s) or ""), uv, turn(s["PointNormals"])))
    return facts


def check_loop(ctx, demo, names):
    """(c)"""
    source = os.path.join(ctx.work, "a")
    folder = os.path.join(ctx.work, "c")
    os.makedirs(folder, exist_ok=True)
    ctx.run_blender("blender_obj.py", "loop",
                    [{"Obj": os.path.join(source, n[:-4] + ".obj"), "Out": os.path.join(folder, n[:-4] + ".obj")}
                     for n in names])
    for name in names:
        back = os.path.join(folder, name)
        ctx.run_cli("from-obj", os.path.join(folder, name[:-4] + ".obj"), back, cwd=demo)
        before, after = ctx.info(os.path.join(demo, name)), ctx.info(back)
        vb = sorted(tuple(v[:3]) for v in before["Vertices"])
        va = sorted(tuple(v[:3]) for v in after["Vertices"])
        ctx.check("c", name, "vertices", len(vb), len(va))
        ctx.check("c", name, "vertex positions that differ", 0, sum(1 for p, q in zip(vb, va) if p != q))
        ctx.check("c", name, "surfaces", before["NumSurfaces"], after["NumSurfaces"])
        fb, fa = surface_facts(before), surface_facts(after)
        missing = sum(len(v) for k, v in fb.items() if k not in fa)
        ctx.check("c", name, "surfaces whose corners are gone", 0, missing)
        material = uv = normal = beyond = 0
        worst = 0
        for key, items in fb.items():
            if key not in fa:
                continue
            for b, a in zip(sorted(items, key=str), sorted(fa[key], key=str)):
                material += b[0] != a[0]
                uv += b[1] != a[1]
                if b[2] != a[2]:
                    normal += 1
                    diff = max(abs(x - y) for p, q in zip(b[2], a[2]) for x, y in zip(p, q))
                    worst = max(worst, diff)
                    beyond += diff > NORMAL_TOLERANCE
        ctx.check("c", name, "surfaces with another material", 0, material)
        ctx.check("c", name, "surfaces with other texture coordinates", 0, uv)
        ctx.check("c", name, "surfaces with other point normals", "-", "%d (largest difference %d/16384)"
                  % (normal, worst), True)
        ctx.check("c", name, "... differing by more than %d/16384" % NORMAL_TOLERANCE, 0, beyond)


def main(ctx):
    demo, names = demo_models(ctx)
    check_import(ctx, demo, names)
    check_authored(ctx)
    check_loop(ctx, demo, names)
    return "OBJ interop with Blender"


run_checks(main)
