#pragma once
// Registers the ad network's own components (the ad overlay, the consent dialog) with the scene
// loader under their class names. Safe to call more than once.

namespace ads {

void RegisterAdComponents();

} // namespace ads
