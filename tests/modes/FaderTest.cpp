// The fader: shown, it darkens the screen and clears it again in about a second, then hides
// itself, also while the game time stands still.

#include <gtest/gtest.h>

#include "modes/Fader.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "support/HeadlessEngine.h"

TEST(Fader, FadesToBlackAndBackThenHidesItself) {
  for (double timeScale : {1.0, 0.0}) {
    testsupport::HeadlessEngine run;
    engine::Object* o = run->CreateObject("fader");
    o->SetActive(false);
    auto* image = o->AddComponent<ui::Image>();
    auto* fader = o->AddComponent<Fader>();
    engine::Time::SetTimeScale(timeScale);
    o->SetActive(true);
    EXPECT_EQ(image->color.a, 0.0f);
    run.RunFor(0.5);
    EXPECT_GT(fader->Level(), 0.9f);
    EXPECT_GT(image->color.a, 0.9f);
    EXPECT_TRUE(o->ActiveSelf());
    run.RunFor(0.55);
    EXPECT_FALSE(o->ActiveSelf());
    EXPECT_EQ(image->color.a, 0.0f);
    engine::Time::SetTimeScale(1.0);
  }
}
