#pragma once
// Registers the UI components (RectTransform, Canvas, CanvasGroup, Text, Image, RawImage,
// Button, Toggle, Slider, InputField, EventSystem, LayoutElement, the layout groups, and the
// Graphic, Selectable and layout group bases for references and listeners), the methods scene
// file listeners may call on them, and their enums. Called once, before scene files are read,
// by RegisterEngineComponents (engine/all).
#include "engine/reflect/Registry.h"

namespace engine {

void RegisterUiComponents(Registry& registry);

} // namespace engine
