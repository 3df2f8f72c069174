#include "platform/images.h"
#include "platform/module.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <climits>
#include <unistd.h>

using namespace test_images;
using testing_support::TempDir;

namespace {

std::vector<uint32_t> PixelsOf(const std::string& bytes) {
    HBITMAP b = DecodeImage(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    if (!b) return {};
    std::vector<uint32_t> pixels(b->Pixels.begin(), b->Pixels.end());
    pixels.insert(pixels.begin(), {uint32_t(b->Width), uint32_t(b->Height)});
    DeleteObject(b);
    return pixels;
}

bool Decodes(const std::string& bytes) {
    HBITMAP b = DecodeImage(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    if (b) DeleteObject(b);
    return b != nullptr;
}

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += char(v);
    return s;
}

// Decoded: width, height, then the pixels row by row.
using TPixels = std::vector<uint32_t>;

struct TPngCase {
    const char* Name;
    TPngImage Image;
    TPixels Expected;
};

TEST(ImageTest, PngColourTypesAndDepths) {
    const png_color red{255, 0, 0}, blue{0, 0, 255};
    const TPngCase cases[] = {
        {"gray 8", {2, 1, PNG_COLOR_TYPE_GRAY, 8, {Bytes({0x00, 0x80})}}, {2, 1, 0, 0x808080}},
        {"gray 1", {3, 1, PNG_COLOR_TYPE_GRAY, 1, {Bytes({0xA0})}}, {3, 1, 0xFFFFFF, 0, 0xFFFFFF}},
        {"rgb 16",
         {1, 1, PNG_COLOR_TYPE_RGB, 16, {Bytes({0x12, 0x34, 0xAB, 0xCD, 0xFF, 0xFF})}},
         {1, 1, 0x12ABFF}},
        {"palette 4",
         {2, 1, PNG_COLOR_TYPE_PALETTE, 4, {Bytes({0x01})}, {red, blue}},
         {2, 1, 0xFF0000, 0x0000FF}},
        // A fully transparent entry shows white; an opaque one its colour.
        {"palette with tRNS",
         {2, 1, PNG_COLOR_TYPE_PALETTE, 8, {Bytes({0, 1})}, {red, blue}, {0, 255}},
         {2, 1, 0xFFFFFF, 0x0000FF}},
        {"rgba over white",
         {2, 1, PNG_COLOR_TYPE_RGBA, 8, {Bytes({0, 0, 0, 0x80, 10, 20, 30, 0xFF})}},
         {2, 1, 0x7F7F7F, 0x0A141E}},
        {"gray alpha", {1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {Bytes({0, 0})}}, {1, 1, 0xFFFFFF}},
        {"interlaced rgb",
         {3,
          2,
          PNG_COLOR_TYPE_RGB,
          8,
          {Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9}), Bytes({10, 11, 12, 13, 14, 15, 16, 17, 18})},
          {},
          {},
          true},
         {3, 2, 0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F, 0x101112}},
    };
    for (const TPngCase& c : cases) {
        const std::string file = Png(c.Image);
        ASSERT_FALSE(file.empty()) << c.Name;
        EXPECT_EQ(PixelsOf(file), c.Expected) << c.Name;
    }
    EXPECT_EQ(LiveGdiObjects(), 0);
}

TEST(ImageTest, BmpLayouts) {
    const TPixels six = {0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F, 0x101112};
    TPixels expected = {3, 2};
    expected.insert(expected.end(), six.begin(), six.end());
    // Three 24-bit pixels are 9 bytes, padded to 12 per row.
    EXPECT_EQ(PixelsOf(Bmp(3, 2, 24, six)), expected);
    EXPECT_EQ(PixelsOf(Bmp(3, -2, 24, six)), expected);
    EXPECT_EQ(PixelsOf(Bmp(3, 2, 32, six)), expected);
    EXPECT_EQ(PixelsOf(Bmp(3, -2, 32, six)), expected);
    // Bit fields in another order, after a 40-byte header and inside a 124-byte one.
    EXPECT_EQ(PixelsOf(Bmp(3, 2, 32, six, true, 0xFF, 0xFF00, 0xFF0000)), expected);
    EXPECT_EQ(PixelsOf(Bmp(3, 2, 32, six, true, 0xFF, 0xFF00, 0xFF0000, 124)), expected);
    // Five-bit channels (31, 0, 16) are widened to the full range (255, 0, 132).
    EXPECT_EQ(PixelsOf(Bmp(1, 1, 32, {0x1F0010}, true, 0x7C00, 0x03E0, 0x001F)),
              (TPixels{1, 1, 0xFF0084}));
    EXPECT_EQ(LiveGdiObjects(), 0);
}

TEST(ImageTest, MalformedBmpIsRefused) {
    const std::string good = Bmp(3, 2, 24, TPixels(6, 0x123456));
    ASSERT_TRUE(Decodes(good));
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(Decodes(good.substr(0, n))) << "cut to " << n << " bytes";

    struct TPatch {
        const char* Name;
        size_t At;
        uint32_t Value;
        int Width; // 2: a 16-bit field, 4: a 32-bit one
    };
    const TPatch patches[] = {
        {"zero width", 18, 0, 4},
        {"negative width", 18, uint32_t(-3), 4},
        {"zero height", 22, 0, 4},
        {"most negative height", 22, 0x80000000u, 4},
        {"two planes", 26, 2, 2},
        {"8 bits", 28, 8, 2},
        {"16 bits", 28, 16, 2},
        {"run-length compressed", 30, 1, 4},
        {"bit fields at 24 bits", 30, 3, 4},
        {"pixels past the end", 10, uint32_t(good.size() - 10), 4},
        {"offset near 4 GiB", 10, 0xFFFFFFF0u, 4},
        {"old 12-byte header", 14, 12, 4},
        {"header larger than the file", 14, 4096, 4},
        {"taller than the data", 22, 3, 4},
        {"width that overflows a row", 18, 0x7FFFFFFF, 4},
    };
    for (const TPatch& p : patches) {
        std::string bad = good;
        if (p.Width == 2)
            Put16(bad, p.At, p.Value);
        else
            Put32(bad, p.At, p.Value);
        EXPECT_FALSE(Decodes(bad)) << p.Name;
    }
    EXPECT_FALSE(Decodes(Bmp(1, 1, 32, {0}, true, 0x00FF00FF, 0xFF00, 0xFF))) << "split mask";
    // Refused for its size alone, though every byte is there.
    EXPECT_FALSE(Decodes(Bmp(MaxImageSide + 1, 1, 24, TPixels(MaxImageSide + 1))));
    EXPECT_TRUE(Decodes(Bmp(MaxImageSide, 1, 24, TPixels(MaxImageSide))));
    EXPECT_EQ(LiveGdiObjects(), 0);
}

TEST(ImageTest, MalformedPngIsRefused) {
    TPngImage image{4, 4, PNG_COLOR_TYPE_RGB, 8, std::vector<std::string>(4, std::string(12, 'x'))};
    const std::string good = Png(image);
    ASSERT_TRUE(Decodes(good));
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(Decodes(good.substr(0, n))) << "cut to " << n << " bytes";
    // A changed byte in the image data breaks its checksum.
    std::string flipped = good;
    flipped[good.find("IDAT") + 6] ^= 0x40;
    EXPECT_FALSE(Decodes(flipped));
    EXPECT_FALSE(Decodes(std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, '\0')));

    const TPngImage wide{
        MaxImageSide + 1, 1, PNG_COLOR_TYPE_GRAY, 1, {std::string((MaxImageSide + 8) / 8, '\0')}};
    EXPECT_FALSE(Decodes(Png(wide)));
    // The same rows with the data cut short after the header.
    TPngImage tall{1, 16000, PNG_COLOR_TYPE_RGBA, 8, std::vector<std::string>(16000, "zzzz")};
    std::string claim = Png(tall);
    EXPECT_TRUE(Decodes(claim));
    claim.resize(claim.find("IDAT") + 40);
    EXPECT_FALSE(Decodes(claim));
    EXPECT_FALSE(Decodes("BM"));
    EXPECT_FALSE(Decodes(""));
    EXPECT_EQ(DecodeImage(nullptr, 10), nullptr);
    EXPECT_EQ(LiveGdiObjects(), 0);
}

TEST(ImageTest, SavePngRoundTripsAndNeverLeavesHalfAFile) {
    TempDir dir;
    TBitmap picture(3, 2);
    for (int i = 0; i < 6; ++i) picture.Pixels[i] = 0x102030u * uint32_t(i + 1) & 0xFFFFFFu;
    const std::string path = dir.Path() + "out.png";
    ASSERT_TRUE(SavePng(picture, path));
    HBITMAP back = LoadImageFile(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Width, 3);
    EXPECT_EQ(back->Pixels, picture.Pixels);
    DeleteObject(back);

    // Into a folder that does not exist, or over a folder: false, and the folder holds
    // only what it held before.
    EXPECT_FALSE(SavePng(picture, dir.Path() + "missing/out.png"));
    dir.Write("taken/keep", "x");
    EXPECT_FALSE(SavePng(picture, dir.Path() + "taken"));
    EXPECT_EQ(testing_support::ReadFile(dir.Path() + "taken/keep"), "x");
    EXPECT_FALSE(SavePng(TBitmap(0, 0), dir.Path() + "empty.png"));
    int entries = 0;
    for (const char* name : {"out.png", "taken", "empty.png", "missing"})
        entries += ::access((dir.Path() + name).c_str(), F_OK) == 0;
    EXPECT_EQ(entries, 2);

    EXPECT_EQ(LoadImageFile(dir.Path() + "none.png"), nullptr);
    EXPECT_EQ(LoadImageFile(dir.Path() + "taken"), nullptr);
    EXPECT_EQ(LiveGdiObjects(), 0);
}

} // namespace
