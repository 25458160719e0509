#pragma once
// Material: a shader name plus the values it is drawn with. An asset ("materials/cone") shared by
// every renderer that names it; Renderer::material() gives a renderer its own copy.
//
// Properties are named like shader uniforms ("_Brightness", "_Color"). `color` is the "_Color"
// property and `mainTexture` the "_MainTex" property, so SetColor("_Color", c) and `color = c`
// are the same thing. Colours are not clamped: HDR values such as (255, 0, 0, 0.1) are kept.
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Material : public Object {
public:
    // ---- Creation ----
    explicit Material(std::string shader = "Standard");
    // A copy of `source` (shader, colour, texture, every property and keyword), named
    // "<source name> (Instance)".
    static std::unique_ptr<Material> Instantiate(const Material& source);
    // The engine's built-in material ("Standard", white), used where a renderer has none.
    static Material* Default();

    // ---- The common properties ----
    std::string shader;
    Color color = Color::white(); // "_Color"
    Ref<Texture> mainTexture;     // "_MainTex"
    Vector2 mainTextureOffset{0.f, 0.f};
    Vector2 mainTextureScale{1.f, 1.f};

    // ---- Named properties ----
    // Getters return 0 / black / zero / null for a property that was never set.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInt(std::string_view name, int value); // kept as a float, as shaders see it
    int GetInt(std::string_view name) const;
    void SetColor(std::string_view name, const Color& value);
    Color GetColor(std::string_view name) const;
    void SetVector(std::string_view name, const Vector4& value);
    Vector4 GetVector(std::string_view name) const;
    void SetTexture(std::string_view name, Ref<Texture> value);
    Texture* GetTexture(std::string_view name) const;
    // True for "_Color", "_MainTex" and every property set on this material.
    bool HasProperty(std::string_view name) const;
    // Takes every value of `other`; the shader stays.
    void CopyPropertiesFromMaterial(const Material& other);

    // ---- Shader keywords ----
    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;

    // ---- For backends ----
    enum class PropertyKind { Float, Color, Vector, Texture };
    struct Property {
        std::string name;
        PropertyKind kind;
        Vector4 value{0.f}; // floats in x, colours as (r, g, b, a)
        Ref<Texture> texture;
    };
    const std::vector<Property>& properties() const { return properties_; }
    const std::vector<std::string>& keywords() const { return keywords_; }

private:
    Property* Find(std::string_view name);
    const Property* Find(std::string_view name) const;
    Property& Slot(std::string_view name, PropertyKind kind);

    std::vector<Property> properties_;
    std::vector<std::string> keywords_;
};

} // namespace engine
