"""Shared by the interop checks: running moldrake-cli and Blender, reading SHP models, matching
surfaces by their corners, and the table every check prints."""
import json
import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


class Context:
    def __init__(self, cli, blender, work):
        self.cli = cli
        self.blender = blender
        self.work = work
        self.rows = []       # (check, model, what, expected, got, ok)
        self.failures = 0

    # ---- programs -------------------------------------------------------------------------
    def run_cli(self, *args, cwd=None, check=True):
        r = subprocess.run([self.cli, *args], cwd=cwd or self.work, capture_output=True, text=True)
        if check and r.returncode != 0:
            raise RuntimeError("moldrake-cli %s failed (%d): %s" % (" ".join(args), r.returncode, r.stderr))
        return r

    def run_blender(self, script, mode, jobs):
        """Runs one Blender session over a list of jobs; returns its list of scene reports."""
        jobs_path = os.path.join(self.work, "%s-%s-jobs.json" % (os.path.basename(script), mode))
        out_path = jobs_path.replace("-jobs.json", "-report.json")
        with open(jobs_path, "w") as f:
            json.dump(jobs, f)
        r = subprocess.run([self.blender, "-b", "--factory-startup", "--python", os.path.join(HERE, script),
                            "--", mode, jobs_path, out_path], capture_output=True, text=True)
        if r.returncode != 0 or not os.path.exists(out_path):
            raise RuntimeError("blender %s %s failed (%d):\n%s\n%s" % (script, mode, r.returncode, r.stdout[-3000:],
                                                                       r.stderr[-3000:]))
        with open(out_path) as f:
            return json.load(f)

    def info(self, shp):
        return json.loads(self.run_cli("info", shp).stdout)

    # ---- results --------------------------------------------------------------------------
    def check(self, check, model, what, expected, got, ok=None):
        if ok is None:
            ok = expected == got
        self.rows.append((check, model, what, str(expected), str(got), ok))
        if not ok:
            self.failures += 1
        return ok

    def print_table(self, title):
        print("\n" + title)
        headers = ("check", "model", "what", "expected", "got", "")
        rows = [r[:5] + ("ok" if r[5] else "MISMATCH",) for r in self.rows]
        widths = [max(len(headers[i]), *(len(r[i]) for r in rows)) if rows else len(headers[i])
                  for i in range(6)]
        widths = [min(w, 64) for w in widths]
        line = lambda cells: "| " + " | ".join(c[:w].ljust(w) for c, w in zip(cells, widths)) + " |"
        print(line(headers))
        print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
        for r in rows:
            print(line(r))


# ---- SHP helpers ------------------------------------------------------------------------------
def shp_name(name):
    """A material name as the conversion stores it, for comparing (case and padding do not count)."""
    return name.replace("-", " ")[:15].rstrip().upper()


def vertex(info, i):
    return tuple(info["Vertices"][i][:3])


def material_name(info, surface):
    for m in info["Materials"]:
        if m["ID"] == surface["Material"]:
            return m["Name"].rstrip()
    return None


def to_shp(obj_point, scale=100.0):
    """OBJ (x, y, z) in SHP units and axes, as the conversion rounds it."""
    def r(v):
        v = float(v)
        return int(math.copysign(math.floor(abs(v) + 0.5), v)) if v else 0
    x, y, z = (float(c) * scale for c in obj_point)
    return (r(x), r(z), r(-y))


def surface_corners(info, surface):
    return tuple(vertex(info, i) for i in surface["Indices"][:surface["NumPoints"]])


def run_checks(main):
    """Entry point of a checks file: main(ctx) fills the table; exit status 1 on any mismatch."""
    import argparse
    p = argparse.ArgumentParser()
    p.add_argument("--cli", required=True)
    p.add_argument("--blender", required=True)
    p.add_argument("--work", required=True)
    a = p.parse_args()
    os.makedirs(a.work, exist_ok=True)
    ctx = Context(os.path.abspath(a.cli), a.blender, os.path.abspath(a.work))
    try:
        title = main(ctx)
    except Exception as e:  # a failed program is a failed check, with its output
        ctx.print_table("interop: stopped")
        print("interop: %s" % e, file=sys.stderr)
        sys.exit(1)
    ctx.print_table(title)
    print("\n%s: %d checks, %d mismatches" % (title, len(ctx.rows), ctx.failures))
    sys.exit(1 if ctx.failures else 0)
