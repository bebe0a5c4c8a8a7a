#pragma once
// What the game scene asks of the taxi mission controller. That controller lives in the modes
// folder, which builds on this one: it derives from this link, sets `ins` to itself when it is
// created and clears it when it goes. While `ins` is empty every call into it is skipped.

class TaxiMissionLink {
public:
  static inline TaxiMissionLink* ins = nullptr;

  virtual ~TaxiMissionLink() = default;
  // A taxi mission was accepted: the first passenger's stop is chosen.
  virtual void PreLevelStart() = 0;
  // The player abandons the running taxi level.
  virtual void MissionAbort() = 0;
};
