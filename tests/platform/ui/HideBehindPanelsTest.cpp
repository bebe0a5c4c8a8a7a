// A passing message under a panel: its widgets go off while any of the panels shows and come
// back after, with the object's own showing and hiding left to its timer.

#include "UiFixture.h"

#include "platform/ui/HideBehindPanels.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ui {
namespace {

class HideBehindPanelsTest : public UiFixture {};

TEST_F(HideBehindPanelsTest, TheMessageGoesOffWhileAPanelShowsAndKeepsItsOwnSchedule) {
  engine::Object* pause = Make("PauseCanvas");
  engine::Object* mission = Make("missionPanel");
  pause->SetActive(false);
  mission->SetActive(false);
  engine::Object* hint = Make("hintMissions");
  auto* band = hint->AddComponent<Image>();
  auto* text = hint->AddComponent<Text>();
  auto* hide = hint->AddComponent<HideBehindPanels>();
  hide->panels = {pause, nullptr, mission}; // an empty entry counts as never shown
  Step();
  EXPECT_TRUE(band->IsEffectivelyEnabled());
  EXPECT_TRUE(text->IsEffectivelyEnabled());

  mission->SetActive(true);
  Step();
  EXPECT_TRUE(hide->Covered());
  EXPECT_FALSE(band->IsEffectivelyEnabled());
  EXPECT_FALSE(text->IsEffectivelyEnabled());
  EXPECT_TRUE(hint->ActiveSelf());

  // Hidden by its timer meanwhile, shown again after the panel went: it shows at once.
  hint->SetActive(false);
  mission->SetActive(false);
  Step();
  hint->SetActive(true);
  EXPECT_TRUE(text->IsEffectivelyEnabled());
  pause->SetActive(true);
  Step();
  EXPECT_FALSE(text->IsEffectivelyEnabled());
  pause->SetActive(false);
  Step();
  EXPECT_TRUE(text->IsEffectivelyEnabled());
  EXPECT_TRUE(band->IsEffectivelyEnabled());
}

} // namespace
} // namespace ui
