#pragma once
// The controller of a loading scene: shows a random tip and loads the scene that follows its
// own scene in the scene order, in the background behind the progress bar, holding the switch
// until the bar is full (LoadingBar). Without a bar image the next scene is loaded at once.
// A loading scene outside the scene order, or last in it, has no next scene: it logs an error
// and loads nothing.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/TypeBuilder.h"

namespace engine {
class SceneLoad;
}
namespace ui {
class Image;
class Text;
} // namespace ui

class loading : public engine::Component {
public:
  // The pending background load of the next scene (empty until it begins).
  std::shared_ptr<engine::SceneLoad> async;
  // The progress bar; may be absent.
  engine::Ref<ui::Image> imgLoadingFill;
  // Bar fill per second of game time.
  float fillSpeed = 0.1f;
  engine::Ref<ui::Text> txtTip;
  std::vector<std::string> tips;

  void OnStarted() override;
  void OnFrame() override;

  // Waits for the end of the frame, then begins the background load with activation held.
  engine::Sequence StartLoading();

  static void Describe(engine::TypeBuilder<loading>& t);

private:
  // Position of the scene to load in the scene order, or -1 when there is none.
  int NextSceneIndex() const;
};
