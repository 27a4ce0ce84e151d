// The record editor of the "&Materials" page: every field of a library record in a text field
// (four of them also on a slider, the two palette indices beside a swatch of their colour, "..."
// to choose the colour from the palette), under a picture of the record's texture with a line
// about it. It shows a record and reads what is typed back into one; the page stores it.
//
// It tells its target (its own selector, SEL_COMMAND) when the fields are to be stored: Enter in a
// field or the focus leaving a changed one, the release of a slider, a colour chosen. A slider
// moved only moves its field along.
#pragma once

#include <fx.h>

#include <string>

#include "resources/GameResources.h"
#include "resources/MatLibrary.h"
#include "ui/TexturePicture.h"

namespace moldrake {

class RecordEditor : public FXVerticalFrame {
    FXDECLARE(RecordEditor)

public:
    enum {
        ID_FIELD = FXVerticalFrame::ID_LAST,  // the eighteen record fields
        ID_PICK_COLOUR,
        ID_SLIDER,  // the four sliders
        ID_LAST
    };

    // The rows, top to bottom, by the record field each shows.
    enum class Row {
        Name, SPRFile, Colour, Unknown, Unknown1, Unknown2, Padding1, AmbientLight, Padding2, Transparency,
        Padding3, AmbientColour, Padding4, Shinniness, Padding5, Unknown3, Padding6, HasTransparency
    };
    static constexpr int kRows = 18;
    // The side of the texture picture above the rows, in pixels.
    static constexpr int kPictureSide = 64;

    // `textureTarget` gets `textureId` from "Texture..." beside the SPR File field.
    RecordEditor(FXComposite* parent, const GameResources& resources, FXObject* target, FXSelector selector,
                 FXObject* textureTarget, FXSelector textureId);

    // The fields, sliders, swatches and picture show `record`.
    void Show(const MatMaterial& record);
    // Empty fields and sliders at 0: there is no record to show.
    void Clear();
    // The name typed.
    std::string TypedName() const;
    // `before` with what the fields other than the name hold: the SPR file's first 12 characters,
    // and each number checked against its field (a byte, or sixteen bits). A number that does not
    // fit is refused: its field shows the record's value again and `refused` says why (a line each).
    MatMaterial Read(const MatMaterial& before, std::string& refused);
    // Sets the SPR File field (a texture just made).
    void SetTextureName(const std::string& name);
    // The focus in the Name field, its text selected: typing replaces it.
    void FocusName();

    FXTextField* Field(Row row) const { return fields_[int(row)]; }
    // The slider of a row (AmbientLight, Transparency, AmbientColour, Shinniness); null for the others.
    FXSlider* Slider(Row row) const;
    // The swatch of a palette index's colour beside its field (Colour, Unknown: the ambient colour
    // index); null for the other rows. A colour the palette does not have shows the window's
    // background. Its tip names the colour.
    FXLabel* Swatch(Row row) const;
    FXButton* TextureButton() const { return textureButton_; }
    TexturePicture* Picture() const { return picture_; }
    FXLabel* TextureLabel() const { return textureLabel_; }

    long onSliderMoved(FXObject*, FXSelector, void*);
    long onSliderReleased(FXObject*, FXSelector, void*);
    long onField(FXObject*, FXSelector, void*);
    long onPickColour(FXObject*, FXSelector, void*);

protected:
    RecordEditor() {}

private:
    void BuildRow(int row, int& slider, FXObject* textureTarget, FXSelector textureId);
    void ShowColours(const MatMaterial& record);
    void ShowTexture(const MatMaterial& record);
    // Writes the value of the slider `sender` into its field (the other fields keep their text).
    void SliderToField(FXObject* sender);
    void TellStore();

    const GameResources* resources_ = nullptr;
    FXTextField* fields_[kRows] = {};
    FXSlider* sliders_[4] = {};  // AmbientLight, Transparency, AmbientColour, Shinniness
    FXLabel* swatches_[2] = {};  // Colour, Unknown
    FXButton* textureButton_ = nullptr;
    TexturePicture* picture_ = nullptr;
    FXLabel* textureLabel_ = nullptr;
};

}  // namespace moldrake
