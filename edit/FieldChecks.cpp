/*
 * Checks the text typed into the model panels' fields and turns it into values for edits. Each
 * public check runs a static helper that fills a reason string. When the helper fails, the check
 * passes that reason through Sentence to diag.Fail and returns whatever Fail returns. All numbers
 * are read by ReadNumber. The table loops stop at TableSize, so they only index entries that
 * exist. The file also builds the material drop-down texts and the warning for an inverted box.
 */
#include "edit/FieldChecks.h"

#include <algorithm>
#include <set>

#include "common/TextNumber.h"

namespace moldrake {

namespace {

// The number in the text; false, with the reason, when it holds none.
bool ReadNumber(const std::string& text, long long& value, std::string& why) {
    bool ok = false;
    value = TextToInteger(text, &ok);
    // Empty or all-blank text gets "the field holds no number", because find_first_not_of returns
    // npos for it. Other text is quoted back: "abc" gives "\"abc\" is not a number".
    if (!ok) why = text.find_first_not_of(" \t") == std::string::npos ? "the field holds no number"
                                                                         : "\"" + text + "\" is not a number";
    return ok;
}

bool ReadId(const std::string& text, uint8_t& id, std::string& why) {
    long long value = 0;
    if (!ReadNumber(text, value, why)) return false;
    // The range is checked on the long long before narrowing. Without it, 256 would wrap to ID 0
    // and -1 to 255.
    if (value < 0 || value > 255) {
        why = std::to_string(value) + " is not an ID (IDs go from 0 to 255)";
        return false;
    }
    id = uint8_t(value);
    return true;
}

// Counts only entries that NumMaterials declares and Materials actually holds. With NumMaterials 5
// and three stored entries it gives 3, so the loops below never index past the vector.
int TableSize(const ShpModel& model) { return int(std::min<size_t>(model.NumMaterials, model.Materials.size())); }

// "1, 2, 3 and 4"; a long list ends in "...".
std::string IdList(const std::set<int>& ids) {
    std::string list;
    size_t shown = 0;
    for (auto it = ids.begin(); it != ids.end(); ++it, ++shown) {
        // Stops after 16 numbers and appends ", ...". Before that, the last number is joined with
        // " and ": {1, 2, 3} gives "1, 2 and 3".
        if (shown == 16) return list + ", ...";
        if (shown > 0) list += std::next(it) == ids.end() ? " and " : ", ";
        list += std::to_string(*it);
    }
    return list;
}

}  // namespace

static bool CheckRecordNumberWhy(const std::string& text, long long min, long long max, long long& value,
                                 std::string& why) {
    if (!ReadNumber(text, value, why)) return false;
    if (value >= min && value <= max) return true;
    why = std::to_string(value) + " is not a number from " + std::to_string(min) + " to " + std::to_string(max);
    return false;
}

std::string InvertedBoxWarning(const int32_t boxMin[3], const int32_t boxMax[3], int axis) {
    // Equal minimum and maximum count as the right way round. An axis outside 0..2 also gives the
    // empty string. 'x' + axis names the axis x, y or z.
    if (axis < 0 || axis > 2 || boxMin[axis] <= boxMax[axis]) return "";
    const std::string name(1, char('x' + axis));
    return "Min " + name + " (" + std::to_string(boxMin[axis]) + ") is larger than Max " + name + " (" +
           std::to_string(boxMax[axis]) + "): the box is inside out on that axis. The value is kept as typed.";
}

std::string EntryName(const ShpMaterialRef& entry) {
    std::string name = entry.NameText();
    // Drops the trailing padding. An all-space name makes find_last_not_of return npos, npos + 1
    // wraps to 0, and the result is empty.
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

static bool CheckSurfaceMaterialWhy(const ShpModel& model, const std::string& text, uint8_t& material,
                                    std::string& why) {
    uint8_t id = 0;
    if (!ReadId(text, id, why)) return false;
    std::set<int> ids;
    for (int i = 0; i < TableSize(model); ++i) ids.insert(model.Materials[size_t(i)].ID);
    // An empty table gets its own reason, so the message says to add an entry rather than listing
    // no IDs.
    if (ids.empty()) {
        why = "the material table has no entries (add one first)";
        return false;
    }
    if (!ids.count(id)) {
        why = "no entry of the material table has the ID " + std::to_string(id) + " (its IDs are " + IdList(ids) + ")";
        return false;
    }
    material = id;
    return true;
}

static bool CheckMaterialIdWhy(const ShpModel& model, int entry, const std::string& text, uint8_t& id,
                               std::string& why) {
    uint8_t value = 0;
    if (!ReadId(text, value, why)) return false;
    for (int i = 0; i < TableSize(model); ++i) {
        // The entry being edited is skipped, so retyping its own ID is accepted. Any other entry
        // holding the value refuses it.
        if (i == entry || model.Materials[size_t(i)].ID != value) continue;
        why = "the ID " + std::to_string(value) + " is already used by " + EntryName(model.Materials[size_t(i)]) +
              " (each entry needs an ID of its own: surfaces find their material by it)";
        return false;
    }
    id = value;
    return true;
}

std::string MaterialChoiceText(const ShpModel& model, uint8_t id) {
    const int entry = model.FindMaterialById(id);
    return std::to_string(id) + ": " + (entry < 0 ? "(not in the table)" : EntryName(model.Materials[size_t(entry)]));
}

std::vector<std::string> MaterialChoices(const ShpModel& model) {
    std::vector<std::string> choices;
    for (int i = 0; i < TableSize(model); ++i) {
        const uint8_t id = model.Materials[size_t(i)].ID;
        // An entry is listed only when the lookup by its ID lands on that same entry. A later
        // entry whose ID resolves to another one is left out.
        if (model.FindMaterialById(id) == i) choices.push_back(MaterialChoiceText(model, id));
    }
    return choices;
}

static bool CheckBoxCoordinateWhy(const std::string& text, int32_t& value, std::string& why) {
    long long number = 0;
    if (!ReadNumber(text, number, why)) return false;
    // Compared as long long before narrowing, so 2147483648 is refused rather than wrapped to a
    // negative value.
    if (number < INT32_MIN || number > INT32_MAX) {
        why = std::to_string(number) + " is beyond what the header holds (-2147483648 to 2147483647)";
        return false;
    }
    value = int32_t(number);
    return true;
}

// The checks tell their reason as a sentence: the clause each check makes, as Diagnostics carries it.
bool CheckRecordNumber(const std::string& text, long long min, long long max, long long& value, Diagnostics& diag) {
    std::string why;
    // The || runs diag.Fail only when the helper returned false, and value is set only on success.
    return CheckRecordNumberWhy(text, min, max, value, why) || diag.Fail(Sentence(why));
}

bool CheckSurfaceMaterial(const ShpModel& model, const std::string& text, uint8_t& material, Diagnostics& diag) {
    std::string why;
    return CheckSurfaceMaterialWhy(model, text, material, why) || diag.Fail(Sentence(why));
}

bool CheckMaterialId(const ShpModel& model, int entry, const std::string& text, uint8_t& id, Diagnostics& diag) {
    std::string why;
    return CheckMaterialIdWhy(model, entry, text, id, why) || diag.Fail(Sentence(why));
}

bool CheckBoxCoordinate(const std::string& text, int32_t& value, Diagnostics& diag) {
    std::string why;
    return CheckBoxCoordinateWhy(text, value, why) || diag.Fail(Sentence(why));
}

}  // namespace moldrake
