/*
 * Enters the two animation components into the registry under the names that scene files use.
 */
#include "engine/anim/AnimRegistration.h"

#include <string>
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"

namespace engine {

void RegisterAnimComponents(Registry& registry) {
    // Play is wrapped in a lambda that takes just the state name, which keeps it to a single
    // argument.
    registry.Add<Animator>("Animator")
        .Method("Play", [](Animator& a, const std::string& state) { a.Play(state); })
        .Method("SetTrigger", &Animator::SetTrigger)
        .Method("ResetTrigger", &Animator::ResetTrigger)
        .Method("Rebind", &Animator::Rebind);
    registry.Add<Animation>("Animation")
        .Method("Play", &Animation::Play)
        .Method("Stop", &Animation::Stop)
        .Method("Sample", &Animation::Sample);
    // These numbers are written by hand and don't follow a change to the enum's own values.
    registry.Enum<AnimatorUpdateMode>({{"Normal", 0}, {"AnimatePhysics", 1}, {"UnscaledTime", 2}});
    registry.Enum<WrapMode>(
        {{"Default", 0}, {"Once", 1}, {"Loop", 2}, {"PingPong", 3}, {"ClampForever", 4}});
}

} // namespace engine
