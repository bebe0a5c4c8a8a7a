/*
 * Turns the event entries of scene data into calls and runs them. ReadBoundCalls checks each entry
 * against the type registry and leaves the target to a callback in ctx.pendingRefs, so a call gets
 * its target when those references are resolved. Invoke then looks the component and method up
 * again by name each time it runs.
 */
#include "platform/engine/Event.h"

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {

Argument ArgumentFromJson(const nlohmann::json& j) {
  if (j.is_boolean()) return j.get<bool>();
  // The integer test must come before is_number, which is true for integers too: 3 becomes an int
  // and 3.0 a float.
  if (j.is_number_integer()) return static_cast<int>(j.get<long long>());
  if (j.is_number()) return j.get<float>();
  if (j.is_string()) return j.get<std::string>();
  return std::monostate{};
}

void BoundCall::Invoke(const Argument& value) const {
  Object* o = target.Get();
  if (!o) return; // the target is gone: nothing to call
  // A fixed argument from the scene data wins over the event's value: with arg "Buy" the method
  // gets "Buy" whatever the event passes.
  const Argument& a = std::holds_alternative<std::monostate>(arg) ? value : arg;
  if (component == "Object") {
    if (method == "SetActive") {
      if (auto* b = std::get_if<bool>(&a)) o->SetActive(*b);
      else if (auto* i = std::get_if<int>(&a)) o->SetActive(*i != 0);
    } else {
      Log::Warning("unknown object method in event: " + method);
    }
    return;
  }
  const TypeInfo* type = TypeRegistry::Instance().Find(component);
  if (!type) return;
  const MethodInfo* m = type->Method(method);
  if (!m) return;
  // Only the first matching component gets the call, even when the object carries several.
  for (const auto& c : o->Components()) {
    if (c && type->isInstance(*c)) {
      m->invoke(c.get(), m->arity == 0 ? Argument{} : a);
      return;
    }
  }
  Log::Warning("event target " + o->Name() + " has no " + component);
}

std::string BoundCall::Describe() const {
  const Object* o = target.Get();
  return "event call " + component + "." + method + " on " + (o ? o->Name() : std::string("(gone)"));
}

bool ReadBoundCalls(std::vector<BoundCall>& calls, const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_array()) return false;
  calls.clear();
  std::vector<long long> targets;
  for (const auto& item : j) {
    if (!item.is_object() || !item.contains("target") || !item["target"].is_number_integer() ||
        !item.contains("method")) {
      ctx.Warn("event call needs a target object id and a method");
      continue;
    }
    BoundCall call;
    call.component = item.contains("component") && item["component"].is_string()
                         ? item["component"].get<std::string>()
                         : std::string("Object");
    call.method = item["method"].is_string() ? item["method"].get<std::string>() : std::string();
    if (item.contains("arg")) call.arg = ArgumentFromJson(item["arg"]);
    if (call.component != "Object") {
      const TypeInfo* type = TypeRegistry::Instance().Find(call.component);
      if (!type) {
        ctx.Warn("event call to unknown component type " + call.component);
        continue;
      }
      if (!type->Method(call.method)) {
        ctx.Warn("event call to unknown method " + call.component + "." + call.method);
        continue;
      }
    } else if (call.method != "SetActive") {
      ctx.Warn("event call to unknown object method " + call.method);
      continue;
    }
    // Rejected entries add to neither list, so calls[i] and targets[i] belong together: if the
    // second of three entries is bad, index 1 holds the third.
    calls.push_back(std::move(call));
    targets.push_back(item["target"].get<long long>());
  }
  // Targets resolve once every object of the scene exists; the vector no longer grows.
  for (std::size_t i = 0; i < calls.size(); ++i) {
    // The callback keeps this element's address, so the list must not be resized or destroyed
    // until the references are resolved.
    BoundCall* call = &calls[i];
    ctx.pendingRefs.emplace_back(targets[i], [call](Object* o) { call->target = o; });
  }
  return true;
}

} // namespace engine
