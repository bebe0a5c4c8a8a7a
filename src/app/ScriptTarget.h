#pragma once
// The objects a play script names, and what a player can read off them.
//
// A PATH is an object's name, or "Parent/Child" (as many levels as needed, each a direct
// child of the one before; the first need not be a root). It answers to the objects of the
// loaded scenes (and those kept across scenes) whose name and ancestors match. A plain name
// must be unique among shown objects; hidden objects with the same name do not count.

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
class Object;
} // namespace engine

class ScriptTarget {
public:
  // Everything PATH answers to, shown and hidden, in creation order.
  struct Matches {
    std::vector<engine::Object*> shown;
    std::vector<engine::Object*> hidden;
  };
  static Matches Find(const engine::Engine& engine, const std::string& path);

  // The one shown object PATH names; null with the reason when it is missing, hidden or
  // ambiguous (the candidates' paths are named).
  static engine::Object* Shown(const engine::Engine& engine, const std::string& path, std::string& why);
  // Whether PATH names a shown object (true) or none is shown (false: hidden, or gone); nothing
  // with the reason when the name is ambiguous among shown objects.
  static std::optional<bool> IsShown(const engine::Engine& engine, const std::string& path, std::string& why);
  // Whether every enabled component of a shown object has run its start-up. An object is
  // active the moment its scene is loaded; the scene's start-ups (the game spawning the car, a
  // menu filling its texts) run on the next frame.
  static bool StartedUp(const engine::Object& object);

  // What `print` shows: the text of a text or input widget; else shown/hidden followed by
  // value=, fill= and interactable= where the object has them.
  static std::string Describe(const engine::Object& object);
  // What `expect PATH OP VALUE` compares: the text of a text or input widget, a slider's
  // value, a filled image's fill amount, else what Describe shows.
  static std::string Value(const engine::Object& object);

  // Shortest text that reads back as the same float ("0.25", "1", "0.3").
  static std::string FormatNumber(float value);
};
