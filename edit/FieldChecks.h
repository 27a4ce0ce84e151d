// The numbers a person types into the fields of the model's panels, checked before they become
// edits. A field is read as every panel reads its fields (the longest leading integer: "12abc" is
// 12); text without a number, and numbers the model cannot hold, are refused, and `diag` says why
// ("No entry of the material table has the ID 9 (...)."; Clause of it goes inside a message).
// Nothing here changes the model.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Diagnostics.h"
#include "shp/ShpModel.h"

namespace moldrake {

// A surface's material: the ID of an entry of the model's material table (0 to 255).
bool CheckSurfaceMaterial(const ShpModel& model, const std::string& text, uint8_t& material, Diagnostics& diag);

// A new ID for entry `entry` (from 0) of the material table: 0 to 255, and used by no other entry.
// Surfaces find their material by its ID, and the first entry with an ID hides any later one.
bool CheckMaterialId(const ShpModel& model, int entry, const std::string& text, uint8_t& id, Diagnostics& diag);

// An entry's name as a message gives it: without the padding of its 15 characters.
std::string EntryName(const ShpMaterialRef& entry);

// A material ID as the surface material drop-down shows it: "2: SHARED" for the entry surfaces
// with that ID find, "9: (not in the table)" when none has it. The field reads back as its ID.
std::string MaterialChoiceText(const ShpModel& model, uint8_t id);
// The drop-down's items: one per entry of the table that surfaces can find (the first of each ID),
// in table order.
std::vector<std::string> MaterialChoices(const ShpModel& model);

// A number of a library record's field: `min` to `max` (0 to 255 for its bytes, 0 to 65535 for its
// two sixteen-bit fields); `diag` says "999 is not a number from 0 to 255." when it is not one.
bool CheckRecordNumber(const std::string& text, long long min, long long max, long long& value, Diagnostics& diag);

// The box's minimum above its maximum on an axis (0 x, 1 y, 2 z): the warning that says so ("Min x
// (50) is larger than Max x (10): ..."); empty when the box is the right way round on that axis.
std::string InvertedBoxWarning(const int32_t boxMin[3], const int32_t boxMax[3], int axis);

// A coordinate of the header's bounding box: a signed 32-bit number.
bool CheckBoxCoordinate(const std::string& text, int32_t& value, Diagnostics& diag);

}  // namespace moldrake
