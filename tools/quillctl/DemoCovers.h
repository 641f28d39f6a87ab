// Cover pictures for the demonstration collection: drawn from a seed in a
// few styles (gradient, stripes, rings, tiles, horizon) with a band that
// carries the title, and written as PNG or BMP files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DemoCoverSpec {
    std::string title;
    std::string caption; // a smaller line under the title (year, studio)
    uint64_t seed = 0;   // picks the style and the colours
};

// A picture in 8-bit RGB, rows from the top.
struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels; // width * height * 3

    RgbImage(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 3, 0) {}
    uint8_t *At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 3]; }
};

constexpr int kDemoCoverWidth = 200;
constexpr int kDemoCoverHeight = 280;
constexpr int kDemoCoverStyles = 5;

RgbImage DrawDemoCover(const DemoCoverSpec &spec);

// Whole-file writers; false when the file cannot be written.
bool WritePng(const RgbImage &image, const std::string &path);
bool WriteBmp(const RgbImage &image, const std::string &path);
