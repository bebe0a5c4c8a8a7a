#pragma once
// Where a banner is anchored on the screen. Scene data names it ("Bottom") or numbers it (1).

#include <array>
#include <string_view>

#include "platform/ui/NamedEnumCodec.h"

enum class BannerPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

inline constexpr std::array<std::string_view, 7> kBannerPositionNames{"Top",        "Bottom",      "TopLeft", "TopRight",
                                                                      "BottomLeft", "BottomRight", "Center"};

template <>
struct engine::FieldCodec<BannerPosition> : ui::NamedEnumCodec<BannerPosition, &kBannerPositionNames> {};
