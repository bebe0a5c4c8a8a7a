#pragma once
// Registers the reward calendars and their windows with the scene loader.

namespace rewards {

void RegisterRewardComponents();

} // namespace rewards
