/*
 * Enters the UI component types in the global type registry, each under a string name.
 */
#include "platform/ui/UiTypes.h"

#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FillTrail.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RoundImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/TweenRunner.h"
#include "platform/ui/UIAnimation.h"

namespace wf {

// The names are literals, so renaming a class does not rename its registered type. TweenRunner is
// included although it describes no fields.
void registerUiTypes() {
    TypeRegistry& r = TypeRegistry::global();
    r.add<Canvas>("Canvas");
    r.add<RectTransform>("RectTransform");
    r.add<Text>("Text");
    r.add<Image>("Image");
    r.add<FillTrail>("FillTrail");
    r.add<RoundImage>("RoundImage");
    r.add<Button>("Button");
    r.add<UIAnimation>("UIAnimation");
    r.add<TweenRunner>("TweenRunner");
}

}  // namespace wf
