#pragma once
// Base of a service component the game wants once, reachable from anywhere without a reference
// (the ads manager, the analytics manager):
//
//   class AdsManager : public Singleton<AdsManager> { ... };
//   AdsManager::Ins()->...
//
// Ins never yields an absent instance: it takes the registered one, else an active one in the
// loaded scenes, else makes an object named after the class. A second component of the same type
// destroys its own object when it is created. With isPersisitent set (scene data), the
// instance's object survives scene loads.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/engine/TypeRegistry.h"

template <class T>
class Singleton : public engine::Component {
public:
  bool isPersisitent = false;

  static T* Ins() {
    if (T* registered = _instance.Get()) return registered;
    engine::Engine& e = engine::Engine::Current();
    _instance = e.FindComponent<T>();
    if (!_instance) {
      // Named after the class, with constructor defaults only (not persistent).
      engine::Object* o = e.CreateObject(engine::TypeRegistry::InfoOf<T>().name);
      T* made = o->AddComponent<T>(); // the creation step registers it
      _instance = made;
    }
    return _instance.Get();
  }

  // The creation step.
  void OnCreated() override {
    // A live instance other than this one exists: this is a duplicate, its object goes. (A
    // component that the accessor's search registered before its own creation step ran is the
    // instance, not a duplicate of itself.)
    if (T* registered = _instance.Get(); registered && registered != this) {
      GetEngine().Destroy(&GetObject());
      return;
    }
    _instance = static_cast<T*>(this);
    if (isPersisitent) GetObject().KeepAcrossScenes();
  }

  // The destruction step; a concrete type may replace it with its own.
  void OnDestroyed() override {
    if (_instance.Get() == this) _instance.Reset();
  }

  // Scene data sets the persistence flag; a concrete type's Describe calls this first.
  static void Describe(engine::TypeBuilder<T>& t) { t.Field("isPersisitent", &Singleton::isPersisitent); }

  // For tests and diagnostics: the registration as it stands, without finding or creating.
  static T* Registered() { return _instance.Get(); }

protected:
  static inline engine::Ref<T> _instance;
};
