/*
 * Gathers the warnings of a conversion by kind and turns each into one English sentence. WarningOf
 * finds or appends the entry for a kind, and Add counts every occurrence but keeps only the first
 * few line numbers and names, up to kMaxLines and kMaxNames. The formatting helpers list what was
 * kept and add ", ..." when Count exceeds it, while FormatImportWarning picks singular or plural
 * wording from Count alone.
 */
#include "obj/ImportWarnings.h"

namespace moldrake {

namespace {

// Only n == 1 takes the singular, so Plural(0, "face", "faces") reads "0 faces".
std::string Plural(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string LinesText(const ImportWarning& w) {
    if (w.Lines.empty()) return "";
    std::string out = w.Lines.size() == 1 && w.Count == 1 ? " (line " : " (lines ";
    for (size_t i = 0; i < w.Lines.size(); ++i) out += (i ? ", " : "") + std::to_string(w.Lines[i]);
    // Occurrences added without a line number or past kMaxLines show only as the ellipsis.
    if (w.Count > w.Lines.size()) out += ", ...";
    return out + ")";
}

std::string NamesText(const ImportWarning& w) {
    std::string out;
    for (size_t i = 0; i < w.Names.size(); ++i) out += (i ? ", " : "") + w.Names[i];
    if (w.Count > w.Names.size()) out += ", ...";
    return out;
}

}  // namespace

void ImportWarning::Add(int line, const std::string& name) {
    ++Count;
    // A line of 0 or less counts the occurrence but is not listed; an empty name is likewise not
    // kept.
    if (line > 0 && Lines.size() < kMaxLines) Lines.push_back(line);
    if (!name.empty() && Names.size() < kMaxNames) Names.push_back(name);
}

// The appended entry goes at the end, so kinds keep the order of their first occurrence; a
// returned reference is invalidated by a later append.
ImportWarning& WarningOf(ImportWarnings& warnings, ImportWarningKind kind) {
    for (ImportWarning& w : warnings)
        if (w.Kind == kind) return w;
    warnings.emplace_back();
    warnings.back().Kind = kind;
    return warnings.back();
}

const char* ImportWarningKindName(ImportWarningKind kind) {
    switch (kind) {
    case ImportWarningKind::FacesSplit: return "FacesSplit";
    case ImportWarningKind::FacesSkipped: return "FacesSkipped";
    case ImportWarningKind::NamesCut: return "NamesCut";
    case ImportWarningKind::NamesClashed: return "NamesClashed";
    case ImportWarningKind::DegenerateFaces: return "DegenerateFaces";
    case ImportWarningKind::FacesWithoutMaterial: return "FacesWithoutMaterial";
    case ImportWarningKind::UnknownMaterials: return "UnknownMaterials";
    }
    // Reached only for a value outside the listed kinds.
    return "";
}

std::string FormatImportWarning(const ImportWarning& w) {
    const bool one = w.Count == 1;
    switch (w.Kind) {
    case ImportWarningKind::FacesSplit:
        return Plural(w.Count, "face", "faces") + " with more than 8 corners " + (one ? "was" : "were") +
               " split into " + Plural(w.Surfaces, "surface", "surfaces") + LinesText(w) + ".";
    case ImportWarningKind::FacesSkipped:
        return Plural(w.Count, "face", "faces") + " with fewer than 3 corners " + (one ? "was" : "were") +
               " skipped" + LinesText(w) + ".";
    case ImportWarningKind::NamesCut:
        return Plural(w.Count, "material name", "material names") + " longer than 15 characters " +
               (one ? "was" : "were") + " cut: " + NamesText(w) + ".";
    case ImportWarningKind::NamesClashed:
        return Plural(w.Count, "cut material name", "cut material names") +
               (one ? " met another name and was" : " met other names and were") + " made unique: " + NamesText(w) +
               ".";
    case ImportWarningKind::DegenerateFaces:
        // The verb travels with the noun, so Count 1 reads "1 face has".
        return Plural(w.Count, "face has", "faces have") +
               " fewer than 3 distinct corners and " + (one ? "was" : "were") + " converted as " +
               (one ? "it stands" : "they stand") + LinesText(w) + ".";
    case ImportWarningKind::FacesWithoutMaterial:
        return Plural(w.Count, "face has", "faces have") + " no material" + LinesText(w) +
               "; " + (one ? "its surface uses" : "their surfaces use") + " the material entry without a name.";
    case ImportWarningKind::UnknownMaterials:
        // The names come first, then the lines they were met on.
        return Plural(w.Count, "material is", "materials are") + " in no loaded library and will show in the "
               "default blue: " + NamesText(w) + LinesText(w) + ".";
    }
    return "";
}

}  // namespace moldrake
