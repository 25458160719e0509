/*
 * Turns the live UI components into a flat, sorted draw list and replays that list to the backend
 * each frame. DrawOverlay drives it: FindUi collects component pointers when the engine's
 * structure version moves, CanvasesChanged compares sorting orders and render modes, Gather builds
 * entries_ with index ranges into selectables_ and groups_, and Draw turns one entry into at most
 * one backend call. The lists hold plain, non-owning pointers that are reused until the structure
 * version moves. FindUi has to run before CanvasesChanged and Gather, because both read what it
 * found.
 */
#include "engine/ui/UiOverlay.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageMesh.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// Whether a text has a '<' (a rich-text tag may start there). Labels are mostly a few
// characters: those are looked through here, longer texts by the library.
bool MayHoldTags(std::string_view text) {
    // A text of exactly 32 characters still takes the loop. Both ways give the same answer, so the
    // limit only affects speed.
    if (text.size() > 32) return text.find('<') != std::string_view::npos;
    for (char c : text)
        if (c == '<') return true;
    return false;
}

// Multiplies channel by channel, alpha included: white leaves a colour as it is, and two alphas of
// 0.5 give 0.25.
Color Times(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Expects the inside of a tag without brackets or leading slash. The name must be the whole tag or
// be followed by '=': "color=red" is a tag, "bold" is not, since an 'o' follows the "b". Case
// counts.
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
    // The service lookup can give null, in which case there is no world to leave.
    if (auto* world = engine_.FindService<RenderWorld>()) world->RemoveOverlay(this);
}

std::string UiOverlay::PlainText(std::string_view text) {
    std::string out;
    PlainTextInto(out, text);
    return out;
}

// `out` must not be the storage behind `text`, as it is emptied before `text` is read. A '<' that
// opens no known tag stays as text: "<b>Hi</b> <3" becomes "Hi <3".
void UiOverlay::PlainTextInto(std::string& out, std::string_view text) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const size_t end = text.find('>', i);
            if (end != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, end - i - 1);
                if (!tag.empty() && tag[0] == '/') tag.remove_prefix(1);
                if (IsTag(tag)) {
                    // The loop's own ++i then steps past the '>'.
                    i = end;
                    continue;
                }
            }
        }
        out.push_back(text[i]);
    }
}

void UiOverlay::FindUi() {
    // What FindObjectsOfType finds for each of the four types, in its order, in one walk.
    canvases_.clear();
    allGraphics_.clear();
    fields_.clear();
    allSelectables_.clear();
    detail::ForEachLiveObject(false, [this](GameObject& go) {
        // The four casts are tried independently, so one component can land in several lists.
        // Destroyed components may still be attached and are passed over.
        for (const auto& c : go.components()) {
            Component* component = c.get();
            if (component->isDestroyed()) continue;
            if (auto* canvas = detail::ComponentAs<Canvas>(component)) canvases_.push_back(canvas);
            if (auto* graphic = detail::ComponentAs<Graphic>(component))
                allGraphics_.push_back(graphic);
            if (auto* field = detail::ComponentAs<InputField>(component)) fields_.push_back(field);
            if (auto* selectable = detail::ComponentAs<Selectable>(component))
                allSelectables_.push_back(selectable);
        }
        return true;
    });
    canvasesAbove_.clear();
    aboveEnds_.clear();
    // Flattens the canvases above each canvas into one array, nearest first. With A at the root, B
    // below A and C below B, found in that order, canvasesAbove_ is {A, B, A} and aboveEnds_ is
    // {0, 1, 3}: nothing for A, A for B, then B and A for C.
    for (Canvas* c : canvases_) {
        for (const Transform* p = c->transform().parent(); p;) {
            Canvas* up = p->gameObject().GetComponentInParent<Canvas>();
            if (!up) break;
            canvasesAbove_.push_back(up);
            p = up->transform().parent();
        }
        aboveEnds_.push_back(uint32_t(canvasesAbove_.size()));
    }
}

// Stores the new states while comparing, so a second call straight after reports no change; the
// caller has to act on the first true.
bool UiOverlay::CanvasesChanged() {
    // The size is compared before the resize, because added states start zeroed and could equal a
    // new canvas's real state.
    bool changed = canvasStates_.size() != canvases_.size();
    canvasStates_.resize(canvases_.size());
    for (size_t i = 0; i < canvases_.size(); ++i) {
        // Canvas::effectiveSortingOrder and rootCanvas, with the canvases above as found.
        const uint32_t begin = i ? aboveEnds_[i - 1] : 0, end = aboveEnds_[i];
        // Climbs until a canvas overrides sorting; if none does, the topmost one decides. The
        // render mode is taken from the topmost in either case.
        const Canvas* sorting = canvases_[i];
        for (uint32_t k = begin; !sorting->overrideSorting && k < end; ++k)
            sorting = canvasesAbove_[k];
        const Canvas* root = end > begin ? canvasesAbove_[end - 1] : canvases_[i];
        const CanvasState now{sorting->sortingOrder, root->renderMode};
        if (!(canvasStates_[i] == now)) {
            canvasStates_[i] = now;
            changed = true;
        }
    }
    return changed;
}

void UiOverlay::DrawOverlay(RenderBackend& backend) {
    const Resolution screen = Screen::currentResolution();
    const int w = screen.width, h = screen.height;
    // On the first frame the stored width is still 0, so that frame does not count as a resize.
    const bool resized = screenW_ != 0 && (w != screenW_ || h != screenH_);
    screenW_ = w;
    screenH_ = h;
    // Which graphics are shown and their order follow from the structure (objects, activity,
    // enabled components, hierarchy order) and the canvases' sorting orders and render modes;
    // gather and sort again only when one of those changed.
    const uint64_t version = engine_.structureVersion();
    const bool structureChanged = !gathered_ || version != gatheredVersion_;
    if (structureChanged) FindUi();
    // CanvasesChanged stands first so that it runs even when the structure changed. Behind
    // structureChanged it would be skipped, leaving old states that could force another gather
    // next frame.
    if (CanvasesChanged() || structureChanged) {
        Gather();
        gathered_ = true;
        // Read anew instead of reusing `version`, so a step in the version made during the
        // gathering does not start another one next frame.
        gatheredVersion_ = engine_.structureVersion();
    }
    // Fitting comes after FindUi, so canvases_ is current, and before drawing, so Draw reads the
    // rectangles afterwards.
    if (resized)
        for (Canvas* c : canvases_)
            if (c->isRootCanvas() && c->renderMode != RenderMode::WorldSpace)
                c->FitToScreen(float(w), float(h));
    drawn_ = 0;
    for (const Entry& e : entries_)
        Draw(backend, e);
}

void UiOverlay::Gather() {
    std::vector<Graphic*>& graphics = graphics_;
    // Filters a copy: allGraphics_ keeps the hidden and world-space graphics too, so a canvas
    // change alone can be gathered again without a new walk over the objects.
    graphics = allGraphics_;
    std::erase_if(graphics, [](Graphic* g) {
        if (!g->isShown()) return true;
        Canvas* canvas = g->canvas();
        return !canvas || canvas->rootCanvas()->renderMode == RenderMode::WorldSpace;
    });
    SortInDrawOrder(graphics);
    entries_.clear();
    selectables_.clear();
    groups_.clear();
    for (Graphic* g : graphics) {
        Entry e;
        e.graphic = g;
        e.rect = g->rectTransform();
        e.text = detail::ComponentAs<Text>(g);
        e.image = detail::ComponentAs<Image>(g);
        e.raw = detail::ComponentAs<RawImage>(g);
        if (e.text)
            for (InputField* f : fields_)
                if (f->textComponent.get() == e.text) e.field = f;
        // Selectables on the graphic's own object are stored whatever they target, since Draw
        // compares targetGraphic each frame. The second loop leaves that object out; otherwise one
        // widget would be listed twice and its tint multiplied in twice.
        e.selectablesBegin = uint32_t(selectables_.size());
        for (const auto& c : g->gameObject().components())
            if (auto* s = detail::ComponentAs<Selectable>(c.get()); s && !s->isDestroyed())
                selectables_.push_back(s);
        // A widget tinting a graphic elsewhere (a slider's handle, a toggle's background).
        for (Selectable* s : allSelectables_)
            if (s->targetGraphic.get() == g && &s->gameObject() != &g->gameObject())
                selectables_.push_back(s);
        e.selectablesEnd = uint32_t(selectables_.size());
        e.groupsBegin = uint32_t(groups_.size());
        // Starts at the graphic itself, so its own group counts and comes first. Disabled groups
        // are kept, as `enabled` is read when drawing.
        for (const Transform* t = &g->transform(); t; t = t->parent())
            for (const auto& c : t->gameObject().components())
                if (auto* cg = detail::ComponentAs<CanvasGroup>(c.get()); cg && !cg->isDestroyed())
                    groups_.push_back(cg);
        e.groupsEnd = uint32_t(groups_.size());
        entries_.push_back(e);
    }
}

// The canvas groups' alpha, as CanvasGroup::CombinedAlpha finds it: the enabled groups from the
// graphic upwards, up to and with the first that ignores its parents. Whether a group is enabled
// and ignores its parents is read each frame; which groups there are is part of the structure.
float UiOverlay::GroupAlpha(const Entry& e) const {
    float a = 1.f;
    for (uint32_t i = e.groupsBegin; i < e.groupsEnd; ++i) {
        const CanvasGroup& g = *groups_[i];
        // A disabled group neither fades nor stops the climb, even if it ignores its parents.
        // Enabled alphas of 0.5 and then 0.8 give 0.4, or 0.5 if the nearer group ignores its
        // parents.
        if (!g.enabled) continue;
        a *= g.alpha;
        if (g.ignoreParentGroups) break;
    }
    return a;
}

// CanvasGroup::AllowsInteraction with the groups found when gathered: the enabled groups from the
// graphic upwards, up to and with the first that ignores its parents, all interactable.
bool UiOverlay::GroupsAllowInteraction(const Entry& e) const {
    for (uint32_t i = e.groupsBegin; i < e.groupsEnd; ++i) {
        const CanvasGroup& g = *groups_[i];
        if (!g.enabled) continue;
        // Tested before ignoreParentGroups, so a group that ignores its parents can still block by
        // itself. With no groups the answer is true.
        if (!g.interactable) return false;
        if (g.ignoreParentGroups) break;
    }
    return true;
}

void UiOverlay::Draw(RenderBackend& backend, const Entry& e) {
    const RectTransform* rt = e.rect;
    if (!rt) return;
    Graphic& graphic = *e.graphic;
    Color color = graphic.color;
    // Graphic::EffectiveAlpha with the canvas groups found when gathered.
    color.a = graphic.color.a * graphic.canvasAlpha * GroupAlpha(e);
    // Several widgets may target one graphic; their tints multiply together.
    for (uint32_t i = e.selectablesBegin; i < e.selectablesEnd; ++i)
        if (Selectable* s = selectables_[i]; s->targetGraphic.get() == &graphic)
            color = Times(color, s->CurrentTint(GroupsAllowInteraction(e)));
    // Checked after tinting, because a tint can bring alpha to zero. Skipped graphics are not
    // counted in drawn_.
    if (color.a <= 0.f) return;
    // A screen-space canvas's world space is screen pixels.
    const Rect r = rt->worldBounds();
    if (Text* text = e.text) {
        InputField* field = e.field;
        const bool caret = field && field->IsCaretShown(Time::unscaledTime());
        // An empty text is still drawn while its field shows the caret, so a focused empty field
        // stays visible.
        if (text->text.empty() && !caret) return;
        std::string_view shown = text->text;
        // `shown` views the component's own string unless tags had to be removed; then it views
        // plain_, which the next tagged text overwrites.
        if (text->supportRichText && MayHoldTags(shown)) {
            PlainTextInto(plain_, shown);
            shown = plain_;
        }
        TextDraw d;
        d.screenRect = r;
        d.text = shown;
        d.font = text->font;
        // Texts grow and shrink with their canvas (a CanvasScaler's scale).
        const float scale = std::abs(text->gameObject().transform().lossyScale().y);
        // A scale within 0.001 of 1 keeps the size as set. Otherwise it is rounded to whole units,
        // at least 1: 14 at scale 1.5 gives 21, and 14 at 0.02 gives 1, not 0.
        d.fontSize = std::abs(scale - 1.f) < 1e-3f
                         ? text->fontSize
                         : std::max(1, int(std::lround(float(text->fontSize) * scale)));
        d.bold = text->fontStyle == FontStyle::Bold || text->fontStyle == FontStyle::BoldAndItalic;
        d.italic =
            text->fontStyle == FontStyle::Italic || text->fontStyle == FontStyle::BoldAndItalic;
        d.alignment = {HorizontalFraction(text->alignment), VerticalFraction(text->alignment)};
        d.lineSpacing = text->lineSpacing;
        d.color = color;
        if (caret) {
            // Typing always goes to the end of the text.
            d.caretIndex = int(shown.size());
            // Follows the canvas scale but never gets thinner than 1.
            d.caretWidth = std::max(float(field->caretWidth) * scale, 1.f);
            d.caretColor = field->caretColor;
            // Only alpha carries over: the caret fades with the text but does not take on its
            // tint.
            d.caretColor.a *= color.a;
        }
        backend.DrawText(d);
        ++drawn_;
        return;
    }
    QuadDraw q;
    q.screenRect = r;
    q.color = color;
    if (Image* image = e.image) {
        Sprite* sprite = image->sprite.get();
        // An image without a sprite goes on as a quad in its plain colour, while a sprite without
        // a texture draws nothing.
        if (sprite) {
            if (!sprite->texture) return;
            q.texture = sprite->texture.get();
            q.uvRect = sprite->uvRect();
        }
        if (NeedsImageMesh(*image)) {
            const Rect local = rt->rect();
            // Screen pixels per local unit: a rectangle 100 wide locally and 150 on screen gives
            // 1.5. An empty width falls back to 1 to avoid dividing by zero.
            const float pixelScale = local.width > 0.f ? r.width / local.width : 1.f;
            mesh_.clear();
            AppendImageMesh(*image, r, q.uvRect, pixelScale, mesh_);
            if (mesh_.empty()) return;
            backend.DrawTriangles({mesh_, color, q.texture});
            ++drawn_;
            return;
        }
        // The size checks guard the divisions below. A 200x100 sprite (aspect 2) in a 300x100
        // rectangle is drawn 200 wide and moved right by 50; in 100x100 it is drawn 50 high and
        // moved by 25.
        if (image->type == Image::Type::Simple && image->preserveAspect && sprite &&
            sprite->rect.width > 0.f && sprite->rect.height > 0.f && r.width > 0.f &&
            r.height > 0.f) {
            // The sprite's shape, as large as fits, centred in the rectangle.
            const float aspect = sprite->rect.width / sprite->rect.height;
            if (r.width / r.height > aspect) {
                const float w = r.height * aspect;
                q.screenRect.x += (r.width - w) * 0.5f;
                q.screenRect.width = w;
            } else {
                const float h = r.width / aspect;
                q.screenRect.y += (r.height - h) * 0.5f;
                q.screenRect.height = h;
            }
        }
        if (image->type == Image::Type::Filled) {
            // Horizontal and vertical fills show the filled part.
            const float f = image->fillAmount();
            if (f <= 0.f) return;
            const bool fromEnd = image->fillOrigin == 1;
            if (image->fillMethod == Image::FillMethod::Horizontal) {
                // Screen and texture rectangles lose the same share, so the picture is cropped
                // rather than squeezed. At a width of 200 and f = 0.25 the cut is 150, leaving 50;
                // filling from the end also shifts x by 150.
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
    } else if (RawImage* raw = e.raw) {
        if (raw->texture) {
            q.texture = raw->texture.get();
            q.uvRect = raw->uvRect;
        }
    }
    // Raw images without a texture, and graphics of none of the three kinds, also end here with
    // the quad's default texture.
    backend.DrawQuad(q);
    ++drawn_;
}

} // namespace engine
