#pragma once
// Which kind of part a garage part button offers.

#include <array>
#include <string_view>

#include "platform/engine/FieldCodec.h"
#include "platform/ui/NamedEnumCodec.h"

enum class ShopButtonType { Color = 0, Wheel = 1, Spoiler = 2 };

inline constexpr std::array<std::string_view, 3> kShopButtonTypeNames{"Color", "Wheel", "Spoiler"};

template <>
struct engine::FieldCodec<ShopButtonType> : ui::NamedEnumCodec<ShopButtonType, &kShopButtonTypeNames> {};
