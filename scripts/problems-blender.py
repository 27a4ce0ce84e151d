# Run by scripts/problems-demo inside Blender (blender -b --factory-startup --python THIS -- DIR):
# builds a model with three faults a modder makes, and exports it with the exporters' defaults as
# DIR/faulty.obj (+ faulty.mtl) and DIR/faulty.glb:
#   - a box of HULL whose top face is turned inside out (its winding reversed);
#   - a fin on top: one concave six-cornered face (an L), of a material no library holds,
#     NOSUCHMAT.
import os
import sys

import bmesh
import bpy

folder = sys.argv[sys.argv.index("--") + 1]
bpy.ops.wm.read_factory_settings(use_empty=True)

hull = bpy.data.materials.new("HULL")
missing = bpy.data.materials.new("NOSUCHMAT")
mesh = bpy.data.meshes.new("Faulty")
mesh.materials.append(hull)
mesh.materials.append(missing)
bm = bmesh.new()

# The box: 30 units wide (3000 in the model at the window's scale of 100).
corners = [bm.verts.new((x, y, z)) for x in (-15, 15) for y in (-10, 10) for z in (-5, 5)]
def corner(x, y, z):
    return corners[(x > 0) * 4 + (y > 0) * 2 + (z > 0)]
faces = [
    [corner(-1, -1, -1), corner(-1, 1, -1), corner(1, 1, -1), corner(1, -1, -1)],  # bottom
    [corner(-1, -1, 1), corner(1, -1, 1), corner(1, 1, 1), corner(-1, 1, 1)],      # top
    [corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1), corner(-1, -1, 1)],  # front
    [corner(1, 1, -1), corner(-1, 1, -1), corner(-1, 1, 1), corner(1, 1, 1)],      # back
    [corner(-1, 1, -1), corner(-1, -1, -1), corner(-1, -1, 1), corner(-1, 1, 1)],  # left
    [corner(1, -1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(1, -1, 1)],      # right
]
box = [bm.faces.new(f) for f in faces]
for f in box:
    f.material_index = 0
# The top turned inside out: its normal points into the box.
bmesh.ops.reverse_faces(bm, faces=[box[1]])

# The fin: an L standing on the top, in the plane y = 0, seen from -y counter-clockwise. Its first
# corner is the top of the L's foot: the game's fan from there covers ground outside the L.
fin = [(0, 0, 10), (-6, 0, 10), (-6, 0, 20), (-12, 0, 20), (-12, 0, 5), (0, 0, 5)]
face = bm.faces.new([bm.verts.new(p) for p in fin])
face.material_index = 1

bm.to_mesh(mesh)
bm.free()
obj = bpy.data.objects.new("Faulty", mesh)
bpy.context.scene.collection.objects.link(obj)
os.makedirs(folder, exist_ok=True)
bpy.ops.wm.obj_export(filepath=os.path.join(folder, "faulty.obj"))
bpy.ops.export_scene.gltf(filepath=os.path.join(folder, "faulty.glb"))
print("problems-blender: wrote", os.path.join(folder, "faulty.obj"), "and faulty.glb")
