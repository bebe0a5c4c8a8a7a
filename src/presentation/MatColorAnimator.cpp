#include "presentation/MatColorAnimator.h"

#include <glm/common.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"

void MatColorAnimator::OnStarted() { AnimateRBG(); }

void MatColorAnimator::AnimateRBG() {
  if (!mat || animationColors.empty()) {
    engine::Log::Warning("MatColorAnimator on " + GetObject().Name() + ": no material or no colours; nothing to animate");
    return;
  }
  if (indexColor < 0 || indexColor >= static_cast<int>(animationColors.size())) indexColor = 0;
  // A speed of 0 or less would never arrive: the colour is then set at once.
  const double duration = speed > 0 ? 10.0 / speed : 0.0;
  StartSequence(TweenColor(animationColors[static_cast<std::size_t>(indexColor)], duration));
}

engine::Sequence MatColorAnimator::TweenColor(glm::vec4 target, double duration) {
  const glm::vec4 from = mat->GetColor(matColorPropertyName);
  const double start = engine::Time::Now();
  for (;;) {
    co_await engine::WaitNextFrame{};
    const double t = duration > 0 ? (engine::Time::Now() - start) / duration : 1.0;
    if (t >= 1.0) break;
    mat->SetColor(matColorPropertyName, glm::mix(from, target, static_cast<float>(t)));
  }
  mat->SetColor(matColorPropertyName, target);
  TweenCompleted();
}

void MatColorAnimator::TweenCompleted() {
  if (!isActive) return;
  indexColor = indexColor + 1 >= static_cast<int>(animationColors.size()) ? 0 : indexColor + 1;
  AnimateRBG();
}

void MatColorAnimator::Describe(engine::TypeBuilder<MatColorAnimator>& t) {
  t.Field("isActive", &MatColorAnimator::isActive)
      .Field("mat", &MatColorAnimator::mat)
      .Field("matColorPropertyName", &MatColorAnimator::matColorPropertyName)
      .Field("animationColors", &MatColorAnimator::animationColors)
      .Field("speed", &MatColorAnimator::speed)
      .Field("indexColor", &MatColorAnimator::indexColor);
  t.Method("AnimateRBG", &MatColorAnimator::AnimateRBG);
}
