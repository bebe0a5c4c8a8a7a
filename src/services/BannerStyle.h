#pragma once
// Which banner size to request. Scene data names it ("SmartBanner") or numbers it (2).

#include <array>
#include <string_view>

#include "platform/ui/NamedEnumCodec.h"

enum class BannerStyle { Banner = 0, MediumRectangle = 1, SmartBanner = 2 };

inline constexpr std::array<std::string_view, 3> kBannerStyleNames{"Banner", "MediumRectangle", "SmartBanner"};

template <>
struct engine::FieldCodec<BannerStyle> : ui::NamedEnumCodec<BannerStyle, &kBannerStyleNames> {};
