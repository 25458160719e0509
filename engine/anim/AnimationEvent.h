#pragma once
// AnimationEvent: a named call fired by an animator state at a point of its timeline, and the
// interface a behaviour implements to receive such calls by name.
#include <string>
#include <string_view>

namespace engine {

struct AnimationEvent {
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0.f;
    int intParameter = 0;
};

// Implemented (beside engine::Behaviour) by behaviours on an animated object that take animation
// events: the animator offers each event to every receiver on its object, in component order.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    // Runs the method named evt.functionName; returns whether this receiver has such a method.
    virtual bool OnAnimationEvent(const AnimationEvent& evt) = 0;
};

} // namespace engine
