// The screenshot encoder: checksums against published values, and images that read back exactly,
// including ones whose data spans several stored blocks.

#include "app/core/PngWriter.h"
#include "tests/app/StoredPng.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using app::PngWriter;

namespace {

std::span<const uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

TEST(PngWriter, ChecksumsMatchKnownValues) {
    EXPECT_EQ(PngWriter::Crc32(Bytes("123456789")), 0xCBF43926u);
    EXPECT_EQ(PngWriter::Crc32(Bytes("")), 0u);
    EXPECT_EQ(PngWriter::Adler32(Bytes("Wikipedia")), 0x11E60398u);
    EXPECT_EQ(PngWriter::Adler32(Bytes("")), 1u);
}

TEST(PngWriter, ImagesReadBackExactly) {
    // 1x1; a small odd size; and one whose rows add up to more than one 65535-byte stored block.
    for (auto [w, h] : {std::pair{1, 1}, {3, 5}, {300, 120}}) {
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
        for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 7 + i / 4);
        const auto img = testpng::Decode(PngWriter::Encode(w, h, rgba));
        ASSERT_TRUE(img) << w << "x" << h;
        EXPECT_EQ(img->width, w);
        EXPECT_EQ(img->height, h);
        EXPECT_EQ(img->rgba, rgba) << w << "x" << h;
    }
}

TEST(PngWriter, WriteReportsAnUnwritablePath) {
    const std::vector<uint8_t> pixel{1, 2, 3, 4};
    std::string error;
    EXPECT_FALSE(PngWriter::Write("/nonexistent-folder/shot.png", 1, 1, pixel, error));
    EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos);

    const std::string path = ::testing::TempDir() + "zarbo-png-test.png";
    ASSERT_TRUE(PngWriter::Write(path, 1, 1, pixel, error)) << error;
    const auto img = testpng::Read(path);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->rgba, pixel);
    std::filesystem::remove(path);
}

} // namespace
