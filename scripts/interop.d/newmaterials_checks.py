"""A new textured model reaches the game, as a modder would take it there: Blender makes a cube
with one face textured with a picture of four colours (one per quadrant), one face red and one
half transparent, and exports it as OBJ and as glTF with its default settings. Each file is
converted with --new-materials into a MOTHS.MAT taken out of the demo HardWar.RES; that library,
the new textures and the model go into a copy of HardWar.RES with res add; then render runs in a
folder that holds only settings.txt and the archives, so that everything comes from them.
Checked in the picture: the textured face shows its four colours in the right corners, the red
face is red, the transparent face is the half-and-half blend of the face drawn opaque and of what
lies behind it (the face drawn with Transparency 63 gives that). The faces are found in the picture by drawing it again with one record changed (a
loose copy of the library in another folder)."""
import json
import os
import shutil
import subprocess

from interop_common import run_checks

WIDTH, HEIGHT = 400, 300
SIZE = "%dx%d" % (WIDTH, HEIGHT)
FORMATS = [("obj", "from-obj", ["cube.obj", "cube.mtl", "quads.png"]), ("gltf", "from-gltf", ["cube.glb"])]


def pixels(path):
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    if len(raw) != WIDTH * HEIGHT * 3:
        raise RuntimeError("%s is not %s" % (path, SIZE))
    return [tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)]


def difference(a, b):
    return sum(abs(x - y) for x, y in zip(a, b))


def mask(a, b, threshold):
    """The pixels where two pictures differ: the face whose record changed between them."""
    return [i for i in range(len(a)) if difference(a[i], b[i]) > threshold]


def mean(picture, where):
    n = max(1, len(where))
    return tuple(sum(picture[i][c] for i in where) / n for c in range(3))


def hue(rgb):
    r, g, b = (c / 255.0 for c in rgb)
    hi, lo = max(r, g, b), min(r, g, b)
    if hi - lo < 0.08:
        return None
    if hi == r:
        h = ((g - b) / (hi - lo)) % 6
    elif hi == g:
        h = (b - r) / (hi - lo) + 2
    else:
        h = (r - g) / (hi - lo) + 4
    return h * 60.0


def hue_distance(a, b):
    d = abs(a - b) % 360
    return min(d, 360 - d)


def prepare(ctx):
    demo = os.path.join(ctx.work, "demo")
    ctx.run_cli("demo", demo)
    made = os.path.join(ctx.work, "blender")
    os.makedirs(made, exist_ok=True)
    report = ctx.run_blender("blender_newmaterials.py", "make", [{"Folder": made}])
    return demo, made, report


def render_with(ctx, folder, game, library, model, out, changes):
    """The model drawn with a loose copy of the library in which one record is changed."""
    os.makedirs(folder, exist_ok=True)
    shutil.copy(os.path.join(game, "settings.txt"), folder)
    shutil.copy(library, os.path.join(folder, "MOTHS.MAT"))
    ctx.run_cli("mat", "set", "MOTHS.MAT", *changes, cwd=folder)
    ctx.run_cli("render", model, out, "--frame", "--size", SIZE, cwd=folder)
    return pixels(out)


def check_format(ctx, demo, made, report, fmt, command, files):
    work = os.path.join(ctx.work, fmt)
    shutil.rmtree(work, ignore_errors=True)
    lib, game, probe = (os.path.join(work, d) for d in ("lib", "game", "probe"))
    for d in (lib, game):
        os.makedirs(d, exist_ok=True)
    archives = ["--res", os.path.join(demo, "HardWar.RES"), "--up", os.path.join(demo, "HardUp.RES")]
    ctx.run_cli("res", "extract", os.path.join(demo, "HardWar.RES"), "MOTHS.MAT", "-o", lib)
    before = json.loads(ctx.run_cli("mat", "dump", "MOTHS.MAT", cwd=lib).stdout)
    for f in files:
        shutil.copy(os.path.join(made, f), lib)
    r = ctx.run_cli(command, files[0], "CUBE.SHP", "--new-materials", "MOTHS.MAT", "--json", *archives, cwd=lib)
    warnings = json.loads(r.stdout)["Warnings"]
    created = sorted(w["Text"].split()[2] for w in warnings if w["Kind"] == "MaterialCreated")
    ctx.check(fmt, "cube", "records made", ["GLASS", "GREY", "QUADS", "RED"], created)
    ctx.check(fmt, "cube", "materials still in no library", 0,
              sum(w["Count"] for w in warnings if w["Kind"] == "UnknownMaterials"))
    after = json.loads(ctx.run_cli("mat", "dump", "MOTHS.MAT", cwd=lib).stdout)
    ctx.check(fmt, "MOTHS.MAT", "records kept as they were", before["Records"],
              after["Records"][:len(before["Records"])], before["Records"] == after["Records"][:len(before["Records"])])
    records = {m["Name"].strip(): m for m in after["Records"]}
    sprs = sorted(n for n in os.listdir(lib) if n.upper().endswith(".SPR"))
    ctx.check(fmt, "QUADS", "texture written beside the library", sprs, records["QUADS"]["SPRFile"],
              records["QUADS"]["SPRFile"] in sprs and len(sprs) == 1)
    ctx.check(fmt, "GLASS", "Transparency", 32, records["GLASS"]["Transparency"])

    # Into a copy of the demo archive; the game folder holds nothing else.
    shutil.copy(os.path.join(demo, "HardUp.RES"), game)
    ctx.run_cli("res", "add", os.path.join(demo, "HardWar.RES"), os.path.join(lib, "MOTHS.MAT"),
                *[os.path.join(lib, s) for s in sprs], os.path.join(lib, "CUBE.SHP"), "-o",
                os.path.join(game, "HardWar.RES"))
    with open(os.path.join(game, "settings.txt"), "w") as f:
        f.write(os.path.join(game, "HardWar.RES") + "\n" + os.path.join(game, "HardUp.RES") + "\n")
    ctx.check(fmt, "game folder", "files", ["HardUp.RES", "HardWar.RES", "settings.txt"], sorted(os.listdir(game)))
    model = os.path.join(work, "CUBE.SHP")
    ctx.run_cli("resource", "CUBE.SHP", model, cwd=game)
    shot = os.path.join(work, "blender-new-materials-%s.png" % fmt)
    ctx.run_cli("render", model, shot, "--frame", "--size", SIZE, cwd=game)
    seen = pixels(shot)

    library = os.path.join(lib, "MOTHS.MAT")
    grey = str(records["GREY"]["Colour"])
    red_face = mask(seen, render_with(ctx, os.path.join(probe, "red"), game, library, model,
                                      os.path.join(work, "probe-red.png"), ["RED", "Colour=" + grey]), 60)
    quads_face = mask(seen, render_with(ctx, os.path.join(probe, "quads"), game, library, model,
                                        os.path.join(work, "probe-quads.png"), ["QUADS", "SPRFile="]), 60)
    opaque = render_with(ctx, os.path.join(probe, "opaque"), game, library, model,
                         os.path.join(work, "probe-opaque.png"), ["GLASS", "Transparency=0", "HasTransparency=0"])
    # Transparency 64 (alpha 0) is drawn opaque; 63 lets 63/64 of what lies behind through, from
    # which what lies behind is worked out.
    nearly = render_with(ctx, os.path.join(probe, "clear"), game, library, model,
                         os.path.join(work, "probe-clear.png"), ["GLASS", "Transparency=63"])
    clear = [tuple(min(255.0, max(0.0, (n[c] - o[c] / 64.0) * 64.0 / 63.0)) for c in range(3))
             for n, o in zip(nearly, opaque)]
    glass_face = mask(opaque, nearly, 60)

    # The red face.
    r, g, b = mean(seen, red_face)
    ctx.check(fmt, "RED", "face pixels, mean colour red", "R > 100, R > 2 G, R > 2 B",
              "%d pixels, (%d, %d, %d)" % (len(red_face), r, g, b),
              len(red_face) > 2000 and r > 100 and r > 2 * g and r > 2 * b)

    # The textured face: each pixel taken for the quadrant colour of the nearest hue.
    hues = {k: hue(tuple(int(c * 255) for c in v)) for k, v in report[0]["Quadrants"].items()}
    where = {k: [] for k in hues}
    for i in quads_face:
        h = hue(seen[i])
        if h is not None:
            where[min(hues, key=lambda k: hue_distance(hues[k], h))].append(i)
    centre = {k: (sum(i % WIDTH for i in v) / max(1, len(v)), sum(i // WIDTH for i in v) / max(1, len(v)))
              for k, v in where.items()}
    shares = {k: len(v) / max(1, len(quads_face)) for k, v in where.items()}
    ctx.check(fmt, "QUADS", "each colour covers a quarter of the face", ">= 0.15 each",
              ", ".join("%s %.2f" % (k, s) for k, s in sorted(shares.items())),
              len(quads_face) > 2000 and all(s >= 0.15 for s in shares.values()))
    order = (centre["TopLeft"][0] < centre["TopRight"][0] and centre["BottomLeft"][0] < centre["BottomRight"][0]
             and centre["TopLeft"][1] < centre["BottomLeft"][1] and centre["TopRight"][1] < centre["BottomRight"][1])
    ctx.check(fmt, "QUADS", "colours in their corners (left of, above)", "TL TR / BL BR",
              " ".join("%s(%d,%d)" % (k, *centre[k]) for k in ("TopLeft", "TopRight", "BottomLeft", "BottomRight")),
              order)

    # The transparent face: half of the face drawn opaque, half of what lies behind it.
    errors = [sum(abs(seen[i][c] - (opaque[i][c] + clear[i][c]) / 2.0) for c in range(3)) / 3.0 for i in glass_face]
    error = sum(errors) / max(1, len(errors))
    apart = sum(difference(opaque[i], clear[i]) for i in glass_face) / max(1, len(glass_face)) / 3.0
    ctx.check(fmt, "GLASS", "blend: mean difference from (opaque + behind) / 2", "<= 4 (opaque and behind %.0f apart)"
              % apart, "%d pixels, %.2f" % (len(glass_face), error), len(glass_face) > 2000 and error <= 4)
    return shot


def main(ctx):
    demo, made, report = prepare(ctx)
    for fmt, command, files in FORMATS:
        shot = check_format(ctx, demo, made, report, fmt, command, files)
        print("newmaterials: %s picture: %s" % (fmt, shot))
    return "New materials from Blender into the game's archive"


run_checks(main)
