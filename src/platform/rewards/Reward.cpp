/*
 * Ties each scene data field name of a reward to the member that holds it.
 */
#include "platform/rewards/Reward.h"

namespace rewards {

void Reward::Describe(engine::TypeBuilder<Reward>& t) {
  t.Field("unit", &Reward::unit)
      .Field("reward", &Reward::reward)
      .Field("sprite", &Reward::sprite)
      .Field("timerSeconds", &Reward::timerSeconds);
}

} // namespace rewards
