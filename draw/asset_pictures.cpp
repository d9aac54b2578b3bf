// SPDX-License-Identifier: MIT
#include "draw/asset_pictures.h"

#include "assets/pictures.h"

namespace draw {

// Hands back the built-in image's width, height and a pointer to its pixel storage; the view owns
// nothing.
ImageView AssetPictures::picture(assets::Picture id) const {
    const assets::Image& image = assets::picture(id);
    return ImageView{image.width, image.height, image.pixels.data()};
}

}  // namespace draw
