// The checks of typed numbers: what is taken, what is refused, and the reason given.
#include "edit/FieldChecks.h"

#include <gtest/gtest.h>

#include <cstring>

namespace moldrake {
namespace {

// Each name is first filled with 15 spaces and then overwritten from the start, so "HULL" is
// stored as HULL followed by 11 spaces, as padded table names are.
ShpModel TableOf(std::initializer_list<std::pair<const char*, uint8_t>> entries) {
    ShpModel model;
    for (const auto& [name, id] : entries) {
        ShpMaterialRef entry;
        std::memset(entry.Name, ' ', 15);
        std::memcpy(entry.Name, name, std::strlen(name));
        entry.ID = id;
        model.Materials.push_back(entry);
    }
    // NumMaterials matches the list here; the "lying" case below lowers it on purpose.
    model.NumMaterials = uint16_t(model.Materials.size());
    return model;
}

struct Case {
    const char* text;
    // taken is the value the check must store, or -1 when it must refuse; why is a piece of the
    // expected error, and an empty one is found in any text.
    int taken;        // -1: refused
    const char* why;  // a part of the reason
};

TEST(FieldChecks, SurfaceMaterialIsAnIdOfTheTable) {
    const ShpModel model = TableOf({{"HULL", 1}, {"WING", 2}, {"ENGINE", 4}, {"GLASS", 3}, {"DUMMY", 200}});
    // Leading spaces are skipped and text after the digits is ignored, so " 200" gives 200 and
    // "3abc" gives 3.
    for (const Case& c : {Case{"4", 4, ""}, Case{" 200", 200, ""}, Case{"3abc", 3, ""},
                          Case{"9", -1, "no entry of the material table has the ID 9 (its IDs are 1, 2, 3, 4 and 200)"},
                          Case{"-5", -1, "-5 is not an ID (IDs go from 0 to 255)"}, Case{"300", -1, "300 is not an ID"},
                          Case{"abc", -1, "\"abc\" is not a number"}, Case{"", -1, "the field holds no number"},
                          Case{"-", -1, "\"-\" is not a number"}}) {
        // The 77 sentinel shows that a refused text leaves the output untouched.
        uint8_t material = 77;
        Diagnostics checked;
        EXPECT_EQ(CheckSurfaceMaterial(model, c.text, material, checked), c.taken >= 0) << c.text;
        EXPECT_EQ(material, c.taken >= 0 ? c.taken : 77) << c.text;
        EXPECT_NE(Clause(checked.Error).find(c.why), std::string::npos) << c.text << ": " << checked.Error;
    }
    uint8_t material = 0;
    Diagnostics checked;
    // A model with no table entries is refused with its own sentence, whatever the text.
    EXPECT_FALSE(CheckSurfaceMaterial(ShpModel(), "0", material, checked));
    EXPECT_EQ(checked.Error, "The material table has no entries (add one first).");
    ShpModel lying = model;
    // ID 4 belongs to the third entry; with NumMaterials at 2, only HULL and WING count, so "4" is
    // refused.
    lying.NumMaterials = 2;  // only the entries the table lists count
    EXPECT_FALSE(CheckSurfaceMaterial(lying, "4", material, checked));
}

TEST(FieldChecks, MaterialIdIsFreeAndInRange) {
    const ShpModel model = TableOf({{"HULL", 1}, {"WING", 2}, {"ENGINE", 4}});
    for (const Case& c : {Case{"9", 9, ""}, Case{"2", 2, ""} /* its own ID */, Case{"0", 0, ""}, Case{"255", 255, ""},
                          Case{"4", -1, "the ID 4 is already used by ENGINE (each entry needs an ID of its own"},
                          Case{"256", -1, "256 is not an ID"}, Case{"-1", -1, "-1 is not an ID"},
                          Case{"x1", -1, "\"x1\" is not a number"}}) {
        uint8_t id = 77;
        Diagnostics checked;
        // Entry 1 (WING, ID 2) is the one being edited, so "2" is accepted as its own ID, while
        // "4" clashes with ENGINE.
        EXPECT_EQ(CheckMaterialId(model, 1, c.text, id, checked), c.taken >= 0) << c.text;
        EXPECT_EQ(id, c.taken >= 0 ? c.taken : 77) << c.text;
        EXPECT_NE(Clause(checked.Error).find(c.why), std::string::npos) << c.text << ": " << checked.Error;
    }
}

// The drop-down's texts read back as the ID they show.
TEST(FieldChecks, MaterialChoicesAreIdAndNameOfTheEntriesSurfacesFind) {
    // AGAIN repeats ID 1, so the choices give one line per ID, named by the first entry with that
    // ID (HULL).
    const ShpModel model = TableOf({{"HULL", 1}, {"WING", 2}, {"AGAIN", 1}, {"ENGINE", 40}});
    const std::vector<std::string> choices = MaterialChoices(model);
    EXPECT_EQ(choices, (std::vector<std::string>{"1: HULL", "2: WING", "40: ENGINE"}));
    EXPECT_EQ(MaterialChoiceText(model, 9), "9: (not in the table)");
    // Each choice such as "40: ENGINE" reads back as 40 from its leading digits, and the text made
    // from 40 must equal the choice again.
    for (const std::string& choice : choices) {
        uint8_t material = 0;
        Diagnostics checked;
        EXPECT_TRUE(CheckSurfaceMaterial(model, choice, material, checked)) << choice;
        EXPECT_EQ(MaterialChoiceText(model, material), choice);
    }
}

TEST(FieldChecks, BoxCoordinateIsAThirtyTwoBitNumber) {
    struct BoxCase {
        const char* text;
        bool taken;
        int32_t value;
    } cases[] = {{"12abc", true, 12},  {"  -70000", true, -70000}, {"+5", true, 5},
                 {"-2147483648", true, INT32_MIN}, {"2147483647", true, INT32_MAX},
                 {"2147483648", false, 0}, {"abc", false, 0}, {"", false, 0}, {" ", false, 0}};
    for (const BoxCase& c : cases) {
        int32_t value = 99;
        Diagnostics checked;
        EXPECT_EQ(CheckBoxCoordinate(c.text, value, checked), c.taken) << c.text;
        EXPECT_EQ(value, c.taken ? c.value : 99) << c.text;
        // Diagnostics reports Ok exactly when the coordinate was taken.
        EXPECT_EQ(checked.Ok(), c.taken) << c.text << ": " << checked.Error;
    }
}

}  // namespace
}  // namespace moldrake
