/*
 * Turns key, mouse, virtual and scripted changes into input state that holds still for a whole
 * frame. Setters only add to a pending queue; beginFrame lets the script add its due changes,
 * records what is new, applies the queue and then works out the named buttons from virtual presses
 * and keyboard keys. The queries compare stored frame numbers with now() to tell whether something
 * went down or up in this frame. beginUpdate runs beginFrame and then presses the UI buttons bound
 * to keys that just went down.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/input/ScriptedInput.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/ui/Button.h"

namespace wf {
namespace {

// Names are stored in lower case, so lookups must lower theirs first. Mouse buttons count as keys,
// named "mouse 0" to "mouse 2".
const std::set<std::string, std::less<>>& knownKeys() {
    static const std::set<std::string, std::less<>> keys = [] {
        std::set<std::string, std::less<>> k;
        for (char c = 'a'; c <= 'z'; ++c) k.insert(std::string(1, c));
        for (char c = '0'; c <= '9'; ++c) k.insert(std::string(1, c));
        for (int f = 1; f <= 12; ++f) k.insert("f" + std::to_string(f));
        for (const char* name :
             {"space",       "return",   "escape",    "tab",       "backspace",  "delete",
              "insert",      "home",     "end",       "page up",   "page down",  "up",
              "down",        "left",     "right",     "left ctrl", "right ctrl", "left shift",
              "right shift", "left alt", "right alt", "mouse 0",   "mouse 1",    "mouse 2",
              "-",           "=",        "[",         "]",         ";",          "'",
              ",",           ".",        "/",         "\\",        "`"})
            k.insert(name);
        return k;
    }();
    return keys;
}

struct ButtonKeys {
    const char* button;
    std::array<const char*, 1> keys;
};
// The keyboard stands in for the on-screen buttons on a desktop.
constexpr std::array<ButtonKeys, 3> kButtonKeys{{
    {"Jump", {"space"}},
    {"Submit", {"return"}},
    {"Cancel", {"escape"}},
}};

struct AxisKeys {
    const char* axis;
    std::array<const char*, 2> negative;
    std::array<const char*, 2> positive;
};
constexpr std::array<AxisKeys, 2> kAxisKeys{{
    {"Horizontal", {"left", "a"}, {"right", "d"}},
    {"Vertical", {"down", "s"}, {"up", "w"}},
}};

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string mouseKey(int button) {
    return "mouse " + std::to_string(button);
}

}  // namespace

Input::Input() {
    // Makes an entry for each keyboard-backed button, so asking for Jump before any press is not
    // reported as an unknown name.
    for (const auto& b : kButtonKeys) buttons_[b.button];
}

Input::~Input() = default;

bool Input::isKnownKey(std::string_view key) {
    return knownKeys().count(lowered(key)) != 0;
}

long long Input::now() const {
    // During the fixed steps of a frame the engine's count is already that of the new frame, so
    // last frame's edges read as over there too.
    if (Engine* e = Engine::currentOrNull(); e && e->system<Input>() == this)
        return e->time().frameCount;
    // An Input that is not the current engine's own counts by its last beginFrame.
    return frame_;
}

void Input::complainOnce(std::string_view what, std::string_view name) const {
    std::string key = std::string(what) + ":" + std::string(name);
    // Queries often run every frame, so a bad name is logged once per kind, not on each call.
    if (!complained_.insert(key).second) return;
    Log::error("Input: no " + std::string(what) + " named '" + std::string(name) + "'");
}

void Input::setKeyState(std::string_view key, bool down) {
    std::string name = lowered(key);
    if (!knownKeys().count(name)) {
        complainOnce("key", key);
        return;
    }
    // Queued, not applied, so a key does not change state in the middle of a frame.
    pending_.push_back(Change{Kind::Key, std::move(name), down, 0});
}

void Input::setMouseButton(int button, bool down) {
    if (button < 0 || button > 2) {
        complainOnce("mouse button", std::to_string(button));
        return;
    }
    pending_.push_back(Change{Kind::Key, mouseKey(button), down, 0});
}

void Input::setVirtualAxis(std::string_view name, float value) {
    // clamp would let NaN through, so it becomes 0 here, and so do infinities.
    if (!std::isfinite(value)) value = 0;
    pending_.push_back(
        Change{Kind::Axis, std::string(name), false, std::clamp(value, -1.0f, 1.0f)});
}

void Input::pressVirtualButton(std::string_view name) {
    pending_.push_back(Change{Kind::Button, std::string(name), true, 0});
}

void Input::releaseVirtualButton(std::string_view name) {
    pending_.push_back(Change{Kind::Button, std::string(name), false, 0});
}

// Queues a release for whatever is held now and a zero for each moved axis, so the up edges come
// through the next beginFrame like other changes.
void Input::releaseAll() {
    for (auto& [name, s] : keys_)
        if (s.held) pending_.push_back(Change{Kind::Key, name, false, 0});
    for (auto& [name, s] : virtualButtons_)
        if (s.held) pending_.push_back(Change{Kind::Button, name, false, 0});
    for (auto& [name, v] : virtualAxes_)
        if (v != 0) pending_.push_back(Change{Kind::Axis, name, false, 0});
}

void Input::reportFocus(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    // Key releases may go to another window while focus is away, so held keys would otherwise
    // stick.
    if (!focused) releaseAll();
    if (focusHandler_) focusHandler_(focused);
}

void Input::setScript(std::unique_ptr<ScriptedInput> script) {
    script_ = std::move(script);
}

// Returns whether the change took effect. A repeated down for a held key returns false and keeps
// its first downFrame, so key repeat makes no new edge; an axis write returns true even when the
// value is the same.
bool Input::apply(const Change& c) {
    if (c.kind == Kind::Axis) {
        virtualAxes_[c.name] = c.value;
        return true;
    }
    State& s = (c.kind == Kind::Key ? keys_ : virtualButtons_)[c.name];
    if (s.held == c.down) return false;
    s.held = c.down;
    (c.down ? s.downFrame : s.upFrame) = frame_;
    return true;
}

void Input::beginUpdate(const TimeState& time) {
    beginFrame(time.realtime, time.frameCount);
    // Must follow beginFrame because it reads the fresh edges; the scene walk is skipped when no
    // key went down.
    if (keyWentDown_) pressKeyedButtons();
}

// For each key that went down, the first usable button bound to it in scene order (the active
// scene, then the objects kept across loads). Buttons a press opens wait for the next press.
void Input::pressKeyedButtons() {
    std::vector<Button*> chosen;
    std::set<std::string, std::less<>> used;
    Engine& engine = Engine::current();
    for (Scene* scene : {&engine.scene(), &engine.persistentScene()}) {
        for (auto& o : scene->objects()) {
            if (!o->activeInHierarchy() || o->destroyRequested()) continue;
            for (Button* b : o->getComponents<Button>()) {
                if (b->keys.empty() || !b->usable()) continue;
                bool pressed = false;
                // An unknown key name is logged once by keyDown and never presses.
                for (const std::string& k : b->keys) {
                    // A key already taken by an earlier button is skipped, so one key press
                    // reaches one button at most.
                    if (used.count(k) || !keyDown(k)) continue;
                    used.insert(k);
                    pressed = true;
                }
                if (pressed) chosen.push_back(b);
            }
        }
    }
    // Pressing waits until the walk is over, since a press may change the scene, and each Ref is
    // tested because an earlier press may destroy a later button.
    std::vector<Ref<Button>> refs(chosen.begin(), chosen.end());
    for (auto& b : refs)
        if (b) b->press();
}

void Input::beginFrame(double realtime, long long frame) {
    frame_ = frame;
    if (script_) script_->applyDue(realtime, *this);
    if (recorder_) {
        for (auto& c : pending_) {
            // A change held over from the last frame was already written then and must not be
            // written twice.
            if (c.recorded) continue;
            c.recorded = true;
            switch (c.kind) {
                case Kind::Key:
                    recorder_(realtime, (c.down ? "key-down " : "key-up ") + c.name);
                    break;
                case Kind::Button:
                    recorder_(realtime, (c.down ? "button-down " : "button-up ") + c.name);
                    break;
                case Kind::Axis: {
                    auto [it, added] = recordedAxes_.try_emplace(c.name, 0.0f);
                    // An axis is written only when its value differs from the last one written,
                    // with 0 as the starting value: 0, 0.5, 0.5, 0 writes 0.5 and then 0.
                    if (!added && it->second == c.value) break;
                    if (added && c.value == 0) break;
                    it->second = c.value;
                    char value[32];
                    // Nine significant digits are enough to read the same float back.
                    std::snprintf(value, sizeof value, "%.9g", c.value);
                    recorder_(realtime, "axis " + c.name + " " + value);
                    break;
                }
            }
        }
    }

    // A second change of the same key in one batch waits for the next frame, so that a quick
    // tap is never lost between two frames.
    std::vector<Change> later;
    std::set<std::pair<int, std::string>> changed;
    for (auto& c : pending_) {
        auto id = std::make_pair(static_cast<int>(c.kind), c.name);
        // If a key goes down and up in one batch, the down applies in this frame and the up in the
        // next. Axes are exempt, so the last value in the batch wins.
        if (c.kind != Kind::Axis && changed.count(id)) {
            later.push_back(std::move(c));
            continue;
        }
        // Only real changes count, so a redundant down does not delay the up that follows it.
        if (apply(c)) changed.insert(std::move(id));
    }
    pending_ = std::move(later);
    refreshButtons();
    keyWentDown_ = false;
    for (auto& [name, st] : keys_)
        if (st.downFrame == frame_) keyWentDown_ = true;
}

void Input::refreshButtons() {
    for (auto& [name, s] : virtualButtons_) buttons_[name];
    for (auto& [name, s] : buttons_) {
        bool held = false;
        if (auto it = virtualButtons_.find(name); it != virtualButtons_.end())
            held = it->second.held;
        for (const auto& b : kButtonKeys)
            if (name == b.button)
                for (const char* k : b.keys)
                    if (auto it = keys_.find(k); it != keys_.end()) held = held || it->second.held;
        // Held while any source holds it: if space and the virtual Jump are both down, letting go
        // of one makes no up edge.
        if (held == s.held) continue;
        s.held = held;
        (held ? s.downFrame : s.upFrame) = frame_;
    }
}

// Null means either an unknown name, which is logged, or a known key that has not changed yet; the
// queries read both as not pressed.
const Input::State* Input::keyState(std::string_view key) const {
    std::string name = lowered(key);
    if (!knownKeys().count(name)) {
        complainOnce("key", key);
        return nullptr;
    }
    auto it = keys_.find(name);
    return it == keys_.end() ? nullptr : &it->second;
}

const Input::State* Input::buttonState(std::string_view name) const {
    // A name outside kButtonKeys is known only once a change to it has been applied.
    auto it = buttons_.find(name);
    if (it == buttons_.end()) {
        complainOnce("button", name);
        return nullptr;
    }
    return &it->second;
}

bool Input::key(std::string_view k) const {
    const State* s = keyState(k);
    return s && s->held;
}
bool Input::keyDown(std::string_view k) const {
    const State* s = keyState(k);
    // True only during the frame whose number was stored, so the edge lasts one frame.
    return s && s->downFrame == now();
}
bool Input::keyUp(std::string_view k) const {
    const State* s = keyState(k);
    return s && s->upFrame == now();
}

bool Input::button(std::string_view name) const {
    const State* s = buttonState(name);
    return s && s->held;
}
bool Input::buttonDown(std::string_view name) const {
    const State* s = buttonState(name);
    return s && s->downFrame == now();
}
bool Input::buttonUp(std::string_view name) const {
    const State* s = buttonState(name);
    return s && s->upFrame == now();
}

float Input::keyboardAxis(std::string_view name) const {
    for (const auto& a : kAxisKeys) {
        if (name != a.axis) continue;
        float v = 0;
        auto held = [&](const char* k) {
            auto it = keys_.find(k);
            return it != keys_.end() && it->second.held;
        };
        // Opposite directions cancel to 0, and holding both keys of one side still counts once.
        if (std::any_of(a.negative.begin(), a.negative.end(), held)) v -= 1;
        if (std::any_of(a.positive.begin(), a.positive.end(), held)) v += 1;
        return v;
    }
    return 0;
}

float Input::axis(std::string_view name) const {
    auto it = virtualAxes_.find(name);
    bool keyed = std::any_of(kAxisKeys.begin(), kAxisKeys.end(),
                             [&](const AxisKeys& a) { return name == a.axis; });
    if (it == virtualAxes_.end() && !keyed) {
        complainOnce("axis", name);
        return 0;
    }
    // The virtual value and the keys add up before the clamp: 0.6 with "right" held gives 1, and
    // -0.4 gives 0.6.
    float v = (it == virtualAxes_.end() ? 0.0f : it->second) + keyboardAxis(name);
    return std::clamp(v, -1.0f, 1.0f);
}

float Input::getAxis(std::string_view name) {
    // service makes the Input on first use, so these calls work before one was added.
    return Engine::current().service<Input>().axis(name);
}
bool Input::getButton(std::string_view name) {
    return Engine::current().service<Input>().button(name);
}
bool Input::getButtonDown(std::string_view name) {
    return Engine::current().service<Input>().buttonDown(name);
}
bool Input::getButtonUp(std::string_view name) {
    return Engine::current().service<Input>().buttonUp(name);
}
bool Input::getKey(std::string_view key) {
    return Engine::current().service<Input>().key(key);
}
bool Input::getKeyDown(std::string_view key) {
    return Engine::current().service<Input>().keyDown(key);
}
bool Input::getKeyUp(std::string_view key) {
    return Engine::current().service<Input>().keyUp(key);
}
Vec2 Input::mousePosition() {
    return Engine::current().service<Input>().pointerPosition();
}
bool Input::getMouseButton(int button) {
    // The range test comes first, so an out-of-range button is simply false and its name is not
    // looked up or logged.
    return button >= 0 && button <= 2 && Engine::current().service<Input>().key(mouseKey(button));
}
bool Input::getMouseButtonDown(int button) {
    return button >= 0 && button <= 2 &&
           Engine::current().service<Input>().keyDown(mouseKey(button));
}
bool Input::getMouseButtonUp(int button) {
    return button >= 0 && button <= 2 && Engine::current().service<Input>().keyUp(mouseKey(button));
}

}  // namespace wf
