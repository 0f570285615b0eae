/*
 * Feeds encoded pictures built in memory to PictureDecoder::Decode and checks what comes back.
 * Each call takes the bytes, a name and optionally limits; the result holds either a Picture with
 * its size and RGBA bytes, or no Picture and an Error text. The tests go from accepted formats,
 * through refused ones, to the limit on width and height, which is judged from the header alone.
 * They share no state, so they can run in any order.
 */
#include "engine/net/picture_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/test_pictures.h"

namespace {

using engine::PictureDecoder;

// A 2x2 GIF with a two-colour palette.
std::string Gif() {
    const unsigned char bytes[] = {'G', 'I',  'F', '8', '9', 'a', 2,    0,    2,    0, 0x80, 0,
                                   0,   0xff, 0,   0,   0,   0,   0xff, ',',  0,    0, 0,    0,
                                   2,   0,    2,   0,   0,   2,   2,    0x84, 0x51, 0, ';'};
    // The length is passed because the bytes contain zeros: a string made from the pointer alone
    // would stop at the first one.
    return {reinterpret_cast<const char*>(bytes), sizeof bytes};
}

TEST(PictureDecoder, PngDecodesToRgbaRowsTopToBottom) {
    const auto result = PictureDecoder::Decode(test_pictures::QuadPng(), "quad");
    // This has to be an ASSERT, as the lines below dereference Picture and must not run when it is
    // empty.
    ASSERT_TRUE(result.Picture) << result.Error;
    EXPECT_TRUE(result.Error.empty());
    EXPECT_EQ(result.Picture->Name, "quad");
    EXPECT_EQ(result.Picture->Width, 2);
    EXPECT_EQ(result.Picture->Height, 2);
    // Comparing the whole buffer pins the row order, the channel order and the length at once: 2 x
    // 2 pixels of 4 bytes make 16.
    EXPECT_EQ(result.Picture->Rgba, test_pictures::Quad());
}

TEST(PictureDecoder, GreyPngGainsOpaqueAlpha) {
    // Three pixels in one row with one channel each. A grey value fills red, green and blue and is
    // followed by 255, so 100 becomes 100, 100, 100, 255.
    const auto result = PictureDecoder::Decode(test_pictures::Png(3, 1, 1, {0, 100, 255}), "grey");
    ASSERT_TRUE(result.Picture) << result.Error;
    const std::vector<std::uint8_t> expected = {0, 0, 0, 255, 100, 100, 100, 255, 255, 255, 255, 255};
    EXPECT_EQ(result.Picture->Rgba, expected);
}

TEST(PictureDecoder, JpegDecodesWithItsSize) {
    // A single flat colour keeps the loss from JPEG compression small, so the narrow tolerance
    // below can hold.
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 16 * 8; ++i)
        pixels.insert(pixels.end(), {250, 120, 10});
    const auto result = PictureDecoder::Decode(test_pictures::Jpeg(16, 8, 3, pixels), "orange");
    ASSERT_TRUE(result.Picture) << result.Error;
    EXPECT_EQ(result.Picture->Width, 16);
    EXPECT_EQ(result.Picture->Height, 8);
    // Checked before indexing: 16 x 8 pixels of 4 bytes are 512.
    ASSERT_EQ(result.Picture->Rgba.size(), 16u * 8u * 4u);
    // Lossy, so near the colour rather than equal to it.
    EXPECT_NEAR(result.Picture->Rgba[0], 250, 8);
    EXPECT_NEAR(result.Picture->Rgba[1], 120, 8);
    EXPECT_NEAR(result.Picture->Rgba[2], 10, 8);
    // Exact, unlike the colours: JPEG stores no alpha, so the decoder supplies it and no loss
    // applies.
    EXPECT_EQ(result.Picture->Rgba[3], 255);
}

TEST(PictureDecoder, RefusesEverythingButPngAndJpeg) {
    const auto& quad = test_pictures::Quad();
    const std::string png = test_pictures::QuadPng();
    const struct {
        const char* Name;
        std::string Bytes;
    } cases[] = {
        {"empty", ""},
        {"bmp", test_pictures::Bmp(2, 2, 4, quad)},
        {"tga", test_pictures::Tga(2, 2, 4, quad)},
        {"gif", Gif()},
        {"garbage", "this is not a picture at all, just words"},
        {"png signature then garbage", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, '\x5a')},
        {"truncated png", png.substr(0, png.size() / 2)},
        {"jpeg signature then garbage", std::string("\xff\xd8\xff\xe0", 4) + std::string(64, '\x11')},
        {"xml", "<?xml version=\"1.0\"?><ads/>"},
    };
    // Both halves of a refusal are checked, a missing picture and a stated reason. EXPECT lets the
    // remaining cases run after one fails.
    for (const auto& c : cases) {
        const auto result = PictureDecoder::Decode(c.Bytes, c.Name);
        EXPECT_FALSE(result.Picture) << c.Name;
        EXPECT_FALSE(result.Error.empty()) << c.Name;
    }
}

TEST(PictureDecoder, ChecksTheHeaderSizeBeforeDecoding) {
    // Only a header: were it decoded, the failure would be about missing data, not the size.
    const auto huge = PictureDecoder::Decode(test_pictures::PngHeaderOnly(5000, 5000), "huge");
    EXPECT_FALSE(huge.Picture);
    EXPECT_NE(huge.Error.find("too large: 5000x5000"), std::string::npos) << huge.Error;

    // One side over the limit is enough, however few pixels the picture has in all.
    const auto wide = PictureDecoder::Decode(test_pictures::PngHeaderOnly(4097, 1), "wide");
    EXPECT_NE(wide.Error.find("too large"), std::string::npos) << wide.Error;
}

TEST(PictureDecoder, DefaultLimitIsWhatTheWidgetsCanShow) {
    // Nothing on the 1920 x 1080 reference canvas shows more than 2048 pixels a side; a picture
    // that declares more would only cost memory (16 MB of pixels at 2048, 64 MB at 4096).
    EXPECT_EQ(PictureDecoder::Limits{}.MaxSide, 2048);
    const auto bomb = PictureDecoder::Decode(test_pictures::PngHeaderOnly(4096, 4096), "bomb");
    EXPECT_FALSE(bomb.Picture);
    EXPECT_NE(bomb.Error.find("too large: 4096x4096"), std::string::npos) << bomb.Error;
    // One pixel past 2048, while the other side is far below it.
    const auto wide = PictureDecoder::Decode(test_pictures::PngHeaderOnly(2049, 16), "wide");
    EXPECT_NE(wide.Error.find("too large"), std::string::npos) << wide.Error;
}

TEST(PictureDecoder, SideLimitIsInclusive) {
    // The 289 values serve all three pictures: the first 256 fill the 16 x 16 one, the first 17
    // the 1 x 17 one.
    const std::vector<std::uint8_t> grey(17 * 17, 90);
    const PictureDecoder::Limits limits{.MaxSide = 16};
    const auto atLimit = PictureDecoder::Decode(
        test_pictures::Png(16, 16, 1, {grey.begin(), grey.begin() + 256}), "16", limits);
    EXPECT_TRUE(atLimit.Picture) << atLimit.Error;
    const auto over = PictureDecoder::Decode(test_pictures::Png(17, 17, 1, grey), "17", limits);
    EXPECT_FALSE(over.Picture);
    // Width 1 is within the limit, so this refusal can only come from the height.
    const auto tall = PictureDecoder::Decode(test_pictures::Png(1, 17, 1, {grey.begin(), grey.begin() + 17}),
                                             "tall", limits);
    EXPECT_FALSE(tall.Picture);
}

}  // namespace
