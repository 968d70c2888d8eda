/*
 * Takes the text off the UI component on its own object and types it back one UTF-8 character at a
 * time. start() moves the text into message and launches TypeText() by its registered name; the
 * routine then suspends after each character.
 */
#include "frontend/Typingtext.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/objects/GameObject.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace {

// Bytes of the UTF-8 character that starts with `lead`, so that a typed "é" never shows half.
size_t characterLength(unsigned char lead) {
    // Tested from the highest bound down, as a larger lead also passes the lower ones. "é" starts
    // with 0xC3, which is below 0xE0 but not below 0xC0, and gives 2.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

void Typingtext::describe(wf::TypeBuilder<Typingtext>& t) {
    t.field("letterpause", &Typingtext::letterpause)
        .field("audioo", &Typingtext::audioo)
        .routine("TypeText", &Typingtext::TypeText);
}

void Typingtext::start() {
    textcomp = getComponent<wf::Text>();
    if (!textcomp) {
        wf::Log::warning("Typingtext on '" + name() + "' has no text to type");
        return;
    }
    // Must come before the clear, which would otherwise lose the text to type.
    message = textcomp->text;
    textcomp->text.clear();
    startRoutine("TypeText");
}

wf::Routine Typingtext::TypeText() {
    for (size_t i = 0; i < message.size();) {
        // The minimum stops a character cut short at the end from running past it: a lead asking
        // for 3 with 1 byte left gives 1.
        size_t n =
            std::min(characterLength(static_cast<unsigned char>(message[i])), message.size() - i);
        if (audioo) audioo->play();
        if (textcomp) textcomp->text += message.substr(i, n);
        i += n;
        // Keeps characters on separate frames even when letterpause is 0.
        co_await wf::nextFrame();
        co_await wf::waitSeconds(letterpause);
    }
}
