#pragma once
// A loaded consent form. Shown once: it puts a ConsentDialog on screen, and `dismissed` runs
// (on the main thread, in a later frame) when the player has answered it. A used form cannot be
// shown again; load another.

#include <functional>
#include <memory>
#include <optional>

#include "platform/ads/AdError.h"

namespace ads {

class ConsentPrompt : public std::enable_shared_from_this<ConsentPrompt> {
public:
  using LoadDone = std::function<void(std::shared_ptr<ConsentPrompt>, std::optional<AdError>)>;
  using Dismissed = std::function<void(std::optional<AdError>)>;

  static void Load(LoadDone done);
  void Show(Dismissed dismissed);
  bool Used() const { return used_; }

private:
  bool used_ = false;
};

} // namespace ads
