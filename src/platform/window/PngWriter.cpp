/*
 * Encodes an ARGB image as a PNG in memory and then writes it to disk in one go. write() unpacks
 * the pixels into RGB rows, compresses them with zlib and wraps the result in chunks through
 * putChunk(), which uses putU32() for lengths and checksums. The file is opened only after the
 * encoding has worked, so a failed compression leaves an existing file as it was.
 */
#include "platform/window/PngWriter.h"

#include <zlib.h>

#include <cstring>
#include <fstream>
#include <vector>

namespace wf {
namespace {

// PNG stores integers with the high byte first: 0x01020304 is appended as 01 02 03 04.
void putU32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(v >> shift));
}

// The length counts the data alone, while the checksum covers the type and the data, hence the
// size + 4 below.
void putChunk(std::vector<unsigned char>& out, const char type[4], const unsigned char* data,
              size_t size) {
    putU32(out, static_cast<std::uint32_t>(size));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, out.data() + start, static_cast<uInt>(size + 4));
    putU32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

bool PngWriter::write(const std::filesystem::path& file, int width, int height,
                      const std::uint32_t* argb, int pitch, std::string& error) {
    // The pitch counts pixels, not bytes, and may exceed the width; the extra pixels of a row are
    // skipped.
    if (width <= 0 || height <= 0 || !argb || pitch < width) {
        error = "nothing to write (empty image)";
        return false;
    }
    // Each row: filter type 0 (none), then RGB.
    std::vector<unsigned char> raw;
    // One filter byte and three colour bytes a pixel: a 2 x 2 image takes 2 * (1 + 6) = 14 bytes.
    raw.reserve(static_cast<size_t>(height) * (1 + 3 * static_cast<size_t>(width)));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const std::uint32_t* row = argb + static_cast<size_t>(y) * pitch;
        for (int x = 0; x < width; ++x) {
            raw.push_back(static_cast<unsigned char>(row[x] >> 16));
            raw.push_back(static_cast<unsigned char>(row[x] >> 8));
            raw.push_back(static_cast<unsigned char>(row[x]));
        }
    }
    // compressBound() gives the worst case; compress2() then lowers packedSize to the real length,
    // which is what the IDAT chunk must use instead of packed.size().
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) !=
        Z_OK) {
        error = "could not compress the image";
        return false;
    }

    std::vector<unsigned char> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> header;
    putU32(header, static_cast<std::uint32_t>(width));
    putU32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(),
                  {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter set, no interlace
    putChunk(png, "IHDR", header.data(), header.size());
    putChunk(png, "IDAT", packed.data(), packedSize);
    putChunk(png, "IEND", nullptr, 0);

    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot open " + file.string() + " for writing";
        return false;
    }
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out) {
        error = "could not write " + file.string();
        return false;
    }
    return true;
}

}  // namespace wf
