/*
 * Builds the text of Diagnostics reports. Warnings of one kind gather in one entry found or made
 * by WarningOf, and each Add counts a case while keeping only the first few lines and names;
 * FormatWarning later turns the entry into one sentence, adding ", ..." when more cases were
 * counted than kept. An entry with its own Text, as Remark makes, is told by that Text. Fail keeps
 * the first error; Clause and Sentence set the case of messages nested in others.
 */
#include "common/Diagnostics.h"

#include <cctype>

namespace moldrake {

namespace {

std::string LinesText(const Warning& w) {
    if (w.Lines.empty()) return "";
    std::string out = w.Lines.size() == 1 && w.Count == 1 ? " (line " : " (lines ";
    for (size_t i = 0; i < w.Lines.size(); ++i) out += (i ? ", " : "") + std::to_string(w.Lines[i]);
    if (w.Count > w.Lines.size()) out += ", ...";
    return out + ")";
}

std::string NamesText(const Warning& w) {
    std::string out;
    for (size_t i = 0; i < w.Names.size(); ++i) out += (i ? ", " : "") + w.Names[i];
    if (w.Count > w.Names.size()) out += ", ...";
    return out;
}

}  // namespace

std::string Plural(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Count grows on every call; a line of 0 or less and an empty name are not kept, nor any beyond
// the first 5 lines or 8 names. Duplicates are kept as given.
void Warning::Add(int line, const std::string& name) {
    ++Count;
    if (line > 0 && Lines.size() < kMaxLines) Lines.push_back(line);
    if (!name.empty() && Names.size() < kMaxNames) Names.push_back(name);
}

bool Diagnostics::Fail(const std::string& reason) {
    // An empty reason still sets an error ("failed"), so Ok() turns false whatever was passed.
    if (Error.empty()) Error = reason.empty() ? "failed" : reason;
    return false;
}

Warning& Diagnostics::Of(WarningKind kind) { return WarningOf(List, kind); }

// Always appends a new entry, even when one of the same kind exists; a non-empty Text keeps
// WarningOf from choosing it for later counts.
void Diagnostics::Remark(WarningKind kind, const std::string& text, size_t count) {
    List.emplace_back();
    List.back().Kind = kind;
    List.back().Count = count;
    List.back().Text = text;
}

// Another report's warnings are appended as they are, so one kind can then hold two entries.
void Diagnostics::Merge(const Diagnostics& other) {
    if (Error.empty()) Error = other.Error;
    List.insert(List.end(), other.List.begin(), other.List.end());
}

std::string Clause(const std::string& sentence) {
    std::string out = sentence;
    if (!out.empty() && out.back() == '.') out.pop_back();
    // A plain word: a capital, then small letters up to a space ("It", "The"; not "HardWar.RES").
    size_t end = 1;
    while (end < out.size() && std::islower(static_cast<unsigned char>(out[end]))) ++end;
    const bool plainWord = !out.empty() && std::isupper(static_cast<unsigned char>(out[0])) &&
                           (end == out.size() || out[end] == ' ');
    if (plainWord) out[0] = char(std::tolower(static_cast<unsigned char>(out[0])));
    return out;
}

std::string Sentence(const std::string& text) {
    std::string out = text;
    if (out.empty()) return out;
    out[0] = char(std::toupper(static_cast<unsigned char>(out[0])));
    const char last = out.back();
    // Text already ending in '.', '!' or '?' gets no full stop: "cannot open" becomes "Cannot
    // open.".
    if (last != '.' && last != '!' && last != '?') out += '.';
    return out;
}

Warning& WarningOf(Warnings& warnings, WarningKind kind) {
    // Entries with their own Text are passed over, so counted cases never mix with a Remark.
    for (Warning& w : warnings)
        if (w.Kind == kind && w.Text.empty()) return w;
    warnings.emplace_back();
    warnings.back().Kind = kind;
    return warnings.back();
}

const char* WarningKindName(WarningKind kind) {
    switch (kind) {
    case WarningKind::FacesSplit: return "FacesSplit";
    case WarningKind::FacesSkipped: return "FacesSkipped";
    case WarningKind::NamesCut: return "NamesCut";
    case WarningKind::NamesClashed: return "NamesClashed";
    case WarningKind::DegenerateFaces: return "DegenerateFaces";
    case WarningKind::FacesWithoutMaterial: return "FacesWithoutMaterial";
    case WarningKind::UnknownMaterials: return "UnknownMaterials";
    case WarningKind::LeftOut: return "LeftOut";
    case WarningKind::MaterialCreated: return "MaterialCreated";
    case WarningKind::TextureSize: return "TextureSize";
    case WarningKind::PaletteRemapped: return "PaletteRemapped";
    case WarningKind::NotWritten: return "NotWritten";
    case WarningKind::Other: return "Other";
    }
    // Reached only for a value outside the enumeration.
    return "";
}

std::string FormatWarning(const Warning& w) {
    if (!w.Text.empty()) return w.Text;
    const bool one = w.Count == 1;
    switch (w.Kind) {
    case WarningKind::FacesSplit:
        return Plural(w.Count, "face", "faces") + " with more than 8 corners " + (one ? "was" : "were") +
               " split into " + Plural(w.Surfaces, "surface", "surfaces") + LinesText(w) + ".";
    case WarningKind::FacesSkipped:
        return Plural(w.Count, "face", "faces") + " with fewer than 3 corners " + (one ? "was" : "were") +
               " skipped" + LinesText(w) + ".";
    case WarningKind::NamesCut:
        return Plural(w.Count, "material name", "material names") + " longer than 15 characters " +
               (one ? "was" : "were") + " cut: " + NamesText(w) + ".";
    case WarningKind::NamesClashed:
        return Plural(w.Count, "cut material name", "cut material names") +
               (one ? " met another name and was" : " met other names and were") + " made unique: " + NamesText(w) +
               ".";
    case WarningKind::DegenerateFaces:
        return Plural(w.Count, "face has", "faces have") +
               " fewer than 3 distinct corners and " + (one ? "was" : "were") + " converted as " +
               (one ? "it stands" : "they stand") + LinesText(w) + ".";
    case WarningKind::FacesWithoutMaterial:
        return Plural(w.Count, "face has", "faces have") + " no material" + LinesText(w) +
               "; " + (one ? "its surface uses" : "their surfaces use") + " the material entry without a name.";
    case WarningKind::UnknownMaterials:
        return Plural(w.Count, "material is", "materials are") + " in no loaded library and will show in the "
               "default blue: " + NamesText(w) + LinesText(w) + ".";
    case WarningKind::MaterialCreated:
        return Plural(w.Count, "material was", "materials were") + " added to a library: " + NamesText(w) + ".";
    default:
        return Plural(w.Count, "case", "cases") + (w.Names.empty() ? "" : ": " + NamesText(w)) + LinesText(w) + ".";
    }
}

}  // namespace moldrake
