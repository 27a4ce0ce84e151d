# Runs inside Blender (blender -b --factory-startup --python blender_obj.py -- MODE JOBS.json OUT.json).
# Every job starts from an empty scene. Operators are used with their default settings, as a
# new user would use them.
#   import:  JOBS = [{"Obj": path}]                      -> what Blender made of each file
#   loop:    JOBS = [{"Obj": path, "Out": path}]         -> import, then export to Out
#   author:  JOBS = [{"Name": model, "Out": path}]       -> build a model, export it to Out
import json
import sys

import bpy

import os
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import blender_report  # noqa: E402


def empty_scene():
    bpy.ops.wm.read_factory_settings(use_empty=True)


def import_obj(path):
    if hasattr(bpy.ops.wm, "obj_import"):
        bpy.ops.wm.obj_import(filepath=path)
    else:
        bpy.ops.import_scene.obj(filepath=path)


def export_obj(path):
    bpy.ops.wm.obj_export(filepath=path)


def material(name, colour):
    m = bpy.data.materials.new(name)
    m.diffuse_color = colour
    return m


def textured_material(name, image_path):
    image = bpy.data.images.new(name + "_tex", 32, 32)
    pixels = []
    for y in range(32):
        for x in range(32):
            on = (x // 8 + y // 8) % 2
            pixels += [1.0 if on else 0.1, 0.5, 0.1 if on else 1.0, 1.0]
    image.pixels = pixels
    image.filepath_raw = image_path
    image.file_format = "PNG"
    image.save()
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    nodes = m.node_tree.nodes
    tex = nodes.new("ShaderNodeTexImage")
    tex.image = image
    m.node_tree.links.new(tex.outputs["Color"], nodes["Principled BSDF"].inputs["Base Color"])
    return m


def author(name, out_dir):
    """The models a modder makes first."""
    ops = bpy.ops.mesh
    if name == "cube-two-materials":
        ops.primitive_cube_add()
        obj = bpy.context.active_object
        obj.data.materials.append(material("Material", (0.8, 0.8, 0.8, 1)))
        obj.data.materials.append(material("Red", (0.8, 0.05, 0.05, 1)))
        for i, poly in enumerate(obj.data.polygons):
            poly.material_index = 1 if i in (1, 3, 4) else 0
    elif name == "uv-sphere":
        ops.primitive_uv_sphere_add()
        bpy.context.active_object.data.materials.append(material("Sphere", (0.2, 0.3, 0.9, 1)))
    elif name == "textured-monkey":
        ops.primitive_monkey_add()
        bpy.context.active_object.data.materials.append(
            textured_material("Monkey", os.path.join(out_dir, "monkey.png")))
    elif name == "cylinder-32":
        ops.primitive_cylinder_add(vertices=32)
        bpy.context.active_object.data.materials.append(material("Tube", (0.9, 0.6, 0.1, 1)))
    elif name == "mesh-without-uvs":
        ops.primitive_ico_sphere_add(subdivisions=2)
        mesh = bpy.context.active_object.data
        while mesh.uv_layers:
            mesh.uv_layers.remove(mesh.uv_layers[0])
        mesh.materials.append(material("Plain", (0.5, 0.5, 0.5, 1)))
    elif name == "two-objects":
        ops.primitive_cube_add(location=(-3, 0, 0))
        bpy.context.active_object.data.materials.append(material("Left", (0.1, 0.8, 0.1, 1)))
        ops.primitive_cone_add(location=(3, 0, 0))
        bpy.context.active_object.data.materials.append(material("Right", (0.8, 0.1, 0.8, 1)))
    else:
        raise SystemExit("unknown model " + name)


def main():
    argv = sys.argv[sys.argv.index("--") + 1:]
    mode, jobs_path, out_path = argv
    with open(jobs_path) as f:
        jobs = json.load(f)
    results = []
    for job in jobs:
        empty_scene()
        if mode == "import":
            import_obj(job["Obj"])
        elif mode == "loop":
            import_obj(job["Obj"])
            export_obj(job["Out"])
        elif mode == "author":
            author(job["Name"], os.path.dirname(job["Out"]))
            export_obj(job["Out"])
        else:
            raise SystemExit("unknown mode " + mode)
        results.append(blender_report.scene_report())
    with open(out_path, "w") as f:
        json.dump(results, f)


main()
