#include "ui/Shortcuts.h"

namespace moldrake {

namespace {

// The hot key a label keeps for its underlined letter (protected in the toolkit).
struct LabelKey : FXLabel {
    static FXHotKey Of(const FXLabel* label) { return label->*(&LabelKey::hotkey); }
};

}  // namespace

void BindKey(FXWindow* within, const KeyBinding& binding) {
    if (!within || !binding.Key) return;
    if (FXAccelTable* keys = within->getShell()->getAccelTable())
        keys->addAccel(binding.Key, binding.Target, binding.Press, binding.Release);
}

void UnbindKey(FXWindow* within, const KeyBinding& binding) {
    if (!within || !binding.Key) return;
    FXAccelTable* keys = within->getShell()->getAccelTable();
    if (keys && keys->targetOfAccel(binding.Key) == binding.Target) keys->removeAccel(binding.Key);
}

FXHotKey LetterKeyOf(const FXLabel* label) { return label ? LabelKey::Of(label) : 0; }

}  // namespace moldrake
