#pragma once
#include <ostream>
#include <string>

namespace wf {

class Engine;
class ScriptedInput;
class WindowInput;

// Writes what the player does in the window as scripted input (keys, virtual buttons and axes,
// clicks), each line with the real time of the frame that takes it. Clicks are then pressed
// through a script at the start of the next frame rather than between frames, where a replay
// presses them too; with frames of the headless length (Engine::frame()) and loads that wait
// (Engine::Config::waitForLoads), a headless run of the file with the same seed sees the same
// frames. The file asks a replay's full-screen adverts to wait for their close (adverts-wait),
// and the player's close of one is recorded and carried out the same way as a click
// (closeAdvert). Lives as long as the window runs; when it goes, the file ends with a quit at the
// clock of the last frame played.
class InputRecorder {
public:
    InputRecorder(Engine& engine, WindowInput& window, std::ostream& out);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // The player closed the full-screen advert: it closes at the start of the next frame, and
    // the file says so. A second close before then is the same close.
    void closeAdvert();

private:
    void write(double time, const char* command, const std::string& rest);

    Engine& engine_;
    WindowInput& window_;
    std::ostream& out_;
    ScriptedInput* clicks_ = nullptr;
    double closeAt_ = -1;  // the clock of the close last recorded
};

}  // namespace wf
