// SPDX-License-Identifier: MIT
#include "scene/asset_pictures.h"

#include "assets/pictures.h"

namespace scene {

// The view borrows the built-in image's width, height and pixel storage; no pixels are copied
// here.
ImageView AssetPictures::picture(assets::Picture id) const {
    const assets::Image& image = assets::picture(id);
    return ImageView{image.width, image.height, image.pixels.data()};
}

}  // namespace scene
