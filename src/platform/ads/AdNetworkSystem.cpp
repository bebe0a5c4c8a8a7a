/*
 * Ties the ad network and the consent state to this object's lifetime, resetting both at either
 * end, and drives the network once per frame.
 */
#include "platform/ads/AdNetworkSystem.h"

#include "platform/ads/AdNetwork.h"
#include "platform/ads/Consent.h"

namespace ads {

AdNetworkSystem::AdNetworkSystem() {
  AdNetwork::Current().Reset();
  Consent::Current().Reset();
}

AdNetworkSystem::~AdNetworkSystem() {
  AdNetwork::Current().Reset();
  Consent::Current().Reset();
}

void AdNetworkSystem::FrameBegin() { AdNetwork::Current().FrameBegin(); }

void AdNetworkSystem::FrameEnd(double) { AdNetwork::Current().FrameEnd(); }

} // namespace ads
