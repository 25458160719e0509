/*
 * Stores a material's values in two places: `_Color` and `_MainTex` live in public fields, other
 * names in a list of properties. The colour and vector accessors redirect `_Color`, the texture
 * accessors redirect `_MainTex`, and remaining names go through Find to read and Slot to write.
 * Float, colour and vector properties share one Vector4, so a value set as one kind can be read as
 * another.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include "engine/core/Resources.h"

namespace engine {

namespace {
constexpr std::string_view kColor = "_Color";
constexpr std::string_view kMainTex = "_MainTex";
constexpr const char* kDefaultPath = "builtin/Default-Material";
} // namespace

Material::Material(std::string shaderName) : shader(std::move(shaderName)) {}

std::unique_ptr<Material> Material::Instantiate(const Material& source) {
    // The shader has to be passed here, because CopyPropertiesFromMaterial does not copy it.
    auto copy = std::make_unique<Material>(source.shader);
    copy->CopyPropertiesFromMaterial(source);
    copy->name = source.name + " (Instance)";
    return copy;
}

Material* Material::Default() {
    // The cast gives null both when nothing is registered under the path and when the object there
    // is not a material; either way a new one is added.
    if (auto* m = dynamic_cast<Material*>(Resources::Find(kDefaultPath))) return m;
    return Resources::Add(kDefaultPath, std::make_unique<Material>("Standard"));
}

Material::Property* Material::Find(std::string_view name) {
    for (auto& p : properties_)
        if (p.name == name) return &p;
    return nullptr;
}

const Material::Property* Material::Find(std::string_view name) const {
    for (auto& p : properties_)
        if (p.name == name) return &p;
    return nullptr;
}

// Finds the property or appends it, which keeps names unique and lets Find stop at the first
// match. Use the returned reference at once: appending another property may reallocate the vector
// and leave it dangling.
Material::Property& Material::Slot(std::string_view name, PropertyKind kind) {
    Property* p = Find(name);
    if (!p) p = &properties_.emplace_back(Property{std::string(name), kind, Vector4{0.f}, {}});
    // An existing entry takes the kind of the latest write: SetFloat and then SetColor on one name
    // leave a single Color entry.
    p->kind = kind;
    return *p;
}

void Material::SetFloat(std::string_view name, float value) {
    // The other components are cleared, so a float of 2 reads back as the vector (2, 0, 0, 0).
    Slot(name, PropertyKind::Float).value = Vector4{value, 0.f, 0.f, 0.f};
}

float Material::GetFloat(std::string_view name) const {
    const Property* p = Find(name);
    return p ? p->value.x : 0.f;
}

void Material::SetInt(std::string_view name, int value) {
    // A float holds every whole number only up to 16777216; 16777217 would read back as 16777216.
    SetFloat(name, float(value));
}

int Material::GetInt(std::string_view name) const {
    // Truncates towards zero, so a property set to 2.9 reads as 2.
    return int(GetFloat(name));
}

void Material::SetColor(std::string_view name, const Color& value) {
    if (name == kColor) {
        color = value;
        return;
    }
    Slot(name, PropertyKind::Color).value = Vector4{value.r, value.g, value.b, value.a};
}

Color Material::GetColor(std::string_view name) const {
    if (name == kColor) return color;
    const Property* p = Find(name);
    if (!p) return Color{0.f, 0.f, 0.f, 0.f};
    return {p->value.x, p->value.y, p->value.z, p->value.w};
}

void Material::SetVector(std::string_view name, const Vector4& value) {
    if (name == kColor) {
        color = {value.x, value.y, value.z, value.w};
        return;
    }
    Slot(name, PropertyKind::Vector).value = value;
}

Vector4 Material::GetVector(std::string_view name) const {
    if (name == kColor) return {color.r, color.g, color.b, color.a};
    const Property* p = Find(name);
    return p ? p->value : Vector4{0.f};
}

void Material::SetTexture(std::string_view name, Ref<Texture> value) {
    if (name == kMainTex) {
        mainTexture = value;
        return;
    }
    Slot(name, PropertyKind::Texture).texture = value;
}

Texture* Material::GetTexture(std::string_view name) const {
    if (name == kMainTex) return mainTexture.get();
    const Property* p = Find(name);
    return p ? p->texture.get() : nullptr;
}

bool Material::HasProperty(std::string_view name) const {
    return name == kColor || name == kMainTex || Find(name) != nullptr;
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
    if (&other == this) return;
    color = other.color;
    mainTexture = other.mainTexture;
    mainTextureOffset = other.mainTextureOffset;
    mainTextureScale = other.mainTextureScale;
    properties_ = other.properties_;
    keywords_ = other.keywords_;
}

void Material::EnableKeyword(std::string_view keyword) {
    // Checking first keeps each keyword in the list at most once.
    if (!IsKeywordEnabled(keyword)) keywords_.emplace_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
    std::erase_if(keywords_, [&](const std::string& k) { return k == keyword; });
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

} // namespace engine
