#pragma once
// Where a banner sits on the screen.

namespace ads {

enum class BannerAnchor { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

} // namespace ads
