#pragma once
// An event with two kinds of listeners: calls bound by scene data (an object, a component type,
// a method and an optional fixed argument) and listeners added by code at run time.
// RemoveAllListeners removes the run-time ones only; the scene-bound calls stay.
//
// Scene data:  "onClick": [{"target": 12, "component": "SoundManager", "method": "PlaySoundFX",
//                           "arg": "Buy"}]
// "component": "Object" binds the object itself ("SetActive" with a bool).
// Without "arg", a one-argument method receives the event's own value (a slider's value).

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Argument.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Guard.h"
#include "platform/engine/Ref.h"

namespace engine {

// One scene-bound call.
struct BoundCall {
  Ref<Object> target;
  std::string component; // registered type name, or "Object"
  std::string method;
  Argument arg;          // monostate: pass the event's value (or nothing)

  // Runs the call; `value` is the event's own value, if it has one.
  void Invoke(const Argument& value) const;
  // "event call Component.Method on Target", for log lines.
  std::string Describe() const;
};

bool ReadBoundCalls(std::vector<BoundCall>& calls, const nlohmann::json& j, LoadContext& ctx);
Argument ArgumentFromJson(const nlohmann::json& j);

using ListenerId = int;

template <class... Args>
class Event {
public:
  using Listener = std::function<void(Args...)>;

  ListenerId AddListener(Listener fn) {
    const ListenerId id = ++lastId_;
    runtime_.push_back({id, std::move(fn)});
    return id;
  }
  void RemoveListener(ListenerId id) {
    std::erase_if(runtime_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { runtime_.clear(); }

  // Scene-bound calls first (in data order), then run-time listeners (in the order added).
  // Listeners may add or remove listeners while it runs: it works on a copy taken when it
  // starts, so every listener there at the click hears it, also one that an earlier call
  // removes (a button that hides its own panel still plays its click).
  void Invoke(Args... args) const {
    const std::vector<BoundCall> bound = bound_;
    const std::vector<Entry> runtime = runtime_;
    Argument value;
    if constexpr (sizeof...(Args) == 1) value = ToArgument(args...);
    // Each listener runs guarded: one that throws is logged and the others still run.
    for (const BoundCall& call : bound) Guard::Run([&] { return call.Describe(); }, [&] { call.Invoke(value); });
    for (const Entry& e : runtime)
      if (e.fn) Guard::Run([] { return std::string("event listener"); }, [&] { e.fn(args...); });
  }

  std::size_t BoundCount() const { return bound_.size(); }
  std::size_t RuntimeCount() const { return runtime_.size(); }
  std::vector<BoundCall>& Bound() { return bound_; }
  const std::vector<BoundCall>& Bound() const { return bound_; }

private:
  struct Entry {
    ListenerId id;
    Listener fn;
  };

  template <class A>
  static Argument ToArgument(const A& a) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>) return a;
    else if constexpr (std::is_integral_v<D>) return static_cast<int>(a);
    else if constexpr (std::is_floating_point_v<D>) return static_cast<float>(a);
    else if constexpr (std::is_convertible_v<D, std::string>) return std::string(a);
    else if constexpr (std::is_convertible_v<D, Object*>) return static_cast<Object*>(a);
    else return std::monostate{};
  }

  std::vector<BoundCall> bound_;
  std::vector<Entry> runtime_;
  ListenerId lastId_ = 0;
};

template <class... Args>
struct FieldCodec<Event<Args...>> {
  static bool Read(Event<Args...>& e, const nlohmann::json& j, LoadContext& ctx) {
    return ReadBoundCalls(e.Bound(), j, ctx);
  }
  static void Copy(Event<Args...>& d, const Event<Args...>& s, CopyContext& ctx) {
    d.Bound() = s.Bound();
    for (BoundCall& call : d.Bound()) call.target = ctx.Map(call.target.Get());
  }
  static nlohmann::json Write(const Event<Args...>& e) {
    nlohmann::json a = nlohmann::json::array();
    for (const BoundCall& c : e.Bound())
      a.push_back({{"target", c.target ? detail::NameOf(*c.target) : std::string()}, {"component", c.component}, {"method", c.method}});
    return a;
  }
};

} // namespace engine
