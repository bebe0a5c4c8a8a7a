#pragma once
// The pointers and keyboard as the UI sees them, in screen pixels with the origin at the
// bottom-left, plus text typed into the focused input field. The window backend, headless runs
// and tests inject input through the same entries; nothing happens at injection: input is
// queued and handled in order (across all pointers) by Dispatch, which the engine runs once a
// frame inside the frame, just before the GUI pass (so handlers that load a scene or destroy
// objects get the in-frame deferred behaviour, and the retained widgets and the immediate-mode
// pass see the same pointer in the same frame).
//
// Pointers: the primary one (id 0: the mouse, or the first touch) is the one the single-pointer
// entries and the state below speak of; it hovers, and pressing with it moves the keyboard
// focus. Other touches are secondary pointers (ids from 1) that only press, drag and release:
// each pointer has its own press target, so one finger can hold a pedal while another turns a
// wheel. A secondary pointer neither hovers nor ends a focused edit, and is forgotten once
// released. Handlers tell the pointers apart by PointerEvent::pointerId.
//
// Dispatch hit-tests the widgets that are shown, enabled and raycast targets; the topmost one
// wins: later in hierarchy order, children over their parents, later roots over earlier ones,
// objects kept across scenes over everything. Events then go to pointer handlers as described
// in PointerHandler.h.
//
// One per engine, as an engine system; Of() adds it on first use (not from inside an
// engine-system callback).

#include <map>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Ref.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Widget.h"

namespace engine {
class Engine;
class Object;
} // namespace engine

namespace ui {

class UiInput : public engine::EngineSystem {
public:
  explicit UiInput(engine::Engine& engine) : engine_(engine) {}

  static UiInput& Of(engine::Engine& engine);
  static UiInput* Find(const engine::Engine& engine);

  static constexpr int kPrimary = 0;

  // --- Injected input, handled at the next Dispatch ------------------------------------------
  // The primary pointer.
  void MoveTo(glm::vec2 position) { MovePointer(kPrimary, position); }
  // Moves there, then presses / releases.
  void Press(glm::vec2 position) { PressPointer(kPrimary, position); }
  void Release(glm::vec2 position) { ReleasePointer(kPrimary, position); }
  void Tap(glm::vec2 position) {
    Press(position);
    Release(position);
  }
  // The pointer left the screen (the mouse left the window, a touch was lifted): hover ends.
  void Leave();
  // Any pointer by id (kPrimary is the one above). A secondary pointer's moves count only
  // while it is pressed.
  void MovePointer(int id, glm::vec2 position);
  void PressPointer(int id, glm::vec2 position);
  void ReleasePointer(int id, glm::vec2 position);
  // Lets go of every held pointer where it is (the window lost focus, so their releases may
  // never come): up to each press target, but no click and no release edge.
  void ReleaseAll();
  // Keyboard, to the focused input field.
  void TypeText(std::string text);
  void Backspace();
  void Submit(); // Enter: ends the focused field's edit

  // Handles everything injected so far. Input injected by a handler waits for the next call.
  void Dispatch();

  // --- State, as of the last Dispatch --------------------------------------------------------
  // The primary pointer.
  glm::vec2 Position() const { return primary_.position; }
  bool IsPresent() const { return primary_.present; }
  bool IsDown() const { return primary_.down; }
  // A press / a release happened since the end of the last frame.
  bool WentDown() const { return wentDown_; }
  bool WentUp() const { return wentUp_; }
  glm::vec2 PressPosition() const { return primary_.pressPosition; }
  glm::vec2 ReleasePosition() const { return releasePosition_; }
  // The object of the topmost widget under the pointer (null over empty screen).
  engine::Object* Hovered() const;
  // The object that took the primary pointer's current press (null when none is held).
  engine::Object* PressTarget() const { return primary_.pressTarget.Get(); }
  // Every pointer: where those held down are now, and where presses began since the end of
  // the last frame (a press released within the frame included), for controls that any finger
  // may hold (the immediate-mode repeat button).
  std::vector<glm::vec2> HeldPositions() const;
  const std::vector<glm::vec2>& PressesThisFrame() const { return pressesThisFrame_; }

  // --- Keyboard focus ------------------------------------------------------------------------
  InputField* Focused() const { return focused_.Get(); }
  // Gives `field` the keyboard (null: nobody); a different field that had it ends its edit.
  void Focus(InputField* field);
  // Forgets the focus if `field` has it, without ending its edit.
  void DropFocus(const InputField* field);

  // The topmost shown raycast-target widget containing `point`, or null.
  Widget* HitTest(glm::vec2 point) const;
  // Where a press goes: the first object from `object` up with an enabled pointer handler (a
  // label passes the press on to the button it sits on), or null.
  static engine::Object* ReceiverOf(engine::Object* object);
  // The object a press at `point` would go to now, or null.
  engine::Object* ReceiverAt(glm::vec2 point) const;

  // Engine frame: input is dispatched in the render phase, just before the GUI pass (the
  // engine calls systems at no earlier point of the frame); the press and release edges last
  // until the frame ends.
  void FrameBegin() override { Dispatch(); }
  void FrameEnd(double realDelta) override;

private:
  enum class Kind { Move, Press, Release, ReleaseAll, Leave, Type, Backspace, Submit };
  struct Queued {
    Kind kind;
    int pointer = kPrimary;
    glm::vec2 position{0.0f};
    std::string text;
  };
  struct Pointer {
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    bool present = false;
    bool down = false;
    engine::Ref<engine::Object> pressTarget;
  };

  void Handle(const Queued& q);
  // The primary pointer, or a held secondary one (null if that is not held).
  Pointer* PointerFor(int id);
  void Move(int id, glm::vec2 position);
  void HandlePress(int id, glm::vec2 position);
  void HandleRelease(int id, glm::vec2 position);
  void HandleReleaseAll();
  void RefreshHover();
  // The object of the topmost widget under `point`, then its ancestors.
  std::vector<engine::Ref<engine::Object>> ChainAt(glm::vec2 point) const;
  static PointerEvent EventOf(const Pointer& p, int id, glm::vec2 delta = glm::vec2(0.0f));
  void EndFocusedEdit();

  engine::Engine& engine_;
  std::vector<Queued> queue_;
  bool dispatching_ = false;

  Pointer primary_;
  std::map<int, Pointer> secondary_; // the held secondary pointers, by id
  std::vector<glm::vec2> pressesThisFrame_;
  glm::vec2 releasePosition_{0.0f};
  bool wentDown_ = false;
  bool wentUp_ = false;
  std::vector<engine::Ref<engine::Object>> hovered_; // hovered chain, deepest first
  engine::Ref<InputField> focused_;
};

} // namespace ui
