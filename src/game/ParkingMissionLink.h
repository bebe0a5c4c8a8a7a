#pragma once
// What the game scene asks of the parking mission controller. That controller lives in the
// modes folder, which builds on this one: it derives from this link, sets `ins` to itself when
// it is created and clears it when it goes. While `ins` is empty (a scene without parking, or
// before the parking controller exists) every call into it is skipped.

class ParkingMissionLink {
public:
  static inline ParkingMissionLink* ins = nullptr;

  virtual ~ParkingMissionLink() = default;
  // Starts the stored parking level.
  virtual void InitLevel() = 0;
  // The player continues after a parking result.
  virtual void ContinueOnMissionComplete() = 0;
  // The car stands in the bay.
  virtual void Parked() = 0;
  // The car hit an obstacle tagged "Hurdle".
  virtual void CarCollisionWithHurdle() = 0;
};
