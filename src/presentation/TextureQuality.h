#pragma once
// How many times texture resolution is halved at a quality level.

#include <array>
#include <string_view>

enum class TextureQuality { FullRes = 0, HalfRes = 1, QuarterRes = 2, EighthRes = 3 };

inline constexpr std::array<std::string_view, 4> kTextureQualityNames{"FullRes", "HalfRes", "QuarterRes", "EighthRes"};
