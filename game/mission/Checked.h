#pragma once
// Checked(p): *p, or a null-reference error thrown into the engine's fault isolation when a scene
// reference is missing, instead of a crash.
#include <typeinfo>

#include "engine/core/Object.h"

template <class T> T& Checked(T* object) {
    if (!object) engine::detail::ThrowNullReference(typeid(T));
    return *object;
}
