#pragma once
// The challenger of a mission dialogue: the name shown as the speaker and the lines, in order.

#include <string>
#include <vector>

#include "platform/engine/TypeBuilder.h"

class Challanger {
public:
  std::string name;
  std::vector<std::string> Dialogue;

  static void Describe(engine::TypeBuilder<Challanger>& t) {
    t.Field("name", &Challanger::name).Field("Dialogue", &Challanger::Dialogue);
  }
};
