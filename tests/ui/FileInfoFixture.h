// Shared by the "&File Information" tests: a small model and three small libraries built in code,
// and helpers to read what the tab shows.
#pragma once

#include <string>
#include <vector>

#include "demo/GameFileBytes.h"
#include "ui/GuiHarness.h"
#include "ui/MaterialSelectorDialog.h"

namespace moldrake::testing {

inline std::string Text(const FXLabel* label) { return label->getText().text(); }
inline std::string Text(const FXTextField* field) { return field->getText().text(); }
inline std::string Text(const FXComboBox* box) { return box->getText().text(); }

// A message as one line (the window breaks long messages into lines).
inline std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

inline std::vector<std::string> Items(const FXList* list) {
    std::vector<std::string> items;
    for (int i = 0; i < list->getNumItems(); ++i) items.push_back(list->getItemText(i).text());
    return items;
}

inline ShpMaterialRef Entry(const std::string& name, uint8_t id, uint8_t unknown = 0) {
    ShpMaterialRef entry;
    const std::string padded = PadMaterialName(name);
    for (size_t i = 0; i < 15 && i < padded.size(); ++i) entry.Name[i] = padded[i];
    entry.ID = id;
    entry.Unknown = unknown;
    return entry;
}

inline ShpSurface Surface(uint8_t flags, std::vector<uint16_t> indices, uint8_t material = 0) {
    ShpSurface s;
    s.Flags = flags;
    s.Material = material;
    s.NumPoints = uint8_t(indices.size());
    for (size_t k = 0; k < indices.size(); ++k) {
        s.PointNormals.insert(s.PointNormals.end(), {int16_t(k), int16_t(-int(k)), 16384});
        if (flags == kFlagsTextured) s.TextureCoords.insert(s.TextureCoords.end(), {int16_t(100 * k), int16_t(-50)});
    }
    s.Indices = std::move(indices);
    return s;
}

// Vertices given as whole words (NumVertices = words / stride).
inline void SetVertices(ShpModel& model, uint16_t stride, std::vector<int16_t> words) {
    model.VertexStride = stride;
    model.Vertices = std::move(words);
    model.NumVertices = uint16_t(model.Vertices.size() / stride);
}

inline void SetMaterials(ShpModel& model, std::vector<ShpMaterialRef> entries) {
    model.Materials = std::move(entries);
    model.NumMaterials = uint16_t(model.Materials.size());
}

inline void SetSurfaces(ShpModel& model, std::vector<ShpSurface> surfaces) {
    model.Surfaces = std::move(surfaces);
    model.NumSurfaces = uint16_t(model.Surfaces.size());
}

// Ten vertices k = (10k+1, -(10k+2), 10k+3); three surfaces; four table entries.
inline ShpModel SampleModel() {
    ShpModel model;
    model.Header.Version = 12;  // three words per vertex
    model.Header.Unknown1 = 65535;
    model.Header.FileSize = -7;
    model.Header.Unknown5 = 123456;
    std::vector<int16_t> words;
    for (int k = 0; k < 10; ++k) words.insert(words.end(), {int16_t(10 * k + 1), int16_t(-(10 * k + 2)), int16_t(10 * k + 3)});
    SetVertices(model, 3, words);

    ShpSurface textured = Surface(0xC0, {0, 1, 2}, 1);
    textured.Unknown = 0x1234;
    textured.MaterialUnknown = 9;
    textured.Normal[2] = 16384;
    ShpSurface plain = Surface(0x40, {3, 4, 5, 77}, 2);  // 77 names no vertex
    plain.Unknown = 0x8001;
    plain.Normal[0] = -8192;
    SetSurfaces(model, {textured, plain, Surface(0x40, {9, 8, 7})});

    SetMaterials(model, {Entry("HULL", 1, 3), Entry("SHARED", 2), Entry("NOWHERE", 3), Entry("ENGINE", 4)});
    return model;
}

class FileInfoTest : public GuiTest {
protected:
    // The window with three small libraries and an 8-colour palette, as if loaded from archives.
    void OpenWithLibraries() {
        OpenWindow();
        MatMaterial hull = MakeMatMaterial("HULL", 5, "HULL.SPR");
        hull.Unknown = 7;
        hull.Padding1 = 1;
        hull.AmbientLight = 2;
        hull.Padding2 = 3;
        hull.Transparency = 4;
        hull.AmbientColour = 5;
        hull.Shinniness = 64;
        Library(Resources().MothsLibrary, {hull, MakeMatMaterial("SHARED", 1), MakeMatMaterial("glass", 2)});
        Library(Resources().DowntownLibrary, {MakeMatMaterial("SHARED", 2), MakeMatMaterial("road", 3)});
        Library(Resources().Moths2Library, {MakeMatMaterial("ENGINE", 200, "ENG.SPR")});
        std::vector<uint8_t> colours(8 * 3, 0);
        colours[5 * 3 + 0] = 63;  // colour 5: (63, 32, 0)
        colours[5 * 3 + 1] = 32;
        ASSERT_TRUE(Resources().GamePalette.Parse(BuildPalette(colours), test::Checked()));
    }

    static void Library(MatLibrary& library, const std::vector<MatMaterial>& records) {
        ASSERT_TRUE(library.Parse(BuildMatCompact(records), test::Checked()));
    }

    // Answers the next material selector: picks the item with this text (or, when absent, leaves
    // the current item) and presses "OK".
    void PickInSelector(const std::string& item) {
        AnswerModal([item](FXDialogBox& box) -> FXuint {
            auto* dialog = dynamic_cast<MaterialSelectorDialog*>(&box);
            EXPECT_NE(dialog, nullptr);
            if (!dialog) return 0;
            for (int i = 0; i < dialog->MaterialList->getNumItems(); ++i)
                if (item == dialog->MaterialList->getItemText(i).text()) dialog->MaterialList->setCurrentItem(i);
            dialog->handle(nullptr, FXSEL(SEL_COMMAND, MaterialSelectorDialog::ID_OK), nullptr);
            return 1;  // "OK" closes the dialog as accepted
        });
    }

    FXList* Materials() { return Info()->MaterialList(); }
    std::string Detail(int i) { return Text(Info()->MaterialDetailLabel(i)); }
};

}  // namespace moldrake::testing
