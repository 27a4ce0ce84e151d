# Runs inside Blender: what the scene holds, as plain data, in the axes of an OBJ file written
# with the exporter's defaults (forward -Z, up Y: Blender (x, y, z) is OBJ (x, z, -y)).
import bpy


def scene_report():
    meshes = []
    for obj in bpy.context.scene.objects:
        if obj.type != "MESH":
            continue
        mesh = obj.data
        world = [obj.matrix_world @ v.co for v in mesh.vertices]
        slots = [s.material.name if s.material else "" for s in obj.material_slots]
        polygons = []
        for p in mesh.polygons:
            polygons.append({
                "Material": slots[p.material_index] if p.material_index < len(slots) else "",
                "Corners": [[world[i].x, world[i].z, -world[i].y] for i in p.vertices],
            })
        meshes.append({"Name": obj.name, "NumVertices": len(mesh.vertices), "Polygons": polygons})
    images = []
    for image in bpy.data.images:
        if image.source != "FILE":
            continue
        images.append({"Name": image.name, "Size": list(image.size), "Pixels": len(image.pixels)})
    return {"Meshes": meshes, "Images": images}
