// SPDX-License-Identifier: MIT
#pragma once
// The pictures built into the game, for the renderer of the real window.
#include "draw/renderer.h"

namespace draw {

class AssetPictures final : public PictureSource {
  public:
    ImageView picture(assets::Picture id) const override;
};

}  // namespace draw
