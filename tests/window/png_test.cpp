/*
 * Writes small images through PngWriter and checks the result independently of it: the first test
 * walks the file's chunks by hand, recomputes their checksums with zlib and inflates the pixel
 * data to compare it byte by byte. The second test covers the failure path, where write returns
 * false and fills the error string.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/window/PngWriter.h"
#include "support/TempDir.h"

namespace wf::test {
namespace {

std::uint32_t be32(const unsigned char* p) {
    // Each byte is widened before shifting: a plain unsigned char promotes to int, and 0x89 << 24
    // would not fit in it.
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

TEST(PngWriter, WritesChunksThatCheckAndRowsThatInflateToThePixels) {
    TempDir dir;
    auto file = dir.path() / "shot.png";
    // A 3x2 image in a buffer 4 pixels wide: the pitch column must not leak into the file.
    const std::uint32_t argb[] = {0xffff0000, 0xff00ff00, 0xff0000ff, 0xdeadbeef,
                                  0x80102030, 0xff000000, 0xffffffff, 0xdeadbeef};
    std::string error;
    ASSERT_TRUE(PngWriter::write(file, 3, 2, argb, 4, error)) << error;

    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> png((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(png.size(), 8u);
    const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    ASSERT_TRUE(std::equal(signature, signature + 8, png.begin()));

    std::vector<std::string> types;
    std::vector<unsigned char> idat;
    // A chunk is length, type, data and checksum, so 12 bytes plus data; the empty IEND just meets
    // this bound. IHDR's 13 data bytes move at from 8 to 33.
    for (size_t at = 8; at + 12 <= png.size();) {
        std::uint32_t len = be32(&png[at]);
        ASSERT_LE(at + 12 + len, png.size());
        std::string type(png.begin() + at + 4, png.begin() + at + 8);
        types.push_back(type);
        // The checksum covers the type and the data but not the length field, hence the start at 4
        // and len + 4 bytes.
        uLong crc = crc32(0, &png[at + 4], len + 4);
        EXPECT_EQ(be32(&png[at + 8 + len]), crc) << type;
        if (type == "IHDR") {
            EXPECT_EQ(be32(&png[at + 8]), 3u);
            EXPECT_EQ(be32(&png[at + 12]), 2u);
            EXPECT_EQ(png[at + 16], 8);  // bits per channel
            EXPECT_EQ(png[at + 17], 2);  // RGB
        }
        if (type == "IDAT") idat.insert(idat.end(), &png[at + 8], &png[at + 8 + len]);
        at += 12 + len;
    }
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));

    // Each row is a filter byte, 0 for unfiltered, then three RGB pixels: 20 bytes in all. Alpha
    // is dropped without scaling the colour, so 0x80102030 becomes 16, 32, 48.
    std::vector<unsigned char> rows(2 * (1 + 3 * 3));
    uLongf size = rows.size();
    ASSERT_EQ(uncompress(rows.data(), &size, idat.data(), idat.size()), Z_OK);
    // uncompress sets size to the bytes produced, so this catches a stream that is too short.
    ASSERT_EQ(size, rows.size());
    const std::vector<unsigned char> expected{0, 255, 0,  0,  0, 255, 0, 0,   0,   255,
                                              0, 16,  32, 48, 0, 0,   0, 255, 255, 255};
    EXPECT_EQ(rows, expected);
}

TEST(PngWriter, ReportsAFileItCannotWrite) {
    const std::uint32_t one = 0xff000000;
    std::string error;
    EXPECT_FALSE(PngWriter::write("/nonexistent-folder/shot.png", 1, 1, &one, 1, error));
    EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos);
}

}  // namespace
}  // namespace wf::test
