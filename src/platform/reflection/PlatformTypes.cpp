/*
 * Fills the global type registry with the engine layer's components, each under the name that
 * files use. The OpBinding reader looks component names up in the same registry, so "AudioSource"
 * in a binding is rejected as unknown unless this has run first.
 */
#include "platform/reflection/PlatformTypes.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/objects/Camera.h"
#include "platform/objects/Shape.h"
#include "platform/time/TweenRunner.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIAnimation.h"

namespace wf {

void registerPlatformTypes() {
    TypeRegistry& r = TypeRegistry::global();
    r.add<AudioSource>("AudioSource");
    r.add<AudioListener>("AudioListener");
    r.add<Canvas>("Canvas");
    r.add<RectTransform>("RectTransform");
    r.add<Text>("Text");
    r.add<Image>("Image");
    r.add<Button>("Button");
    r.add<UIAnimation>("UIAnimation");
    r.add<Shape>("Shape");
    r.add<Camera>("Camera");
    r.add<TweenRunner>("TweenRunner");
}

}  // namespace wf
