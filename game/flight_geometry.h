// SPDX-License-Identifier: MIT
#pragma once
// Where the plane stands, in client pixels, and the altitudes at which its
// timers change. A sprite sits at Left = planeX + kSpriteLeft, Top =
// kSpriteBottom - altitude; its reference point, the point the track check
// looks up, lies kReferenceLeft and kReferenceBottom from the same origin.
#include <cstdint>

namespace game::flight {

// The sprite's place at planeX 0, altitude 0: the foot of the runway.
inline constexpr std::int32_t kSpriteLeft = 80;
inline constexpr std::int32_t kSpriteBottom = 400;
// The star that covers the plane off the track sits 10 pixels left of the sprite.
inline constexpr std::int32_t kStarLeft = 70;
// The plane's reference point at planeX 0, altitude 0, and the cell size.
inline constexpr std::int32_t kReferenceLeft = 142;
inline constexpr std::int32_t kReferenceBottom = 425;
inline constexpr std::int32_t kCellSize = 10;

// The climb tick that reaches this altitude starts the horizontal drift.
inline constexpr std::int32_t kDriftStartAltitude = 166;
// A climb tick that ends at either altitude stops the climb.
inline constexpr std::int32_t kClimbStopAltitude = 368;
inline constexpr std::int32_t kClimbStopAltitudeToo = 369;

}  // namespace game::flight
