#pragma once
#include <string>

#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/reflection/Describe.h"
#include "platform/time/Routine.h"

namespace wf {
class AudioSource;
class Text;
}  // namespace wf

// A UI text that types itself out, one character a frame plus `letterpause` seconds, with a
// click for each.
class Typingtext : public wf::Component {
public:
    float letterpause = 0.1f;
    wf::Ref<wf::AudioSource> audioo;
    std::string message;
    wf::Ref<wf::Text> textcomp;  // the text on the same object, taken when the scene starts

    void start() override;
    wf::Routine TypeText();

    static void describe(wf::TypeBuilder<Typingtext>& t);
};
