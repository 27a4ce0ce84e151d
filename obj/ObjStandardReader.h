// The reader of OBJ as common exporters write it (Blender, assimp, ...), filling the same
// ObjModel as the narrow reader of ObjFile.
//
// - every face form (v, v/vt, v//vn, v/vt/vn), decided per corner, any number of corners;
// - each run of faces under one material becomes its own ObjGroup, named after the last "g"
//   (or "o") line; the material carries over "g" and "o" lines; groups without faces are not made;
// - relative (negative) indices are resolved against the entries read so far;
// - CR LF line ends, tabs, a UTF-8 byte order mark and "\" line continuation are accepted;
//   keywords it does not use ("s", "l", "p", "vp", "mg", ...) are ignored.
#pragma once

#include <string>

#include "common/Diagnostics.h"
#include "obj/ObjModel.h"

namespace moldrake {

// Reads OBJ text into `model` (adding to it). False with `diag` naming the line and the reason
// when a line holds numbers that do not read or a relative index that names no entry.
bool ReadStandardObj(ObjModel& model, const char* text, size_t size, Diagnostics& diag);

// Reads a whole file. False with `diag` saying why when it cannot be read or its text is refused.
bool ReadStandardObjFile(ObjModel& model, const std::string& path, Diagnostics& diag);

}  // namespace moldrake
