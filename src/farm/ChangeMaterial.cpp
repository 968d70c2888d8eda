/*
 * Swaps the texture on a plane for a random one from a list. start() finds the plane's Shape and
 * has to run first, because changeTexture() does nothing without it.
 */
#include "farm/ChangeMaterial.h"

#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/objects/Shape.h"
#include "platform/reflection/Resources.h"
#include "platform/reflection/TypeRegistry.h"

void ChangeMaterial::describe(wf::TypeBuilder<ChangeMaterial>& t) {
    t.field("plane", &ChangeMaterial::plane)
        .field("texture", &ChangeMaterial::texture)
        .field("rendertextindex", &ChangeMaterial::rendertextindex)
        .op("changeTexture", &ChangeMaterial::changeTexture);
}

void ChangeMaterial::start() {
    // No plane and a plane without a Shape both leave planrender null and end in the same warning.
    if (plane) planrender = plane->getComponent<wf::Shape>();
    if (!planrender) wf::Log::warning("ChangeMaterial: the plane has no renderer");
}

void ChangeMaterial::changeTexture() {
    if (texture.empty() || !planrender) return;
    rendertextindex = wf::Random::range(0, static_cast<int>(texture.size()));
    // The plane gets its own copy of the material, so other users of it keep their look.
    auto own = planrender->material ? std::make_shared<wf::Material>(*planrender->material)
                                    : std::make_shared<wf::Material>();
    // Set on the copy before it is assigned, so the shared material is never altered.
    own->texture = texture[static_cast<size_t>(rendertextindex)];
    planrender->material = own;
}
