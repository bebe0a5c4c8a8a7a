#pragma once
// One vehicle offered for a rewarded video in the driving scene: the offered template's
// customization component (its PrefKey is the vehicle's ownership flag, shared with the garage)
// and the picture the offer panel shows.

#include <string>

#include "garage/Modification.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

struct Offer {
  engine::Ref<Modification> obj;
  // Sprite name.
  std::string img;

  static void Describe(engine::TypeBuilder<Offer>& t) { t.Field("obj", &Offer::obj).Field("img", &Offer::img); }
};
