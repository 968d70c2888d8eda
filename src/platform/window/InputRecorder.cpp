#include "platform/window/InputRecorder.h"

#include <cstdio>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"
#include "platform/ui/Button.h"
#include "platform/window/WindowInput.h"

namespace wf {

InputRecorder::InputRecorder(Engine& engine, WindowInput& window, std::ostream& out)
    : engine_(engine), window_(window), out_(out) {
    Input& input = engine.service<Input>();
    input.setRecorder(
        [this](double time, const std::string& line) { write(time, line.c_str(), ""); });
    std::string none;
    auto script = ScriptedInput::parse("", "recording", none);
    clicks_ = script.get();
    input.setScript(std::move(script));
    write(0, "adverts-wait", "");
    window.setClickHandler([this](Button& b) {
        std::string path = b.gameObject().name();
        for (Transform* t = b.gameObject().transform().parent(); t; t = t->parent())
            path = t->gameObject().name() + "/" + path;
        // The next frame's clock: the script presses it as that frame begins.
        const double at = engine_.time().realtime + engine_.config().headlessFrameTime;
        clicks_->addClick(at, path);
        write(at, "click ", path);
    });
}

InputRecorder::~InputRecorder() {
    // The play ends after the last frame it ran: a replay given more seconds stops there too,
    // so it ends on the same frame and leaves the same state.
    write(engine_.time().realtime, "quit", "");
    window_.setClickHandler(nullptr);
    Input& input = engine_.service<Input>();
    input.setRecorder(nullptr);
    if (input.script() == clicks_) input.setScript(nullptr);
}

void InputRecorder::closeAdvert() {
    const double at = engine_.time().realtime + engine_.config().headlessFrameTime;
    if (at == closeAt_) return;
    closeAt_ = at;
    clicks_->addCloseAd(at);
    write(at, "close-ad", "");
}

void InputRecorder::write(double time, const char* command, const std::string& rest) {
    char at[32];
    std::snprintf(at, sizeof at, "%.6f ", time);
    out_ << at << command << rest << '\n' << std::flush;
}

}  // namespace wf
