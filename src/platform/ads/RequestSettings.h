#pragma once
// Settings every ad request carries, installed before the network is initialised.

namespace ads {

// Whether the app's audience must be treated as children. Unspecified leaves it to the network.
enum class ChildDirectedTag { Unspecified = -1, NotChildDirected = 0, ChildDirected = 1 };

struct RequestSettings {
  ChildDirectedTag childDirected = ChildDirectedTag::Unspecified;
};

} // namespace ads
