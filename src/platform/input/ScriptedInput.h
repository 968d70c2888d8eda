#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

class Input;

// Input for headless runs, read from a small text file: one event per line,
//
//   <seconds> <command> <arguments>
//
// where <seconds> is real time since the start of the run (the event is fed at the first frame
// whose clock has reached it; lines need not be in order). Blank lines and lines starting with
// '#' are ignored, and so is the rest of a line after " #". Commands:
//
//   0.50 key-down right           a key goes down (key names as in Input.h, e.g. "left ctrl")
//   1.00 key-up right             it goes up
//   1.10 key space                a tap: down, and up again one frame later
//   1.20 button Jump              a tap of a virtual button
//   1.30 button-down Jump         a virtual button is held ...
//   1.80 button-up Jump           ... and let go
//   2.00 axis Horizontal 1        a virtual axis is set (-1..1) until set again
//   3.00 click Canvas/PauseButton the UI button at that object path is pressed (active scene,
//                                 then the objects kept across scene loads)
//   4.00 focus-lost               the game's window loses the player's focus (another app is
//                                 in front) ...
//   6.00 focus-gained             ... and gets it back
//   0.00 adverts-wait             full-screen adverts stay on the screen until a close-ad,
//                                 as in a window (headless they otherwise end by the ad
//                                 networks' settings); anywhere in the file, for the whole run
//   7.00 close-ad                 the player closes the full-screen advert on the screen
//   9.00 quit                     the run ends
//
// A click on a missing or unusable button, or a close-ad with no advert up, is logged as an
// error and does nothing else.
class ScriptedInput {
public:
    enum class Command {
        KeyDown,
        KeyUp,
        Key,
        ButtonDown,
        ButtonUp,
        Button,
        Axis,
        Click,
        FocusLost,
        FocusGained,
        AdvertsWait,
        CloseAd,
        Quit
    };
    struct Event {
        double time = 0;
        Command command = Command::Quit;
        std::string name;  // key, button, axis or object path
        float value = 0;   // axis value
        int line = 0;
    };

    // Null on failure, with `error` set to "<source>:<line>: expected ...".
    static std::unique_ptr<ScriptedInput> parse(std::string_view text, std::string_view source,
                                                std::string& error);
    // The largest script file read (an hour of play is well below it).
    static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;
    // Reads and parses a regular file of at most kMaxFileBytes; the messages name the file as
    // given.
    static std::unique_ptr<ScriptedInput> load(const std::filesystem::path& file,
                                               std::string& error);

    // In the order they are fed (by time, then by line).
    const std::vector<Event>& events() const { return events_; }
    // True once every event has been fed.
    bool finished() const { return next_ >= events_.size(); }
    // Real seconds of the last event (0 for an empty script).
    double endTime() const { return events_.empty() ? 0 : events_.back().time; }

    // Feeds the events due at `realtime` (seconds) into `input`; called by Input::beginFrame.
    void applyDue(double realtime, Input& input);
    // Adds a click of the button at `path` at `time`, after the events not yet fed (a window's
    // play being recorded feeds its clicks this way, at the same point of a frame as a replay).
    void addClick(double time, std::string path);
    // Adds a close of the full-screen advert at `time`, likewise.
    void addCloseAd(double time);
    // True when the file asks full-screen adverts to wait for its close-ad lines.
    bool advertsWait() const { return advertsWait_; }

private:
    void apply(const Event& e, Input& input) const;
    void addEvent(Event e);

    std::vector<Event> events_;
    size_t next_ = 0;
    bool advertsWait_ = false;
};

}  // namespace wf
