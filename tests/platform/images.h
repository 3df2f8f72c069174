// Image files made byte by byte for the decoder and loader tests.
#pragma once
#include <png.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace test_images {

inline void Put16(std::string& s, size_t at, uint32_t v) {
    s[at] = char(v & 0xFF);
    s[at + 1] = char((v >> 8) & 0xFF);
}
inline void Put32(std::string& s, size_t at, uint32_t v) {
    Put16(s, at, v & 0xFFFF);
    Put16(s, at + 2, v >> 16);
}

// A BMP of w x |h| pixels (h < 0: top-down) given as 0x00RRGGBB row by row from the top.
// 24 or 32 bits; bitfields (32 bits only) stores each pixel through the three masks, which
// follow the header. headerSize is 40 or more.
inline std::string Bmp(int w, int h, int bits, const std::vector<uint32_t>& pixels,
                       bool bitfields = false, uint32_t rMask = 0x00FF0000,
                       uint32_t gMask = 0x0000FF00, uint32_t bMask = 0x000000FF,
                       uint32_t headerSize = 40) {
    const int height = h < 0 ? -h : h;
    const size_t stride = (size_t(w) * bits + 31) / 32 * 4;
    const size_t masks = bitfields && headerSize == 40 ? 12 : 0;
    const size_t offset = 14 + headerSize + masks;
    std::string s(offset + stride * height, '\0');
    s[0] = 'B';
    s[1] = 'M';
    Put32(s, 2, uint32_t(s.size()));
    Put32(s, 10, uint32_t(offset));
    Put32(s, 14, headerSize);
    Put32(s, 18, uint32_t(w));
    Put32(s, 22, uint32_t(h));
    Put16(s, 26, 1);
    Put16(s, 28, uint32_t(bits));
    Put32(s, 30, bitfields ? 3 : 0);
    if (bitfields) {
        Put32(s, 54, rMask);
        Put32(s, 58, gMask);
        Put32(s, 62, bMask);
    }
    auto spread = [](uint32_t value, uint32_t mask) -> uint32_t {
        if (!mask) return 0;
        int shift = __builtin_ctz(mask);
        return (value << shift) & mask;
    };
    for (int y = 0; y < height; ++y) {
        const int row = h < 0 ? y : height - 1 - y; // file row of picture row y
        for (int x = 0; x < w; ++x) {
            const uint32_t p = pixels[size_t(y) * w + x];
            const size_t at = offset + stride * row + size_t(x) * (bits / 8);
            if (bits == 24) {
                s[at] = char(p & 0xFF);
                s[at + 1] = char((p >> 8) & 0xFF);
                s[at + 2] = char((p >> 16) & 0xFF);
            } else {
                const uint32_t v = bitfields ? spread((p >> 16) & 0xFF, rMask) |
                                                   spread((p >> 8) & 0xFF, gMask) |
                                                   spread(p & 0xFF, bMask)
                                             : p | 0xAB000000u; // the unused byte is ignored
                Put32(s, at, v);
            }
        }
    }
    return s;
}

// A PNG of the given colour type and depth; rows holds the packed row bytes.
struct TPngImage {
    int Width, Height, ColorType, Depth;
    std::vector<std::string> Rows;
    std::vector<png_color> Palette = {};
    std::vector<png_byte> Alpha = {}; // tRNS for a palette
    bool Interlaced = false;
};

inline void Append(png_structp png, png_bytep data, png_size_t n) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), n);
}

inline std::string Png(const TPngImage& image) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return "";
    }
    png_set_write_fn(png, &out, Append, nullptr);
    png_set_IHDR(png, info, image.Width, image.Height, image.Depth, image.ColorType,
                 image.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!image.Palette.empty())
        png_set_PLTE(png, info, image.Palette.data(), int(image.Palette.size()));
    if (!image.Alpha.empty())
        png_set_tRNS(png, info, image.Alpha.data(), int(image.Alpha.size()), nullptr);
    png_write_info(png, info);
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (const std::string& row : image.Rows)
            png_write_row(png, reinterpret_cast<png_const_bytep>(row.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace test_images
