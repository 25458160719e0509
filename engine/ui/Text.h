#pragma once
// Text: a label. Tests and the autoplay transcript read `text` directly; the render backend lays
// it out with the named font.
#include <string>
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text : public Graphic {
public:
    // ---- Settings ----
    std::string text;
    std::string font = "DejaVuSans";
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.f;
    bool supportRichText = true;

    void Reflect(Visitor& v) override;
};

} // namespace engine
