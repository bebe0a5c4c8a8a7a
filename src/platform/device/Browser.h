#pragma once
// Opening a web address in the player's browser. Only plain http and https addresses are
// accepted (see IsOpenable); anything else is refused with a warning line. The address goes to
// the desktop's opener (xdg-open) as a single program argument: it never passes through a
// shell, so nothing in it can be read as a command.
//
// Tests and tools replace the opener (SetOpener) to see what would have been opened without
// starting anything.

#include <functional>
#include <string>
#include <string_view>

namespace device {

class Browser {
public:
  // Receives an address that passed IsOpenable; returns whether it was handed on.
  using Opener = std::function<bool(const std::string& url)>;

  // An address the game may open: "http://" or "https://" (any case) followed by a host, at
  // most 2048 characters, printable ASCII only (no spaces or control characters; other
  // characters must be percent-encoded).
  static bool IsOpenable(std::string_view url);

  // Checks the address and hands it to the opener. False when refused or the opener failed.
  static bool Open(const std::string& url);

  // Replaces the opener; an empty one puts the desktop's back.
  static void SetOpener(Opener opener);

  // The desktop's opener: starts xdg-open with `url` as its one argument, detached, without
  // waiting for it. False when there is no graphical session or no xdg-open on the PATH.
  static bool OpenWithDesktop(const std::string& url);
};

} // namespace device
