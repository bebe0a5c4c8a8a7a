#pragma once
// The buyable record behind every vehicle, body colour, wheel set and spoiler: its preference
// key (which holds the ownership flag, 1 owned / 0 not), its price in coins and whether it is
// owned from the start.

#include <string>

#include "platform/engine/TypeBuilder.h"

struct Item {
  std::string PrefKey = "Product";
  int _price = 1000;
  bool owned = false;

  // The one ownership rule: owned when the stored flag is 1 or more, or `owned` is set, or the
  // item is free. The answer is written back under PrefKey (1 or 0) and returned.
  bool CheckOwnership() const;
  // Stores the flag 1: bought with coins or unlocked by a video.
  void Unlock() const;
  // The price as the buy panels show it: plain decimal.
  std::string PriceText() const { return std::to_string(_price); }

  template <class T>
  static void DescribeItem(engine::TypeBuilder<T>& t) {
    t.Field("PrefKey", &Item::PrefKey).Field("_price", &Item::_price).Field("owned", &Item::owned);
  }
  static void Describe(engine::TypeBuilder<Item>& t) { DescribeItem(t); }
};
