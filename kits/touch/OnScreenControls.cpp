/*
 * Compares the stored option with shown_ and acts only when they differ, so the per-frame Refresh
 * costs little and Hide collects its list once per switch. Hide records the components it disabled
 * in switchedOff_, and Show enables those and empties the list. Disabling this component also
 * calls Show, so no control stays off without its owner.
 */
#include "kits/touch/OnScreenControls.h"

#include "engine/core/GameObject.h"
#include "engine/input/KeyBindings.h"
#include "engine/reflect/Visitor.h"
#include "engine/ui/Graphic.h"
#include "kits/touch/TouchControl.h"

namespace touchkit {

void OnScreenControls::Reflect(engine::Visitor& v) {
    v.Field("controls", controls);
}

void OnScreenControls::Refresh() {
    const bool wanted = engine::KeyBindings::touchControls();
    if (wanted == shown_) return;
    if (wanted)
        Show();
    else
        Hide();
}

void OnScreenControls::Hide() {
    shown_ = false;
    auto switchOff = [this](engine::Behaviour* b) {
        // Skipping what is already disabled keeps Show from enabling something the game had off,
        // and records a component once even if two listed objects contain it.
        if (!b->enabled) return;
        b->enabled = false;
        switchedOff_.emplace_back(b);
    };
    for (const engine::Ref<engine::GameObject>& control : controls) {
        engine::GameObject* go = control.get();
        if (!go) continue;
        for (TouchControl* c : go->GetComponentsInChildren<TouchControl>(true))
            switchOff(c);
        for (engine::Graphic* g : go->GetComponentsInChildren<engine::Graphic>(true))
            switchOff(g);
    }
}

void OnScreenControls::Show() {
    shown_ = true;
    // Components destroyed in the meantime read as null and are passed over.
    for (const engine::Ref<engine::Behaviour>& b : switchedOff_)
        if (engine::Behaviour* behaviour = b.get()) behaviour->enabled = true;
    switchedOff_.clear();
}

} // namespace touchkit
