#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace wf::test {

// The values that outlive a test: process-wide settings of the engine and the game (the static
// values, the crowd's settings and lists, the ad networks, the bound progress store, the log's
// sinks, the random sequence). Each library's part of the test support names its own values
// (EngineValues.cpp, PlatformValues.cpp, CoreValues.cpp, CrowdValues.cpp); a test program has
// the parts of the libraries it links.
//
// Every test runs inside a guard (TestMain.cpp): a test that leaves one of these values other
// than it found it fails with the value's name, and the value is put back for the next test. A
// test that changes them on purpose holds a ProcessGuard of its own (a SceneHarness holds one),
// which puts everything back when it goes.
class ProcessGuard {
public:
    // How a value is read (as text: compared and shown) and saved (the save returns what puts
    // the value back). `blame` false: the value moves by itself as the game runs (the random
    // sequence); it is put back but never fails a test.
    struct Value {
        std::string name;
        std::function<std::string()> read;
        std::function<std::function<void()>()> save;
        bool blame = true;
    };
    // Names a value for every guard made after it (from the parts' static initialisers).
    static bool watch(Value value);
    // A variable that can be copied and assigned back, compared by its text (valueText).
    template <class T>
    static bool watchVariable(std::string name, T& variable) {
        return watch({std::move(name), [&variable] { return valueText(variable); },
                      [&variable] {
                          return std::function<void()>(
                              [&variable, saved = variable] { variable = saved; });
                      },
                      true});
    }

    // How the watched variables read: numbers and words as they are, lists by their length.
    template <class T>
    static std::string valueText(const T& v) {
        if constexpr (std::is_same_v<T, bool>)
            return v ? "true" : "false";
        else if constexpr (std::is_enum_v<T>)
            return std::to_string(static_cast<long long>(v));
        else if constexpr (std::is_arithmetic_v<T>)
            return std::to_string(v);
        else if constexpr (std::is_same_v<T, std::string>)
            return '"' + v + '"';
        else if constexpr (std::is_same_v<T, std::filesystem::path>)
            return v.string();
        else if constexpr (requires {
                               v.has_value();
                               *v;
                           })
            return v ? valueText(*v) : "none";
        else if constexpr (requires {
                               v.size();
                               v.begin();
                           })
            return std::to_string(v.size()) + " entries";
        else
            return v ? "set" : "none";  // handles: whether they name something
    }

    ProcessGuard();
    ~ProcessGuard();
    ProcessGuard(const ProcessGuard&) = delete;
    ProcessGuard& operator=(const ProcessGuard&) = delete;

    // "name: before -> now" for every blamed value that is not as it was when the guard was made.
    std::vector<std::string> changed() const;
    // Puts every value back as it was when the guard was made.
    void restore();

private:
    struct Saved {
        const Value* value;
        std::string text;
        std::function<void()> putBack;
    };
    std::vector<Saved> saved_;
};

}  // namespace wf::test
