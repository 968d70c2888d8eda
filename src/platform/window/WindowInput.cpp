/*
 * Turns SDL events into key, mouse and focus state on the engine's Input, and mouse presses into
 * button clicks and control drags. Events enter through handle, which stores the pointer in output
 * pixels before anything is hit-tested. A left press remembers the button and the control under
 * the pointer, motion drags the control, and the release lets the control go and then clicks if
 * the same button is still there. Losing the focus ends both without a click. Between events,
 * refresh keeps the hovered button current.
 */
#include "platform/window/WindowInput.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerHandler.h"
#include "platform/window/KeyNames.h"
#include "platform/window/SceneRenderer.h"

namespace wf {
namespace {

std::string lowered(std::string_view s) {
    std::string out(s);
    // The cast matters: passing a negative char to tolower is undefined, and bytes of non-ASCII
    // names can be negative.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// SDL numbers the middle button before the right one, whereas here right is 1 and middle 2. Other
// buttons give -1, which handle does not pass on.
int mouseIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

WindowInput::WindowInput(Engine& engine) : WindowInput(engine, Options{}) {}

WindowInput::WindowInput(Engine& engine, Options options)
    : engine_(engine), options_(std::move(options)) {}

UiPointerState WindowInput::pointerState() const {
    return {hovered_.get(), pressed_.get()};
}

// Uses the canvas the control was pressed on, so a drag keeps that canvas's units wherever the
// pointer goes. If that canvas is gone, 1280x720 stands in.
Vec2 WindowInput::canvasPoint(const Viewport& viewport) const {
    Canvas* canvas = controlCanvas_.get();
    Vec2 reference = canvas ? canvas->referenceResolution : Vec2{1280, 720};
    return CanvasMapping::fit(reference, viewport).toCanvas(pointer_);
}

Button* WindowInput::pauseButton() const {
    // Gives the first match in the scene's object order. The name reaches the matcher in lower
    // case, so whatever it is compared with must be lower case too.
    auto usableIn = [](Scene& scene, auto&& matches) -> Button* {
        for (auto& o : scene.objects()) {
            if (!o->activeInHierarchy() || o->destroyRequested() || !matches(lowered(o->name())))
                continue;
            if (auto* b = o->getComponent<Button>(); b && b->usable()) return b;
        }
        return nullptr;
    };
    std::vector<std::string> names;
    for (const auto& n : options_.pauseButtonNames) names.push_back(lowered(n));
    auto named = [&](const std::string& n) {
        return std::find(names.begin(), names.end(), n) != names.end();
    };
    auto pausey = [](const std::string& n) { return n.find("pause") != std::string::npos; };
    // The configured names are tried in all scenes before the looser match starts, so a listed
    // name in a later scene wins over a "pause" object in an earlier one.
    for (Scene* s : SceneRenderer::scenesOf(engine_))
        if (Button* b = usableIn(*s, named)) return b;
    for (Scene* s : SceneRenderer::scenesOf(engine_))
        if (Button* b = usableIn(*s, pausey)) return b;
    return nullptr;
}

bool WindowInput::escapeBound() const {
    for (Scene* s : SceneRenderer::scenesOf(engine_))
        for (auto& o : s->objects()) {
            if (!o->activeInHierarchy() || o->destroyRequested()) continue;
            for (Button* b : o->getComponents<Button>())
                if (b->usable())
                    for (const std::string& k : b->keys)
                        if (lowered(k) == "escape") return true;
        }
    return false;
}

void WindowInput::refresh(const Viewport& viewport) {
    // Before the first mouse event the pointer is still at 0,0, and a button in the top left
    // corner would light up.
    if (!pointerSeen_) return;
    hovered_ = UiLayout::hitTest(SceneRenderer::scenesOf(engine_), viewport, pointer_).button;
}

void WindowInput::pointerDown(const Viewport& viewport) {
    UiHit hit = UiLayout::hitTest(SceneRenderer::scenesOf(engine_), viewport, pointer_);
    hovered_ = hit.button;
    // Also set when nothing was hit, so a press on empty space leaves no earlier button waiting
    // for its release.
    pressed_ = hit.button;
    if (hit.handler) {
        // The handler is a bare pointer that cannot tell when its object dies, so the component's
        // Ref is stored beside it and checked before each later call.
        control_ = hit.handlerComponent;
        controlHandler_ = hit.handler;
        controlCanvas_ = hit.canvas;
        hit.handler->pointerDown(hit.canvasPosition);
    }
}

void WindowInput::releaseControl(const Viewport& viewport) {
    // The handler may be gone with its object; its liveness decides whether to tell it.
    if (control_ && controlHandler_) controlHandler_->pointerUp(canvasPoint(viewport));
    // All three are cleared together, so a second release, such as a mouse-up after the focus was
    // lost, tells the handler nothing.
    control_.reset();
    controlHandler_ = nullptr;
    controlCanvas_.reset();
}

void WindowInput::pointerUp(const Viewport& viewport) {
    // Comes before the early return below, because a control can be held without any button having
    // been pressed.
    releaseControl(viewport);
    Button* held = pressed_.get();
    pressed_.reset();
    if (!held) return;
    // A click is a press and a release on the same button; sliding off cancels it.
    UiHit hit = UiLayout::hitTest(SceneRenderer::scenesOf(engine_), viewport, pointer_);
    if (hit.button == held) {
        if (click_)
            click_(*held);
        else
            held->press();
    }
}

WindowInput::Action WindowInput::handle(const SDL_Event& e, const Viewport& viewport,
                                        int outputHeight, float pixelRatio) {
    Input& input = engine_.service<Input>();
    switch (e.type) {
        case SDL_QUIT:
            return Action::Quit;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys let go while another window has the focus would stay held for ever.
                input.reportFocus(false);
                // The control hears a normal pointerUp, so it does not stay held; the pressed
                // button is just forgotten, so a later release clicks nothing.
                releaseControl(viewport);
                pressed_.reset();
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                input.reportFocus(true);
            } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                return Action::Quit;
            }
            return Action::None;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            // Auto-repeat is dropped, or holding Escape would press the pause button again and
            // again.
            if (down && e.key.repeat) return Action::None;
            SDL_Keycode sym = e.key.keysym.sym;
            // Returns before the key state is set, so Input does not see these presses as keys
            // going down.
            if (down && (sym == SDLK_F11 || (sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))))
                return Action::ToggleFullscreen;
            std::string name = inputKeyName(sym);
            if (!name.empty()) input.setKeyState(name, down);
            // Scenes that bind Escape to their own buttons get it through the input step.
            if (down && sym == SDLK_ESCAPE && !escapeBound())
                if (Button* b = pauseButton()) {
                    if (click_)
                        click_(*b);
                    else
                        b->press();
                }
            return Action::None;
        }
        case SDL_MOUSEMOTION:
            // Window coordinates become output pixels: 400 at a ratio of 2 is 800. Hit tests and
            // the viewport use the same pixels.
            pointer_ = {e.motion.x * pixelRatio, e.motion.y * pixelRatio};
            pointerSeen_ = true;
            // Input gets y measured from the bottom: in an output 720 high, a pointer at y 100 is
            // reported as 620.
            input.setMousePosition({pointer_.x, outputHeight - pointer_.y});
            refresh(viewport);
            // The drag goes on wherever the pointer is, even off the control, until it is
            // released.
            if (control_ && controlHandler_) controlHandler_->pointerDrag(canvasPoint(viewport));
            return Action::None;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            pointer_ = {e.button.x * pixelRatio, e.button.y * pixelRatio};
            pointerSeen_ = true;
            input.setMousePosition({pointer_.x, outputHeight - pointer_.y});
            int index = mouseIndex(e.button.button);
            if (index >= 0) input.setMouseButton(index, down);
            // Other buttons only reach Input; the UI answers to the left one alone.
            if (index == 0) {
                if (down)
                    pointerDown(viewport);
                else
                    pointerUp(viewport);
            }
            return Action::None;
        }
        default:
            return Action::None;
    }
}

}  // namespace wf
