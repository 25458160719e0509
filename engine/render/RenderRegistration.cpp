/*
 * Gives the registry the names of the render components and the name and number pairs of their
 * enums. The pairs are written out by hand and not derived from the enum declarations, so adding
 * or renumbering an enumerator needs a matching edit here.
 */
#include "engine/render/RenderRegistration.h"

#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void RegisterRenderComponents(Registry& registry) {
    registry.Add<Camera>("Camera");
    registry.Add<Light>("Light");
    registry.Add<MeshFilter>("MeshFilter");
    registry.Add<Renderer>("Renderer");
    registry.Add<MeshRenderer>("MeshRenderer");
    registry.Add<SpriteRenderer>("SpriteRenderer");
    registry.Add<ImageEffect>("ImageEffect");

    registry.Enum<CameraClearFlags>(
        {{"Skybox", 0}, {"SolidColor", 1}, {"Depth", 2}, {"Nothing", 3}});
    registry.Enum<LightType>({{"Spot", 0}, {"Directional", 1}, {"Point", 2}});
    registry.Enum<LightShadows>({{"None", 0}, {"Hard", 1}, {"Soft", 2}});
}

} // namespace engine
