# Run by scripts/interop-gltf inside Blender:
#   blender -b --factory-startup --python interop-gltf-blender.py -- report IN.glb|IN.gltf OUT.json
#       imports the file with Blender's glTF importer and writes what it made: vertices and faces
#       of every mesh object, and every material with its blend mode and its texture's pixels.
#   blender -b --factory-startup --python interop-gltf-blender.py -- make OUT.glb TEXTURE.png
#       builds two objects (a cube with two materials, a textured plane) and exports them with the
#       glTF exporter's defaults.
import json
import sys

import bpy
import numpy

# Blender 3.4's glTF add-on still uses numpy.bool, which Debian's numpy 1.24 no longer has.
if not hasattr(numpy, "bool"):
    numpy.bool = bool

args = sys.argv[sys.argv.index("--") + 1:]


def clear():
    bpy.ops.wm.read_factory_settings(use_empty=True)


def report(path, out):
    clear()
    bpy.ops.import_scene.gltf(filepath=path)
    objects = []
    for o in bpy.context.scene.objects:
        if o.type != "MESH":
            continue
        m = o.data
        objects.append({"Name": o.name, "Vertices": len(m.vertices), "Faces": len(m.polygons),
                        "Triangles": sum(len(p.vertices) - 2 for p in m.polygons),
                        "Materials": [s.material.name if s.material else None for s in o.material_slots]})
    materials = []
    for mat in bpy.data.materials:
        if mat.users == 0:
            continue
        image = None
        if mat.use_nodes:
            for node in mat.node_tree.nodes:
                if node.type == "TEX_IMAGE" and node.image is not None:
                    img = node.image
                    pixels = list(img.pixels) if img.size[0] > 0 else []
                    image = {"Width": img.size[0], "Height": img.size[1], "Channels": img.channels,
                             "Pixels": len(pixels), "NonZero": any(p != 0 for p in pixels)}
        materials.append({"Name": mat.name, "BlendMethod": mat.blend_method, "Image": image})
    with open(out, "w") as f:
        json.dump({"Objects": objects, "Materials": materials}, f, indent=1)


def make(path, texture):
    clear()
    # A cube: the top and bottom faces in TOP, the four sides in SIDE.
    bpy.ops.mesh.primitive_cube_add(size=2, location=(0, 0, 0))
    cube = bpy.context.active_object
    cube.name = "TwoMaterials"
    for name, colour in (("SIDE", (0.8, 0.1, 0.1, 1)), ("TOP", (0.1, 0.1, 0.8, 1))):
        mat = bpy.data.materials.new(name)
        mat.diffuse_color = colour
        cube.data.materials.append(mat)
    for p in cube.data.polygons:
        p.material_index = 1 if abs(p.normal.z) > 0.5 else 0
    # A plane with an image texture, moved away from the cube.
    bpy.ops.mesh.primitive_plane_add(size=2, location=(4, 0, 0))
    plane = bpy.context.active_object
    plane.name = "Textured"
    mat = bpy.data.materials.new("PICTURE")
    mat.use_nodes = True
    tex = mat.node_tree.nodes.new("ShaderNodeTexImage")
    tex.image = bpy.data.images.load(texture)
    bsdf = mat.node_tree.nodes["Principled BSDF"]
    mat.node_tree.links.new(tex.outputs["Color"], bsdf.inputs["Base Color"])
    plane.data.materials.append(mat)
    bpy.ops.export_scene.gltf(filepath=path)


if args[0] == "report":
    report(args[1], args[2])
elif args[0] == "make":
    make(args[1], args[2])
else:
    sys.exit("unknown action " + args[0])
