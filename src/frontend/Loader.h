#pragma once
// The controller of the boot scene, the first scene the game opens. On the first launch it
// shows the privacy-policy panel and waits until the player accepts; the acceptance is stored
// ("PrivacyPoilcy" = 1) before anything loads, so the panel never comes back. Then it shows the
// loading panel and loads `sceneName` in the background behind the progress bar, holding the
// switch until the bar is full (LoadingBar): about ten seconds at the default fill speed.
//
// Without a bar image the scene is loaded at once, with no background load.

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/TypeBuilder.h"

namespace engine {
class SceneLoad;
}
namespace ui {
class Image;
}

class Loader : public engine::Component {
public:
  // The pending background load of the target scene (empty until it begins).
  std::shared_ptr<engine::SceneLoad> async;
  std::string sceneName = "Game";
  // The consent panel (policy link and accept button) and the loading panel (progress bar).
  engine::Ref<engine::Object> privacyPolicy;
  engine::Ref<engine::Object> loading;
  // Where the policy is published for a real deployment: opened in the browser only when it is an
  // https address; empty (the default) shows only the policy that ships with the game.
  std::string privacyURL;
  // The panel that shows the shipped policy text; may be absent.
  engine::Ref<engine::Object> privacyPanel;
  // The progress bar; may be absent.
  engine::Ref<ui::Image> imgLoadingFill;
  // Bar fill per second of game time.
  float fillSpeed = 0.1f;

  void OnStarted() override;
  void OnFrame() override;

  // Bound to the policy link: shows the policy panel, and opens privacyURL in the browser when it
  // is an https address.
  void OpenPrivacyPolicy();
  // Bound to the accept button.
  void AcceptPrivacyPolicy();
  // Waits for the end of the frame, then begins the background load with activation held.
  engine::Sequence StartLoading();

  static void Describe(engine::TypeBuilder<Loader>& t);

private:
  void BeginLoading();
  static void Show(const engine::Ref<engine::Object>& panel, bool shown);

  bool loadingBegun_ = false;
};
