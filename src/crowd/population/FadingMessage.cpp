/*
 * Lowers the text's alpha in step with engine time and destroys the whole object once DURATION has
 * passed.
 */
#include "crowd/population/FadingMessage.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/reflection/TypeRegistry.h"

void FadingMessage::awake() {
    gt = getComponent<wf::Text>();
}

void FadingMessage::update() {
    // This is engine time, not the message's own age: at 1.25 s of the 2.5 s the alpha is 0.5.
    const float t = static_cast<float>(wf::Time::time());
    if (t > DURATION) {
        gameObject().scene().destroy(gameObject());
        return;
    }
    if (wf::Text* text = gt.get()) text->color.a = 1.0f - std::min(1.0f, t / DURATION);
}
