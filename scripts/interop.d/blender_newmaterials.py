# Run by newmaterials_checks.py inside Blender:
#   blender -b --factory-startup --python blender_newmaterials.py -- make JOBS.json REPORT.json
# JOBS: [{"Folder": DIR}]. Builds the cube a modder makes first: one face textured with a picture of
# four colours (one per quadrant), one face plain red, one half transparent (alpha blend), the
# others plain grey; exports it with the default settings of the OBJ exporter (DIR/cube.obj and
# cube.mtl, the picture DIR/quads.png beside them) and of the glTF exporter (DIR/cube.glb).
# REPORT: one entry per job: which face (by its outward normal, in Blender's axes) got which material, and the
# picture's quadrant colours.
import json
import os
import sys

import bpy
import numpy

# Blender 3.4's glTF add-on still uses numpy.bool, which Debian's numpy 1.24 no longer has.
if not hasattr(numpy, "bool"):
    numpy.bool = bool

args = sys.argv[sys.argv.index("--") + 1:]
SIDE = 64
# Quadrants as seen on the face from outside, the face's up being Blender's +Z.
QUADRANTS = {"TopLeft": (0.0, 0.0, 1.0), "TopRight": (0.0, 1.0, 0.0),
             "BottomLeft": (1.0, 1.0, 0.0), "BottomRight": (1.0, 0.0, 1.0)}
FACES = {"Quads": (1, 0, 0), "Red": (0, -1, 0), "Glass": (0, 0, 1)}


def picture(folder):
    image = bpy.data.images.new("quads", SIDE, SIDE, alpha=False)
    pixels = []
    for y in range(SIDE):  # Blender's rows go up from the bottom
        for x in range(SIDE):
            key = ("Top" if y >= SIDE // 2 else "Bottom") + ("Right" if x >= SIDE // 2 else "Left")
            pixels.extend(QUADRANTS[key] + (1.0,))
    image.pixels = pixels
    image.filepath_raw = os.path.join(folder, "quads.png")
    image.file_format = "PNG"
    image.save()
    return image


def material(name, colour, alpha=1.0, image=None):
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = colour + (1.0,)
    m.diffuse_color = colour + (alpha,)
    if alpha < 1.0:
        bsdf.inputs["Alpha"].default_value = alpha
        m.blend_method = "BLEND"
    if image is not None:
        node = m.node_tree.nodes.new("ShaderNodeTexImage")
        node.image = image
        m.node_tree.links.new(node.outputs["Color"], bsdf.inputs["Base Color"])
    return m


def make(job):
    folder = job["Folder"]
    bpy.ops.wm.read_factory_settings(use_empty=True)
    bpy.ops.mesh.primitive_cube_add()
    cube = bpy.context.active_object
    mesh = cube.data
    image = picture(folder)
    names = ["Grey", "Quads", "Red", "Glass"]
    mesh.materials.append(material("Grey", (0.5, 0.5, 0.5)))
    mesh.materials.append(material("Quads", (0.8, 0.8, 0.8), image=image))
    mesh.materials.append(material("Red", (1.0, 0.0, 0.0)))
    mesh.materials.append(material("Glass", (0.1, 0.3, 1.0), alpha=0.5))
    uv = mesh.uv_layers.active.data
    faces = {}
    for poly in mesh.polygons:
        normal = tuple(round(c) for c in poly.normal)
        name = next((n for n, d in FACES.items() if d == normal), "Grey")
        poly.material_index = names.index(name)
        faces[name if name != "Grey" else "Grey%d" % poly.index] = normal
        if name != "Quads":
            continue
        # The whole picture on the face, upright as seen from outside: u to the right, v up.
        n = poly.normal
        up = (0.0, 0.0, 1.0)
        right = (up[1] * n[2] - up[2] * n[1], up[2] * n[0] - up[0] * n[2], up[0] * n[1] - up[1] * n[0])
        centre = poly.center
        for loop in poly.loop_indices:
            p = mesh.vertices[mesh.loops[loop].vertex_index].co
            d = (p[0] - centre[0], p[1] - centre[1], p[2] - centre[2])
            u = 0.5 + (d[0] * right[0] + d[1] * right[1] + d[2] * right[2]) / 2.0
            v = 0.5 + (d[0] * up[0] + d[1] * up[1] + d[2] * up[2]) / 2.0
            uv[loop].uv = (u, v)
    bpy.ops.wm.obj_export(filepath=os.path.join(folder, "cube.obj"))
    bpy.ops.export_scene.gltf(filepath=os.path.join(folder, "cube.glb"))
    return {"Faces": faces, "Quadrants": QUADRANTS}


jobs_path, out_path = args[1], args[2]
with open(jobs_path) as f:
    job = json.load(f)
with open(out_path, "w") as f:
    json.dump([make(j) for j in job], f)
