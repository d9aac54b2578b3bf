// SPDX-License-Identifier: MIT
#pragma once
// Saves a pixel buffer as a PNG file, to look at a rendered scene, with the
// one PNG writer of the project: the picture program's (tools/draw_assets/png.h).
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "assets/bitmap.h"
#include "draw/pixel_buffer.h"
#include "tools/draw_assets/png.h"

namespace render_test {

// Returns false if the file cannot be written.
inline bool writePng(const draw::PixelBuffer& image, const std::string& path) {
    assets::Image picture(image.width, image.height);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = image.pixels[i] & 0x00FFFFFFu;  // opaque 0x00RRGGBB
    const std::vector<std::uint8_t> file = assets::draw::encodePng(picture);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}

}  // namespace render_test
