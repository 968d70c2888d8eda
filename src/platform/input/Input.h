#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"
#include "platform/engine/Engine.h"

namespace wf {

class ScriptedInput;

// Keyboard, mouse, the virtual axes and buttons of the on-screen controls, and the scripted
// input of headless runs.
//
// Backends and tests feed state changes at any time; they take effect together at the start of
// the next frame's input step, so a key that went down is "down this frame" for exactly that one
// frame. A key pressed and released between two frames is still seen held for one frame.
//
// Keys are named in lower case: "a".."z", "0".."9", "space", "return", "escape", "tab",
// "backspace", "delete", "up", "down", "left", "right", "left ctrl", "right ctrl",
// "left shift", "right shift", "left alt", "right alt", "f1".."f12", "mouse 0".."mouse 2".
// Virtual axes: "Horizontal" (on-screen control plus left/right or a/d, -1..1) and "Vertical"
// (plus down/up or s/w). Virtual buttons: "Jump" (or space), "Submit" (or return), "Cancel"
// (or escape); any other name becomes a button once a control presses it.
class Input : public EngineSystem {
public:
    Input();
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Called by the engine once per frame, before the every-frame hooks; realtime in seconds.
    void beginFrame(double realtime, long long frame);
    void attached(const TimeState& time) override { frame_ = time.frameCount; }
    // Takes the frame's input, then presses the buttons bound to keys that went down.
    void beginUpdate(const TimeState& time) override;

    // Game code: read the current engine's input. Call from any hook of a running frame.
    static float getAxis(std::string_view name);
    static bool getButton(std::string_view name);
    static bool getButtonDown(std::string_view name);
    static bool getButtonUp(std::string_view name);
    static bool getKey(std::string_view key);
    static bool getKeyDown(std::string_view key);
    static bool getKeyUp(std::string_view key);
    // Window pixels, origin at the bottom left.
    static Vec2 mousePosition();
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);

    // The same questions asked of this input. Unknown names log an error once and read as idle.
    float axis(std::string_view name) const;
    bool button(std::string_view name) const;
    bool buttonDown(std::string_view name) const;
    bool buttonUp(std::string_view name) const;
    bool key(std::string_view key) const;
    bool keyDown(std::string_view key) const;
    bool keyUp(std::string_view key) const;
    Vec2 pointerPosition() const { return mouse_; }

    // Feeding, for backends and tests; applied at the next beginFrame. Unknown keys log an error.
    void setKeyState(std::string_view key, bool down);
    // The on-screen control's share of an axis, clamped to -1..1.
    void setVirtualAxis(std::string_view name, float value);
    void pressVirtualButton(std::string_view name);
    void releaseVirtualButton(std::string_view name);
    // Window pixels; takes effect at once (positions have no edges to miss).
    void setMousePosition(Vec2 position) { mouse_ = position; }
    void setMouseButton(int button, bool down);
    // Lets every held key and button go (a lost window focus); applied at the next beginFrame.
    void releaseAll();
    // The window lost or got back the player's focus. A loss lets everything held go. Only a
    // change reaches the focus handler (the game starts focused), at once, on this thread.
    void reportFocus(bool focused);
    bool focused() const { return focused_; }
    // Who hears of focus changes (the application-state notifier, in the game); empty: nobody.
    using FocusHandler = std::function<void(bool focused)>;
    void setFocusHandler(FocusHandler handler) { focusHandler_ = std::move(handler); }

    // Closes the full-screen advert on the screen, as its close button does; false when none
    // is up or nothing shows adverts (no closer set).
    using AdvertCloser = std::function<bool()>;
    void setAdvertCloser(AdvertCloser closer) { advertCloser_ = std::move(closer); }
    bool closeAdvert() const { return advertCloser_ && advertCloser_(); }

    // The script of a headless run; its due events are fed at each beginFrame. Null to drop it.
    void setScript(std::unique_ptr<ScriptedInput> script);
    ScriptedInput* script() const { return script_.get(); }

    static bool isKnownKey(std::string_view key);

    // Recording: every change fed from now on is written as a scripted-input line ("key-down
    // right", "axis Horizontal 0.5", ...) with the real time of the frame that applies it, so
    // that a script of those lines, played with the same frame times, feeds the same frames.
    using Recorder = std::function<void(double realtime, const std::string& line)>;
    void setRecorder(Recorder recorder) { recorder_ = std::move(recorder); }

private:
    struct State {
        bool held = false;
        long long downFrame = -1;
        long long upFrame = -1;
    };
    enum class Kind { Key, Button, Axis };
    struct Change {
        Kind kind;
        std::string name;
        bool down = false;
        float value = 0;
        bool recorded = false;
    };
    using StateMap = std::map<std::string, State, std::less<>>;

    long long now() const;
    bool apply(const Change& c);
    void refreshButtons();
    void pressKeyedButtons();
    const State* buttonState(std::string_view name) const;
    const State* keyState(std::string_view key) const;
    float keyboardAxis(std::string_view name) const;
    void complainOnce(std::string_view what, std::string_view name) const;

    Recorder recorder_;
    std::map<std::string, float, std::less<>> recordedAxes_;
    StateMap keys_;
    StateMap virtualButtons_;  // as the on-screen controls hold them
    StateMap buttons_;         // controls and mapped keys together
    std::map<std::string, float, std::less<>> virtualAxes_;
    std::vector<Change> pending_;
    bool keyWentDown_ = false;  // some key went down at the last beginFrame
    Vec2 mouse_{};
    long long frame_ = 0;
    std::unique_ptr<ScriptedInput> script_;
    bool focused_ = true;
    FocusHandler focusHandler_;
    AdvertCloser advertCloser_;
    mutable std::set<std::string, std::less<>> complained_;
};

}  // namespace wf
