#include "engine/ui/UiOverlay.h"

#include <algorithm>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// The screen rectangle of a graphic: the bounds of its rectangle's world corners (a screen-space
// canvas's world space is screen pixels).
Rect ScreenRectOf(const RectTransform& rt) {
    Vector3 c[4];
    rt.GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Color Times(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

bool IsTag(std::string_view tag) {
    for (std::string_view name : {"b", "i", "color", "size", "material", "quad"})
        if (tag == name ||
            (tag.starts_with(name) && tag.size() > name.size() && tag[name.size()] == '='))
            return true;
    return false;
}
} // namespace

UiOverlay::UiOverlay(Engine& engine) : engine_(engine) {
    RenderWorld::Current().AddOverlay(this);
}

UiOverlay::~UiOverlay() {
    if (auto* world = engine_.FindService<RenderWorld>()) world->RemoveOverlay(this);
}

std::string UiOverlay::PlainText(std::string_view text) {
    std::string out;
    PlainTextInto(out, text);
    return out;
}

void UiOverlay::PlainTextInto(std::string& out, std::string_view text) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const size_t end = text.find('>', i);
            if (end != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, end - i - 1);
                if (!tag.empty() && tag[0] == '/') tag.remove_prefix(1);
                if (IsTag(tag)) {
                    i = end;
                    continue;
                }
            }
        }
        out.push_back(text[i]);
    }
}

void UiOverlay::DrawOverlay(RenderBackend& backend) {
    const int w = Screen::width(), h = Screen::height();
    const bool resized = screenW_ != 0 && (w != screenW_ || h != screenH_);
    screenW_ = w;
    screenH_ = h;
    // The shown graphics of screen-space canvases, gathered into a kept buffer.
    std::vector<Graphic*>& graphics = graphics_;
    FindObjectsOfType(graphics);
    std::erase_if(graphics, [](Graphic* g) {
        if (!g->isShown()) return true;
        Canvas* canvas = g->canvas();
        return !canvas || canvas->rootCanvas()->renderMode == RenderMode::WorldSpace;
    });
    if (resized)
        for (Canvas* c : FindObjectsOfType<Canvas>())
            if (c->isRootCanvas() && c->renderMode != RenderMode::WorldSpace)
                c->FitToScreen(float(w), float(h));
    SortInDrawOrder(graphics);
    drawn_ = 0;
    for (Graphic* g : graphics)
        Draw(backend, *g);
}

void UiOverlay::Draw(RenderBackend& backend, Graphic& graphic) {
    const RectTransform* rt = graphic.rectTransform();
    if (!rt) return;
    Color color = graphic.color;
    color.a = graphic.EffectiveAlpha();
    for (const auto& c : graphic.gameObject().components())
        if (auto* s = dynamic_cast<Selectable*>(c.get());
            s && !s->isDestroyed() && s->targetGraphic.get() == &graphic)
            color = Times(color, s->CurrentTint());
    if (color.a <= 0.f) return;
    const Rect r = ScreenRectOf(*rt);
    if (auto* text = dynamic_cast<Text*>(&graphic)) {
        if (text->text.empty()) return;
        std::string_view shown = text->text;
        if (text->supportRichText && shown.find('<') != std::string_view::npos) {
            PlainTextInto(plain_, shown);
            shown = plain_;
        }
        TextDraw d;
        d.screenRect = r;
        d.text = shown;
        d.font = text->font;
        d.fontSize = text->fontSize;
        d.bold = text->fontStyle == FontStyle::Bold || text->fontStyle == FontStyle::BoldAndItalic;
        d.italic =
            text->fontStyle == FontStyle::Italic || text->fontStyle == FontStyle::BoldAndItalic;
        d.alignment = {HorizontalFraction(text->alignment), VerticalFraction(text->alignment)};
        d.lineSpacing = text->lineSpacing;
        d.color = color;
        backend.DrawText(d);
        ++drawn_;
        return;
    }
    QuadDraw q;
    q.screenRect = r;
    q.color = color;
    if (auto* image = dynamic_cast<Image*>(&graphic)) {
        if (Sprite* sprite = image->sprite.get()) {
            if (!sprite->texture) return;
            q.texture = sprite->texture.get();
            q.uvRect = sprite->uvRect();
        }
        if (image->type == Image::Type::Filled) {
            // Horizontal and vertical fills show the filled part; radial fills are drawn whole
            // while anything is filled.
            const float f = image->fillAmount();
            if (f <= 0.f) return;
            const bool fromEnd = image->fillOrigin == 1;
            if (image->fillMethod == Image::FillMethod::Horizontal) {
                const float cut = q.screenRect.width * (1.f - f);
                const float uvCut = q.uvRect.width * (1.f - f);
                q.screenRect.width -= cut;
                q.uvRect.width -= uvCut;
                if (fromEnd) {
                    q.screenRect.x += cut;
                    q.uvRect.x += uvCut;
                }
            } else if (image->fillMethod == Image::FillMethod::Vertical) {
                const float cut = q.screenRect.height * (1.f - f);
                const float uvCut = q.uvRect.height * (1.f - f);
                q.screenRect.height -= cut;
                q.uvRect.height -= uvCut;
                if (fromEnd) {
                    q.screenRect.y += cut;
                    q.uvRect.y += uvCut;
                }
            }
        }
    } else if (auto* raw = dynamic_cast<RawImage*>(&graphic)) {
        if (raw->texture) {
            q.texture = raw->texture.get();
            q.uvRect = raw->uvRect;
        }
    }
    backend.DrawQuad(q);
    ++drawn_;
}

} // namespace engine
