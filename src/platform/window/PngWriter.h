#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace wf {

// Writes screenshots as 8-bit RGB PNG files (alpha dropped: the window is opaque).
class PngWriter {
public:
    // `argb` holds `height` rows of `pitch` pixels in ARGB8888. False with `error` on failure.
    static bool write(const std::filesystem::path& file, int width, int height,
                      const std::uint32_t* argb, int pitch, std::string& error);
};

}  // namespace wf
