/*
 * Draws seeded cover pictures into an RgbImage and writes any RgbImage as a PNG or BMP file.
 * DrawDemoCover seeds one CDemoRandom and takes its first two outputs for the palette and the
 * background style. It then hands the same generator to the style painter, whose later draws set
 * sizes, centres and phases, so the seed alone decides the background. The title band is blended
 * over that background and a black frame goes on last. Every pixel write goes through Put, which
 * drops coordinates outside the image and clamps channels, so painters and text may overshoot the
 * edges.
 */
#include "DemoCovers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>

#include <zlib.h>

#include "DemoRandom.h"

namespace {

// Channels are int so mixing and scaling cannot wrap; they become bytes only in Put, which clamps
// them to 0..255.
struct Rgb {
    int r, g, b;
};

// Linear blend from a at t = 0 to b at t = 1, truncated toward zero. Because t is clamped, callers
// may pass ratios past 1, as Horizon's sky does below base1. Example: a = (0,0,0), b =
// (200,100,50) and t = 0.5 give (100,50,25).
Rgb Mix(Rgb a, Rgb b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return {static_cast<int>(a.r + (b.r - a.r) * t), static_cast<int>(a.g + (b.g - a.g) * t),
            static_cast<int>(a.b + (b.b - a.b) * t)};
}

Rgb Darker(Rgb c, double f)
{
    return {static_cast<int>(c.r * f), static_cast<int>(c.g * f), static_cast<int>(c.b * f)};
}

void Put(RgbImage &image, int x, int y, Rgb c)
{
    // Off-image writes are ignored, which lets glyphs, rings and the frame clip at the borders.
    if (x < 0 || y < 0 || x >= image.width || y >= image.height)
        return;
    uint8_t *p = image.At(x, y);
    p[0] = static_cast<uint8_t>(std::clamp(c.r, 0, 255));
    p[1] = static_cast<uint8_t>(std::clamp(c.g, 0, 255));
    p[2] = static_cast<uint8_t>(std::clamp(c.b, 0, 255));
}

Rgb Get(RgbImage &image, int x, int y)
{
    // Unlike Put there is no bounds check, so the coordinates must lie inside the image.
    const uint8_t *p = image.At(x, y);
    return {p[0], p[1], p[2]};
}

// Palettes of three colours that sit well together: background, second
// tone, accent.
const Rgb kPalettes[][3] = {
    {{18, 32, 72}, {220, 120, 40}, {250, 210, 120}},   // night and sunset
    {{120, 20, 30}, {30, 10, 15}, {240, 200, 160}},    // crimson
    {{20, 80, 70}, {200, 220, 190}, {250, 240, 200}},  // sea green
    {{40, 40, 40}, {160, 160, 150}, {230, 60, 50}},    // noir with red
    {{70, 40, 110}, {230, 120, 170}, {255, 230, 120}}, // violet
    {{200, 170, 100}, {90, 60, 30}, {250, 245, 220}},  // sepia
    {{10, 60, 120}, {100, 190, 230}, {255, 255, 255}}, // sky
    {{60, 90, 30}, {190, 200, 90}, {250, 240, 170}},   // meadow
};
// Derived from the table, so adding a palette needs no other change to the selection in
// DrawDemoCover.
constexpr int kPaletteCount = sizeof(kPalettes) / sizeof(kPalettes[0]);

// A 5x7 capital font, one row per byte (bit 4 the leftmost pixel).
struct Glyph {
    char c;
    uint8_t rows[7];
};
const Glyph kFont[] = {
    {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}}, {'C', {14, 17, 16, 16, 16, 17, 14}},
    {'D', {28, 18, 17, 17, 17, 18, 28}}, {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
    {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}}, {'I', {14, 4, 4, 4, 4, 4, 14}},
    {'J', {7, 2, 2, 2, 2, 18, 12}},      {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
    {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}}, {'O', {14, 17, 17, 17, 17, 17, 14}},
    {'P', {30, 17, 17, 30, 16, 16, 16}}, {'Q', {14, 17, 17, 17, 21, 18, 13}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
    {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},       {'U', {17, 17, 17, 17, 17, 17, 14}},
    {'V', {17, 17, 17, 17, 17, 10, 4}},  {'W', {17, 17, 17, 21, 21, 21, 10}}, {'X', {17, 17, 10, 4, 10, 17, 17}},
    {'Y', {17, 17, 17, 10, 4, 4, 4}},    {'Z', {31, 1, 2, 4, 8, 16, 31}},     {'0', {14, 17, 19, 21, 25, 17, 14}},
    {'1', {4, 12, 4, 4, 4, 4, 14}},      {'2', {14, 17, 1, 2, 4, 8, 31}},     {'3', {31, 2, 4, 2, 1, 17, 14}},
    {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},   {'6', {6, 8, 16, 30, 17, 17, 14}},
    {'7', {31, 1, 2, 4, 8, 8, 8}},       {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
    {'.', {0, 0, 0, 0, 0, 12, 12}},      {',', {0, 0, 0, 0, 12, 4, 8}},       {'\'', {12, 4, 8, 0, 0, 0, 0}},
    {':', {0, 12, 12, 0, 12, 12, 0}},    {'-', {0, 0, 0, 31, 0, 0, 0}},       {'!', {4, 4, 4, 4, 4, 0, 4}},
    {'?', {14, 17, 1, 2, 4, 0, 4}},      {'&', {12, 18, 20, 8, 21, 18, 13}},  {'(', {2, 4, 8, 8, 8, 4, 2}},
    {')', {8, 4, 2, 2, 2, 4, 8}},        {'/', {0, 1, 2, 4, 8, 16, 0}},
};

const Glyph *FindGlyph(char c)
{
    // toupper gets an unsigned char because a negative char value is undefined for it; lowercase
    // text draws with the capital glyphs.
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph &g : kFont)
        if (g.c == c)
            return &g;
    return nullptr; // a blank, or a character the font lacks
}

constexpr int kGlyphAdvance = 6; // 5 columns and a gap, before scaling

// Each set bit becomes a scale-by-scale block, with column 0 tested by 0x10 and column 4 by 0x01;
// y is the top of the glyph.
void DrawText(RgbImage &image, const std::string &text, int x, int y, int scale, Rgb colour)
{
    for (char c : text) {
        if (const Glyph *g = FindGlyph(c))
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (g->rows[row] & (0x10 >> col))
                        for (int dy = 0; dy < scale; ++dy)
                            for (int dx = 0; dx < scale; ++dx)
                                Put(image, x + col * scale + dx, y + row * scale + dy, colour);
        // The pen advances even when no glyph is found, so blanks and unsupported characters leave
        // a gap one glyph wide.
        x += kGlyphAdvance * scale;
    }
}

// Words wrapped into lines of at most `width` characters; a longer word is
// cut.
std::vector<std::string> Wrap(const std::string &text, size_t width)
{
    std::vector<std::string> lines;
    std::string line, word;
    // Cuts a word longer than width into width-sized lines after flushing any pending line.
    // Example with width 5 and text "ab abcdefgh": "ab" goes onto the line, then "ab" and "abcde"
    // are pushed and "fgh" starts a new line, giving ab / abcde / fgh.
    auto flushWord = [&] {
        while (word.size() > width) {
            if (!line.empty())
                lines.push_back(line), line.clear();
            lines.push_back(word.substr(0, width));
            word.erase(0, width);
        }
        // Leading or repeated spaces give an empty word, and returning here collapses them.
        if (word.empty())
            return;
        // The 1 counts the space that joins the word to the line.
        if (!line.empty() && line.size() + 1 + word.size() > width)
            lines.push_back(line), line.clear();
        line += (line.empty() ? "" : " ") + word;
        word.clear();
    };
    for (char c : text) {
        // Only the space character splits words; tabs and newlines stay inside a word.
        if (c == ' ')
            flushWord();
        else
            word += c;
    }
    flushWord();
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

void Gradient(RgbImage &im, const Rgb *pal, CDemoRandom &mix)
{
    // Draws in a fixed order: the disc centre x within 30-70% of the width, y within 18-38% of the
    // height, then a radius of 30 to 60 pixels.
    const double cx = im.width * (0.3 + 0.4 * mix.Unit()), cy = im.height * (0.18 + 0.2 * mix.Unit());
    const double radius = mix.Range(30, 60);
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) {
            Rgb c = Mix(pal[0], pal[1], static_cast<double>(y) / im.height);
            const double d = std::hypot(x - cx, y - cy);
            // Inside the radius the accent is solid. From radius to 1.6 times radius, t rises from
            // 0 to 1, fading the accent into the background.
            if (d < radius)
                c = pal[2];
            else if (d < radius * 1.6)
                c = Mix(pal[2], c, (d - radius) / (radius * 0.6)); // glow
            Put(im, x, y, c);
        }
}

void Stripes(RgbImage &im, const Rgb *pal, CDemoRandom &mix)
{
    const int width = mix.Range(12, 30);
    const double slope = 0.4 + mix.Unit();
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) {
            // Band index along the diagonal x + y * slope. Since none of these is negative, the
            // modulo tests below see 0 or more.
            const int band = static_cast<int>(std::floor((x + y * slope) / width));
            // Odd bands take pal[0] and even ones pal[1]; bands 3, 10, 17 and so on take the
            // accent instead.
            Rgb c = band % 2 ? pal[0] : pal[1];
            if (band % 7 == 3)
                c = pal[2];
            // Distance from the centre in heights. At a corner of a 200x280 image it is about
            // 0.61, giving a darkening factor of about 0.63.
            const double edge = std::hypot(x - im.width / 2.0, y - im.height / 2.0) / im.height;
            Put(im, x, y, Darker(c, 1.0 - 0.6 * edge)); // vignette
        }
}

void Rings(RgbImage &im, const Rgb *pal, CDemoRandom &mix)
{
    // The ring centre may be anywhere across the width but only in the upper half of the height.
    const double cx = im.width * mix.Unit(), cy = im.height * 0.5 * mix.Unit();
    const double spacing = mix.Range(8, 18);
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) {
            const double d = std::hypot(x - cx, y - cy);
            // sin(pi * d / spacing) repeats every 2 * spacing pixels, so one light-dark ring cycle
            // is twice the spacing wide.
            const double wave = 0.5 + 0.5 * std::sin(d / spacing * 3.14159);
            Put(im, x, y, Mix(Mix(pal[0], pal[1], wave), pal[2], d < spacing * 2 ? 0.8 : 0.0));
        }
}

void Tiles(RgbImage &im, const Rgb *pal, CDemoRandom &mix)
{
    const int size = mix.Range(18, 40);
    // This is the only draw from the shared generator; every tile's colours come from the salt.
    const uint64_t salt = mix.Next();
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) {
            const int tx = x / size, ty = y / size;
            // A fresh generator seeded from the salt and the tile coordinates gives every pixel of
            // one tile the same two draws, so each tile is flat-coloured.
            CDemoRandom cell(salt ^ (static_cast<uint64_t>(tx) * 73856093u) ^ (static_cast<uint64_t>(ty) * 19349663u));
            Rgb c = Mix(pal[0], pal[1], cell.Unit());
            if (cell.Unit() < 0.08)
                c = pal[2];
            // The first row and column of each tile are halved in brightness as grout lines.
            if (x % size == 0 || y % size == 0)
                c = Darker(c, 0.5); // grout
            Put(im, x, y, c);
        }
}

void Horizon(RgbImage &im, const Rgb *pal, CDemoRandom &mix)
{
    const double phase1 = mix.Unit() * 6.28, phase2 = mix.Unit() * 6.28;
    const double base1 = im.height * 0.45, base2 = im.height * 0.55;
    for (int x = 0; x < im.width; ++x) {
        // Each ridge sums a slow and a fast sine around its base line at 45% or 55% of the height;
        // a smaller y lies higher on the image.
        const double ridge1 = base1 - 30 * std::sin(x / 23.0 + phase1) - 12 * std::sin(x / 7.0 + phase2);
        const double ridge2 = base2 - 20 * std::sin(x / 31.0 + phase2) - 6 * std::sin(x / 5.0 + phase1);
        for (int y = 0; y < im.height; ++y) {
            Rgb c = Mix(pal[2], pal[0], static_cast<double>(y) / base1); // sky
            // The lower ridge is tested first, so where both cover a pixel the darker near hills
            // win.
            if (y > ridge2)
                c = Darker(pal[1], 0.45);
            else if (y > ridge1)
                c = Darker(pal[1], 0.75);
            Put(im, x, y, c);
        }
    }
}

// The band across the lower part that carries the title and the caption.
void TitleBand(RgbImage &im, const DemoCoverSpec &spec, const Rgb *pal)
{
    constexpr int kTitleScale = 2, kMargin = 8;
    // Characters per title line; for the 200-pixel width, (200 - 16) / 12 = 15.
    const size_t titleWidth = (im.width - 2 * kMargin) / (kGlyphAdvance * kTitleScale);
    std::vector<std::string> lines = Wrap(spec.title, titleWidth);
    if (lines.size() > 3)
        lines.resize(3);
    const int lineHeight = 9 * kTitleScale;
    const int captionHeight = spec.caption.empty() ? 0 : 12;
    const int bandHeight = static_cast<int>(lines.size()) * lineHeight + captionHeight + 2 * kMargin;
    // The band sits a tenth of the height above the bottom. Two title lines plus a caption give 2
    // * 18 + 12 + 16 = 64 pixels, so top = 280 - 64 - 28 = 188.
    const int top = im.height - bandHeight - im.height / 10;
    const Rgb ink = {250, 248, 240};
    // A 78% blend toward near black darkens the background under the text but leaves it visible.
    for (int y = top; y < top + bandHeight; ++y)
        for (int x = 0; x < im.width; ++x)
            Put(im, x, y, Mix(Get(im, x, y), {12, 12, 16}, 0.78));
    for (int x = 0; x < im.width; ++x) {
        Put(im, x, top, pal[2]);
        Put(im, x, top + bandHeight - 1, pal[2]);
    }
    int y = top + kMargin;
    for (const std::string &line : lines) {
        // Width without the trailing gap: a 15-character line is 15 * 12 - 2 = 178 pixels, centred
        // at x = 11.
        const int textWidth = static_cast<int>(line.size()) * kGlyphAdvance * kTitleScale - kTitleScale;
        DrawText(im, line, (im.width - textWidth) / 2, y, kTitleScale, ink);
        y += lineHeight;
    }
    if (!spec.caption.empty()) {
        // The caption is cut, not wrapped, to (200 - 16) / 6 = 30 characters and drawn at scale 1
        // two pixels below the last title line.
        const std::string caption = spec.caption.substr(0, (im.width - 2 * kMargin) / kGlyphAdvance);
        const int textWidth = static_cast<int>(caption.size()) * kGlyphAdvance - 1;
        DrawText(im, caption, (im.width - textWidth) / 2, y + 2, 1, pal[2]);
    }
}

void Frame(RgbImage &im)
{
    // Draws a two-pixel black border after everything else, so it also covers the band's ends.
    for (int x = 0; x < im.width; ++x)
        for (int y : {0, 1, im.height - 2, im.height - 1})
            Put(im, x, y, {0, 0, 0});
    for (int y = 0; y < im.height; ++y)
        for (int x : {0, 1, im.width - 2, im.width - 1})
            Put(im, x, y, {0, 0, 0});
}

// Big-endian for PNG fields, little-endian for BMP fields.
void Append32(std::vector<uint8_t> &out, uint32_t v, bool bigEndian)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(bigEndian ? v >> (24 - 8 * i) : v >> (8 * i)));
}

void Append16(std::vector<uint8_t> &out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PngChunk(std::vector<uint8_t> &out, const char *type, const std::vector<uint8_t> &data)
{
    Append32(out, static_cast<uint32_t>(data.size()), true);
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers the type and the data but not the length, hence start is taken after the
    // length is written.
    const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    Append32(out, static_cast<uint32_t>(crc), true);
}

bool WriteFile(const std::string &path, const std::vector<uint8_t> &bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    // Checked after close, so a failed open, write or final flush all give false.
    return !file.fail();
}

} // namespace

RgbImage DrawDemoCover(const DemoCoverSpec &spec)
{
    RgbImage image(kDemoCoverWidth, kDemoCoverHeight);
    // The draw order is fixed as palette, style, then the style's own draws; reordering them would
    // change the cover of every existing seed.
    CDemoRandom mix(spec.seed);
    const Rgb *palette = kPalettes[mix.Next() % kPaletteCount];
    switch (mix.Next() % kDemoCoverStyles) {
    case 0: Gradient(image, palette, mix); break;
    case 1: Stripes(image, palette, mix); break;
    case 2: Rings(image, palette, mix); break;
    case 3: Tiles(image, palette, mix); break;
    default: Horizon(image, palette, mix); break;
    }
    TitleBand(image, spec, palette);
    Frame(image);
    return image;
}

bool WritePng(const RgbImage &image, const std::string &path)
{
    // Every row starts with filter type 0 (none).
    std::vector<uint8_t> raw;
    // One filter byte plus three bytes per pixel for each row.
    raw.reserve(static_cast<size_t>(image.height) * (image.width * 3 + 1));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);
        const auto row = image.pixels.begin() + static_cast<ptrdiff_t>(y) * image.width * 3;
        raw.insert(raw.end(), row, row + image.width * 3);
    }
    // compressBound is the worst case; compress2 then sets packedSize to the real length, and the
    // buffer is shrunk to it.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
        return false;
    packed.resize(packedSize);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    Append32(header, static_cast<uint32_t>(image.width), true);
    Append32(header, static_cast<uint32_t>(image.height), true);
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, no filter set, no interlace
    PngChunk(out, "IHDR", header);
    PngChunk(out, "IDAT", packed);
    PngChunk(out, "IEND", {});
    return WriteFile(path, out);
}

bool WriteBmp(const RgbImage &image, const std::string &path)
{
    // Rows are padded to a multiple of 4 bytes: width 200 gives 600 bytes with no padding, and
    // width 201 gives 603 rounded up to 604.
    const uint32_t rowSize = (static_cast<uint32_t>(image.width) * 3 + 3) & ~3u;
    const uint32_t dataSize = rowSize * static_cast<uint32_t>(image.height);
    std::vector<uint8_t> out = {'B', 'M'};
    // File size is the 14-byte file header plus the 40-byte info header, 54 bytes in all, followed
    // by the pixel data.
    Append32(out, 54 + dataSize, false);
    Append32(out, 0, false);
    Append32(out, 54, false); // pixel data offset
    Append32(out, 40, false); // info header size
    Append32(out, static_cast<uint32_t>(image.width), false);
    Append32(out, static_cast<uint32_t>(image.height), false); // positive: rows from the bottom
    // One colour plane, then 24 bits per pixel.
    Append16(out, 1);
    Append16(out, 24);
    Append32(out, 0, false); // no compression
    Append32(out, dataSize, false);
    Append32(out, 2835, false); // 72 dpi
    Append32(out, 2835, false);
    Append32(out, 0, false);
    Append32(out, 0, false);
    // Rows are written bottom first to match the positive height.
    for (int y = image.height - 1; y >= 0; --y) {
        const uint8_t *row = &image.pixels[static_cast<size_t>(y) * image.width * 3];
        for (int x = 0; x < image.width; ++x) {
            out.push_back(row[x * 3 + 2]); // stored as blue, green, red
            out.push_back(row[x * 3 + 1]);
            out.push_back(row[x * 3]);
        }
        out.insert(out.end(), rowSize - image.width * 3, 0);
    }
    return WriteFile(path, out);
}
