// Feeds arbitrary text to the scripted-input parser: it must accept it or name the bad line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/input/ScriptedInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto script = wf::ScriptedInput::parse(text, "fuzz.txt", error);
    if (!script && error.rfind("fuzz.txt:", 0) != 0) __builtin_trap();
    return 0;
}
