#pragma once
// Writes pictures in the QOI format ("Quite OK Image", qoiformat.org): lossless like PNG, a few
// times faster to decode, a little larger. The game reads it where the first frame must not wait
// for a PNG decoder (the loading screen).

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// Encodes `pixels` (straight RGB or RGBA, `channels` 3 or 4, row by row) as a QOI file.
std::vector<uint8_t> EncodeQoi(const std::vector<uint8_t>& pixels, int width, int height, int channels);

// Writes them to `path`; false (with `error` set) when the file cannot be written.
bool SaveQoi(const std::string& path, const std::vector<uint8_t>& pixels, int width, int height, int channels,
             std::string& error);

} // namespace assetgen
