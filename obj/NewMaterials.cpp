/*
 * Makes MAT records and SPR textures for the materials a model uses that no loaded library holds.
 * PlanNewMaterials finds those names, picks each record's palette colour, transparency and texture
 * from the matching SourceMaterial, and adds the records to a copy of the target library, so that
 * the plan holds them without anything being written. WriteNewTextures then writes the planned
 * textures, and ForgetUnknownMaterials drops the made names from the UnknownMaterials warning.
 * ShadowedLibraryWarning explains when a newly made library in the working folder hides an
 * archive's library of the same name.
 */
#include "obj/NewMaterials.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "common/FileUtil.h"
#include "common/Names.h"
#include "common/Platform.h"
#include "pictures/ColourSpace.h"
#include "resources/ResArchive.h"

namespace moldrake {

namespace {

std::string Upper(std::string text) {
    for (char& c : text) c = char(std::toupper((unsigned char)c));
    return text;
}

// Compared after trimming and in upper case, so "dummy " is hidden too; hidden names never get
// records.
bool HiddenName(const std::string& name) {
    const std::string upper = Upper(TrimName(name));
    return upper == "DUMMY" || upper == "AIRLOCKDOOR";
}

// The table entries that some surface uses, each once, in the table's order.
std::vector<size_t> UsedEntries(const ShpModel& model) {
    std::vector<bool> used(model.Materials.size(), false);
    for (const ShpSurface& s : model.Surfaces) {
        // A surface whose material id matches no table entry marks nothing.
        const int entry = model.FindMaterialById(s.Material);
        if (entry >= 0 && size_t(entry) < used.size()) used[size_t(entry)] = true;
    }
    std::vector<size_t> out;
    for (size_t i = 0; i < used.size(); ++i)
        if (used[i]) out.push_back(i);
    return out;
}

std::string JoinFolder(const std::string& folder, const std::string& name) {
    // An empty folder or "." means the working folder, so the bare name is used.
    if (folder.empty() || folder == ".") return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The record's Transparency for an opacity below 1: the part let through, in 64ths, at least 1.
uint8_t TransparencyOf(float opacity) {
    const float through = std::min(1.0f, std::max(0.0f, 1.0f - opacity));
    // Opacity 0.5 lets through 0.5, giving 32; opacity 0.999 rounds to 0 and is raised to 1, so a
    // record made for an opacity below 1 is never fully opaque; opacity 0 gives 64.
    return uint8_t(std::max(1L, std::lround(through * 64.0f)));
}

}  // namespace

std::vector<std::string> MaterialsInNoLibrary(const ShpModel& model, const GameResources& res,
                                              const MatLibrary& target) {
    std::vector<std::string> out;
    for (size_t entry : UsedEntries(model)) {
        const std::string name = TrimName(model.Materials[entry].NameText());
        // Skipped are empty and hidden names, names the game resources already know, and names the
        // target library already has.
        if (name.empty() || HiddenName(name) || res.FindMaterial(name) || target.FindByName(name) >= 0) continue;
        out.push_back(name);
    }
    return out;
}

std::string FreeTextureName(const std::string& material, const std::string& folder, const GameResources& res,
                            const std::set<std::string>& taken) {
    std::string stem = Upper(TrimName(material));
    // Each character that would spoil an 8.3 name, tested as a one-letter .SPR name, becomes '_'.
    for (char& c : stem)
        if (!EightThreeNameProblem(std::string(1, c) + ".SPR").empty()) c = '_';
    stem = stem.substr(0, 8);
    if (stem.empty()) stem = "TEXTURE";
    auto used = [&](const std::string& name) {
        std::error_code error;
        const std::string padded = PadResourceName(name);
        // A name is taken if this plan already chose it, if the folder holds it bare or padded, or
        // if either archive holds the padded name.
        return taken.count(name) > 0 || std::filesystem::exists(FsPath(JoinFolder(folder, name)), error) ||
               std::filesystem::exists(FsPath(JoinFolder(folder, padded)), error) || res.HardWarRes.Find(padded) > 0 ||
               res.HardUpRes.Find(padded) > 0;
    };
    std::string name = stem + ".SPR";
    // The number replaces the stem's end so the name stays within 8 characters: a taken
    // "GLASSWIN.SPR" becomes "GLASSWI1.SPR", and later "GLASSW10.SPR".
    for (int n = 1; used(name); ++n) {
        const std::string number = std::to_string(n);
        name = stem.substr(0, 8 - number.size()) + number + ".SPR";
    }
    return name;
}

bool PlanNewMaterials(const ShpModel& model, const std::vector<SourceMaterial>& described, const GameResources& res,
                      const MatLibrary& target, const std::string& libraryName, const std::string& folder,
                      const TextureOptions& options, NewMaterialsPlan& plan, Diagnostics& diag) {
    // Reset first, so an early return leaves no entries from an earlier plan.
    plan = NewMaterialsPlan();
    const std::vector<std::string> missing = MaterialsInNoLibrary(model, res, target);
    if (missing.empty()) return true;
    const Palette& palette = res.GamePalette;
    // The palette is needed only when some material is missing.
    if (palette.NumColours == 0)
        return diag.Fail("No material can be made without the game palette: HARDWAR.PAL is not in the working "
                         "folder or the archives.");

    // The records are added one after another to a copy, so that names are checked as the
    // library will check them.
    MatLibrary growing = target;
    std::set<std::string> textureNames;
    // A picture that several materials share becomes one texture.
    std::vector<std::pair<const SourceMaterial*, std::string>> converted;
    for (const std::string& name : missing) {
        const std::string recordName = Upper(name);
        // Checked against the growing copy, so a name added earlier in this loop also counts.
        const std::string problem = growing.RecordNameProblem(recordName);
        if (!problem.empty()) {
            diag.Remark(WarningKind::Other, "No record was made for the material " + name + ": " + problem + ".");
            continue;
        }
        SourceMaterial none;
        const SourceMaterial* source = &none;
        // described runs parallel to the model's table; when several entries share the name, the
        // last one's description is used.
        for (size_t i = 0; i < model.Materials.size() && i < described.size(); ++i)
            if (TrimName(model.Materials[i].NameText()) == name) source = &described[i];

        const int colour = NearestPaletteColour(palette, source->Rgb[0], source->Rgb[1], source->Rgb[2]);
        // A negative result from NearestPaletteColour becomes colour 0.
        MatMaterial record = NewMatMaterial(uint8_t(std::max(colour, 0)));
        std::string details = "palette colour " + std::to_string(record.Colour);
        // Blend alone marks the record transparent but keeps the Transparency NewMatMaterial gave
        // it.
        if (source->Opacity < 1.0f) {
            record.Transparency = TransparencyOf(source->Opacity);
            record.HasTransparency = 1;
            details += ", transparency " + std::to_string(record.Transparency);
        } else if (source->Blend) {
            record.HasTransparency = 1;
        }

        if (source->HasTexture()) {
            std::string sprName;
            // A texture made earlier is reused only when both the path and the embedded bytes
            // match.
            for (const auto& [other, otherName] : converted)
                if (other->TexturePath == source->TexturePath && other->TextureData == source->TextureData)
                    sprName = otherName;
            if (sprName.empty()) {
                Diagnostics conversion;
                Bytes spr;
                bool made = false;
                // A file path is preferred; without one the embedded bytes are decoded.
                if (!source->TexturePath.empty()) {
                    made = ImageFileToSpr(source->TexturePath, palette, options, spr, conversion);
                } else {
                    RgbaImage picture;
                    made = DecodeImage(source->TextureData, picture, conversion) &&
                           PictureToSpr(picture, palette, options, spr, conversion);
                }
                const std::string what = source->TextureName.empty() ? "its picture" : source->TextureName;
                if (!made) {
                    diag.Remark(WarningKind::NotWritten, "The material " + name + " gets no texture, since " +
                                                             what + " could not be made one: " + conversion.Error);
                } else {
                    // A name is reserved only after conversion succeeds, so a failed picture takes
                    // no name.
                    sprName = FreeTextureName(name, folder, res, textureNames);
                    textureNames.insert(sprName);
                    plan.Textures.push_back({sprName, std::move(spr)});
                    converted.emplace_back(source, sprName);
                    // Each conversion warning is forwarded, prefixed with the picture it came
                    // from.
                    for (const Warning& w : conversion.List) {
                        Warning told = w;
                        told.Text = what + ": " + FormatWarning(w);
                        diag.List.push_back(told);
                    }
                }
            }
            if (!sprName.empty()) {
                SetSprFile(record, sprName);
                details += ", texture " + sprName;
            }
        }

        Diagnostics added;
        // The record can still fail here, after its texture was planned; the cleanup below then
        // drops that texture unless another record uses it.
        const int position = growing.AddRecord(recordName, record, added);
        if (position < 0) {
            diag.Remark(WarningKind::Other, "No record was made for the material " + name + ": " + added.Error + ".");
            continue;
        }
        // The copy is taken from the library, so whatever AddRecord settled on is kept.
        plan.Records.push_back(growing.Records[size_t(position)]);
        diag.Remark(WarningKind::MaterialCreated,
                    "The material " + recordName + " was added to " + libraryName + " (" + details + ").");
    }
    // Textures of records that were not made are not written.
    plan.Textures.erase(std::remove_if(plan.Textures.begin(), plan.Textures.end(),
                                       [&](const NewTexture& t) {
                                           // A texture survives when any made record names it,
                                           // compared without case.
                                           for (const MatMaterial& r : plan.Records)
                                               if (NamesEqualNoCase(r.SprText(), t.Name)) return false;
                                           return true;
                                       }),
                        plan.Textures.end());
    return true;
}

bool WriteNewTextures(const NewMaterialsPlan& plan, const std::string& folder, Diagnostics& diag) {
    for (const NewTexture& texture : plan.Textures) {
        // Writing stops at the first failure; textures already written stay on disk.
        if (!WriteFileAtomic(JoinFolder(folder, texture.Name), texture.Spr, diag)) return false;
    }
    return true;
}

void ForgetUnknownMaterials(Warnings& warnings, const std::vector<MatMaterial>& made) {
    for (size_t i = 0; i < warnings.size(); ++i) {
        Warning& w = warnings[i];
        // Only the first UnknownMaterials warning without its own Text is changed, and the
        // function returns after it.
        if (w.Kind != WarningKind::UnknownMaterials || !w.Text.empty()) continue;
        // Lines and names are taken as parallel only when their sizes match; then the line of a
        // removed name goes with it.
        const bool aligned = w.Lines.size() == w.Names.size();
        for (const MatMaterial& record : made) {
            for (size_t n = 0; n < w.Names.size(); ++n) {
                if (!SameMaterialName(w.Names[n], record.NameText())) continue;
                w.Names.erase(w.Names.begin() + long(n));
                if (aligned) w.Lines.erase(w.Lines.begin() + long(n));
                break;
            }
            // Count falls for each made record even when its name was not among the kept names,
            // since those were capped.
            if (w.Count > 0) --w.Count;
        }
        // Lines that can no longer be matched to names are dropped.
        if (!aligned) w.Lines.clear();
        // The warning disappears once every counted material has been made.
        if (w.Count == 0) warnings.erase(warnings.begin() + long(i));
        return;
    }
}

std::string ShadowedLibraryWarning(const std::string& path, const GameResources& res) {
    const std::string name = Upper(BaseName(path));
    if (name != "DOWNTOWN.MAT" && name != "MOTHS.MAT" && name != "MOTHS2.MAT") return "";
    std::error_code error;
    // An existing file means no new library was made, so there is nothing to warn about.
    if (std::filesystem::exists(FsPath(path), error)) return "";
    std::string folder = DirName(path);
    if (folder.empty()) folder = ".";
    // Only a library in the working folder hides an archive's; an error in the comparison also
    // yields no warning.
    if (!std::filesystem::equivalent(FsPath(folder), FsPath("."), error)) return "";
    for (const ResArchive* archive : {&res.HardWarRes, &res.HardUpRes}) {
        // The first archive holding the padded name is the one named in the warning.
        if (archive->Find(PadResourceName(name)) <= 0) continue;
        const std::string archiveName = archive->Path.empty() ? "an archive" : archive->Path;
        return "The working folder had no " + name + ", so a new library of that name was made; it hides the " +
               name + " of " + archiveName + " from the window and the loader, which look in the working folder "
               "first. To extend the archive's library instead, take it out first (moldrake-cli res extract " +
               archiveName + " " + name + " -o .) and add to that copy";
    }
    return "";
}

}  // namespace moldrake
