# Run by scripts/interop-gltf inside Blender:
#   blender -b --factory-startup --python interop-gltf-blender.py -- report IN.glb|IN.gltf OUT.json
#       imports the file with Blender's glTF importer and writes what it made: vertices and faces
#       of every mesh object, and every material with its blend mode and its texture's pixels.
#   blender -b --factory-startup --python interop-gltf-blender.py -- hidden IN.glb OUT.json SHOT.png
#       imports the file and renders it (Cycles) twice from above, front and side: as imported, and
#       with the hidden node's materials made opaque; in both the hidden materials are coloured
#       pure magenta, and the magenta pixels of each picture are counted. The first picture is SHOT.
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
        alpha = None
        if mat.use_nodes and "Principled BSDF" in mat.node_tree.nodes:
            socket = mat.node_tree.nodes["Principled BSDF"].inputs["Alpha"]
            alpha = None if socket.is_linked else socket.default_value
        materials.append({"Name": mat.name, "BlendMethod": mat.blend_method, "Alpha": alpha, "Image": image})
    with open(out, "w") as f:
        json.dump({"Objects": objects, "Materials": materials}, f, indent=1)


def hidden(path, out, shot):
    import mathutils
    clear()
    bpy.ops.import_scene.gltf(filepath=path)
    meshes = [o for o in bpy.context.scene.objects if o.type == "MESH"]
    hidden_objects = [o for o in meshes if o.name.startswith("Hidden")]
    materials = {s.material for o in hidden_objects for s in o.material_slots if s.material}
    for mat in materials:
        bsdf = mat.node_tree.nodes["Principled BSDF"]
        for link in list(bsdf.inputs["Base Color"].links):
            mat.node_tree.links.remove(link)
        bsdf.inputs["Base Color"].default_value = (1, 0, 1, 1)

    # Every mesh in view of an orthographic camera above, in front and to the side.
    corners = [o.matrix_world @ mathutils.Vector(c) for o in meshes for c in o.bound_box]
    lo = mathutils.Vector([min(c[i] for c in corners) for i in range(3)])
    hi = mathutils.Vector([max(c[i] for c in corners) for i in range(3)])
    centre, size = (lo + hi) / 2, (hi - lo).length
    scene = bpy.context.scene
    camera = bpy.data.objects.new("Camera", bpy.data.cameras.new("Camera"))
    scene.collection.objects.link(camera)
    direction = mathutils.Vector((0.5, -0.8, 0.6)).normalized()
    camera.location = centre + direction * size * 2
    camera.rotation_euler = (-direction).to_track_quat("-Z", "Y").to_euler()
    camera.data.type = "ORTHO"
    camera.data.ortho_scale = size * 1.1
    camera.data.clip_end = size * 10
    scene.camera = camera
    sun = bpy.data.objects.new("Sun", bpy.data.lights.new("Sun", "SUN"))
    sun.rotation_euler = camera.rotation_euler
    scene.collection.objects.link(sun)
    scene.world = bpy.data.worlds.new("World")
    scene.world.color = (0.5, 0.5, 0.5)
    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = 8
    scene.cycles.use_denoising = False
    scene.view_settings.view_transform = "Standard"
    scene.render.resolution_x, scene.render.resolution_y = 240, 180
    scene.render.image_settings.file_format = "PNG"

    def magenta(file):
        scene.render.filepath = file
        bpy.ops.render.render(write_still=True)
        image = bpy.data.images.load(file)
        px = numpy.array(image.pixels[:]).reshape(-1, 4)
        bpy.data.images.remove(image)
        return int(numpy.sum((px[:, 0] > 0.6) & (px[:, 2] > 0.6) & (px[:, 1] < 0.3)))

    as_imported = magenta(shot)
    for mat in materials:
        mat.node_tree.nodes["Principled BSDF"].inputs["Alpha"].default_value = 1.0
        mat.blend_method = "OPAQUE"
    opaque = magenta(shot + ".opaque.png")
    with open(out, "w") as f:
        json.dump({"HiddenMaterials": sorted(m.name for m in materials), "Magenta": as_imported,
                   "MagentaWhenOpaque": opaque}, f, indent=1)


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
elif args[0] == "hidden":
    hidden(args[1], args[2], args[3])
elif args[0] == "make":
    make(args[1], args[2])
else:
    sys.exit("unknown action " + args[0])
