#pragma once
// The graphics choices of the settings (the pause panel): the quality level, automatic or fixed
// by the player, and whether the frame-rate counter is shown. Both are kept in the preference
// store, so the next run starts with them. Sits on an object that is active from the scene's
// start (the counter's visibility is applied then), not on the hidden panel itself.
//
//   {"type": "GraphicsOptions", "qualityManager": 40, "txtQuality": 41, "fpsCounter": 42, "txtShowFps": 43}
//   button: "onClick": [{"target": 39, "component": "GraphicsOptions", "method": "NextQuality"}]

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

namespace ui {
class Text;
}
class QualityManager;

class GraphicsOptions : public engine::Component {
public:
  static constexpr const char* kShowFpsKey = "ShowFPS";

  engine::Ref<QualityManager> qualityManager;
  engine::Ref<ui::Text> txtQuality;
  engine::Ref<engine::Object> fpsCounter;
  engine::Ref<ui::Text> txtShowFps;

  void OnStarted() override;

  // Automatic, then each level from the lowest up, then automatic again; applied at once.
  void NextQuality();
  void ToggleFps();
  void SetFpsShown(bool shown);
  static bool FpsShown();

  // The labels for the current choices ("Quality: Auto (Low)", "FPS counter: On").
  void Refresh();

  static void Describe(engine::TypeBuilder<GraphicsOptions>& t);
};
