/*
 * Ties string names to C++ types, callable methods and enum values through a run of calls on the
 * registry it is handed, keeping no state of its own. Each component is added under a name with
 * its methods chained onto the same Add call, and the enums follow as pairs of name and number.
 * The strings are what scene files can refer to, so renaming one affects data as well as code. The
 * numbers are written by hand and have to stay in step with the C++ enums.
 */
#include "engine/ui/UiRegistration.h"

#include <string>
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

void RegisterUiComponents(Registry& registry) {
    // Layout and canvases (a Canvas is switched with the built-in Behaviour.SetEnabled).
    registry.Add<RectTransform>("RectTransform");
    registry.Add<Canvas>("Canvas");
    registry.Add<CanvasGroup>("CanvasGroup");
    registry.Add<CanvasScaler>("CanvasScaler");
    registry.Add<LayoutElement>("LayoutElement");
    // Rebuild is attached to the base entry; the horizontal and vertical groups below add no
    // methods of their own.
    registry.Add<HorizontalOrVerticalLayoutGroup>("HorizontalOrVerticalLayoutGroup")
        .Method("Rebuild", &HorizontalOrVerticalLayoutGroup::Rebuild);
    registry.Add<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    registry.Add<VerticalLayoutGroup>("VerticalLayoutGroup");

    // Graphics.
    registry.Add<Graphic>("Graphic").Method("CrossFadeAlpha", &Graphic::CrossFadeAlpha);
    // A lambda is used because `text` is a plain field. It stores the string as given, tags
    // included; UiOverlay strips them only when drawing.
    registry.Add<Text>("Text").Method("SetText",
                                      [](Text& t, const std::string& text) { t.text = text; });
    registry.Add<Image>("Image")
        .Method("SetFillAmount", &Image::SetFillAmount)
        .Method("SetNativeSize", &Image::SetNativeSize);
    registry.Add<RawImage>("RawImage").Method("SetNativeSize", &RawImage::SetNativeSize);

    // Widgets.
    registry.Add<Selectable>("Selectable")
        .Method("Select", &Selectable::Select)
        .Method("SetInteractable", [](Selectable& s, bool on) { s.interactable = on; });
    registry.Add<Button>("Button").Method("Click", &Button::Click);
    registry.Add<Toggle>("Toggle")
        .Method("SetIsOn", &Toggle::SetIsOn)
        .Method("Click", &Toggle::Click);
    registry.Add<Slider>("Slider")
        .Method("SetValue", &Slider::SetValue)
        .Method("SetNormalizedValue", &Slider::SetNormalizedValue);
    // Unlike the SetText of Text above, this one goes through the component's own member function
    // instead of writing a field.
    registry.Add<InputField>("InputField")
        .Method("SetText", &InputField::SetText)
        .Method("ActivateInputField", &InputField::ActivateInputField)
        .Method("DeactivateInputField", &InputField::DeactivateInputField);
    registry.Add<KeyShortcut>("KeyShortcut");
    registry.Add<EventSystem>("EventSystem")
        .Method("SetSelectedGameObject", &EventSystem::SetSelectedGameObject);

    registry.Enum<RenderMode>(
        {{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}, {"WorldSpace", 2}});
    // Enums with a scope in front are given a dotted name as well, since Type, Mode or Direction
    // alone would not tell which one is meant.
    registry.Enum<CanvasScaler::ScaleMode>({{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}},
                                           "CanvasScaler.ScaleMode");
    registry.Enum<CanvasScaler::ScreenMatchMode>(
        {{"MatchWidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2}}, "CanvasScaler.ScreenMatchMode");
    // Numbered row by row, three to a row: value = row * 3 + column, so MiddleRight is 1 * 3 + 2 =
    // 5.
    registry.Enum<TextAnchor>({{"UpperLeft", 0},
                               {"UpperCenter", 1},
                               {"UpperRight", 2},
                               {"MiddleLeft", 3},
                               {"MiddleCenter", 4},
                               {"MiddleRight", 5},
                               {"LowerLeft", 6},
                               {"LowerCenter", 7},
                               {"LowerRight", 8}});
    // The values work as two bits, 1 for bold and 2 for italic, so 3 is both.
    registry.Enum<FontStyle>({{"Normal", 0}, {"Bold", 1}, {"Italic", 2}, {"BoldAndItalic", 3}});
    registry.Enum<Image::Type>({{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}},
                               "Image.Type");
    // These matter only for the Filled image type. UiOverlay draws the first two as a cropped
    // quad.
    registry.Enum<Image::FillMethod>(
        {{"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}},
        "Image.FillMethod");
    registry.Enum<Selectable::Transition>(
        {{"None", 0}, {"ColorTint", 1}, {"SpriteSwap", 2}, {"Animation", 3}},
        "Selectable.Transition");
    registry.Enum<Navigation::Mode>(
        {{"None", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"Automatic", 3}, {"Explicit", 4}},
        "Navigation.Mode");
    // The horizontal directions are 0 and 1, the vertical ones 2 and 3; the odd value of each pair
    // runs left or down.
    registry.Enum<Slider::Direction>(
        {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}},
        "Slider.Direction");
}

} // namespace engine
