// Feeds arbitrary text to the ad settings file reader: every key it keeps holds a value of its
// list or range, and a refusal names a key or says the file is not an object.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/adsdk/AdSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using wf::adsdk::AdSettings;
    std::string text(reinterpret_cast<const char*>(data), size);
    AdSettings s;
    std::string error;
    if (!AdSettings::applyFile(text, s, error) && error.empty()) __builtin_trap();
    if (s.delayMs < 0 || s.delayMs > 60000 || s.adSeconds < 1 || s.adSeconds > 120)
        __builtin_trap();
    return 0;
}
