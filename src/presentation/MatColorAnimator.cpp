/*
 * Runs a chain of colour tweens: AnimateRBG starts one, and its completion callback moves the
 * index on and calls AnimateRBG again. The chain ends at the first completion that finds
 * `isActive` off; setting the flag later does not restart it, a new call to AnimateRBG does.
 */
#include "presentation/MatColorAnimator.h"

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"

void MatColorAnimator::OnStarted() { AnimateRBG(); }

void MatColorAnimator::AnimateRBG() {
  if (!mat || animationColors.empty()) {
    engine::Log::Warning("MatColorAnimator on " + GetObject().Name() + ": no material or no colours; nothing to animate");
    return;
  }
  // The index is also a data field, so it can arrive out of range: with three colours, −1 or 3
  // starts at 0.
  if (indexColor < 0 || indexColor >= static_cast<int>(animationColors.size())) indexColor = 0;
  // A speed of 0 or less would never arrive: the colour is then set at once.
  const double duration = speed > 0 ? 10.0 / speed : 0.0;
  tween::TweenSettings settings;
  settings.ease = tween::Ease::Linear;
  settings.owner = this;
  settings.onComplete = [this] { TweenCompleted(); };
  // The default speed of 10 gives 1 second per colour, a speed of 4 gives 2.5.
  tween::Tween::Color(mat, matColorPropertyName, animationColors[static_cast<std::size_t>(indexColor)], duration,
                      std::move(settings));
}

void MatColorAnimator::TweenCompleted() {
  // The flag is read only here, so clearing it during a tween still lets that tween reach its
  // colour.
  if (!isActive) return;
  // With three colours, index 2 wraps to 0; a list of one stays at 0.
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
