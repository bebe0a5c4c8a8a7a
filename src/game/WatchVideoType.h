#pragma once
// What the next completed in-game rewarded video pays.

enum class WatchVideoType { WatchAgain = 0, Repair = 1, FuelRefill = 2, Other = 3 };
