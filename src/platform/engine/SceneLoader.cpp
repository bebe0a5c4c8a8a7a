/*
 * Builds a scene from JSON in a depth-first walk: ReadObject creates an object, hands it to the
 * scene, links it to its parent, then reads its components and recurses into its children. One
 * LoadContext travels through the whole walk, gathering ids and taking warnings. Build resolves
 * references only after the walk ends, so a field may refer to an object that appears later in the
 * data.
 */
#include "platform/engine/SceneLoader.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/LoadContext.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {

struct SceneReader {
  Engine& engine;
  Scene& scene;
  LoadContext& ctx;

  Object* ReadObject(const nlohmann::json& j, Transform* parent, bool isTemplate) {
    if (!j.is_object()) {
      ctx.Warn("object entry is not an object; skipped");
      return nullptr;
    }
    std::string name = "Object";
    if (j.contains("name")) {
      if (j["name"].is_string()) name = j["name"].get<std::string>();
      else ctx.Warn("object name must be text");
    }
    auto owned = std::make_unique<Object>(engine, &scene, name);
    Object* o = owned.get();
    o->isTemplate_ = isTemplate;
    // Templates bypass Scene::Add and go into templates_, which keeps them out of Roots, Objects
    // and ObjectCount; both branches leave the scene as owner, and o stays valid as a plain
    // pointer.
    if (isTemplate) {
      o->scene_ = &scene;
      scene.templates_.push_back(std::move(owned));
    } else {
      scene.Add(std::move(owned));
    }
    if (j.contains("tag") && j["tag"].is_string()) o->SetTag(j["tag"].get<std::string>());
    // A value that is not a boolean counts as active, without a warning.
    if (j.contains("active")) o->activeSelf_ = j["active"].is_boolean() ? j["active"].get<bool>() : true;
    if (j.contains("id")) {
      if (j["id"].is_number_integer()) {
        const long long id = j["id"].get<long long>();
        // The first object read keeps a duplicated id. Templates are read before objects, so a
        // template wins over an object with the same id.
        if (!ctx.objectsById.emplace(id, o).second) ctx.Warn("duplicate object id " + std::to_string(id));
      } else {
        ctx.Warn("object id must be an integer");
      }
    }
    if (parent) {
      o->transform_.parent_ = parent;
      parent->children_.push_back(&o->transform_);
    }
    Transform& t = o->transform_;
    glm::vec3 v;
    glm::quat q;
    if (j.contains("position")) {
      // Read into a local first, so a failed read leaves the transform's existing value untouched.
      if (FieldCodec<glm::vec3>::Read(v, j["position"], ctx)) t.localPosition_ = v;
      else ctx.Warn(o->Name() + ": bad position");
    }
    if (j.contains("rotation")) {
      if (FieldCodec<glm::quat>::Read(q, j["rotation"], ctx)) t.localRotation_ = q;
      else ctx.Warn(o->Name() + ": bad rotation");
    }
    if (j.contains("scale")) {
      if (FieldCodec<glm::vec3>::Read(v, j["scale"], ctx)) t.localScale_ = v;
      else ctx.Warn(o->Name() + ": bad scale");
    }
    // Catches misspelt keys, which would otherwise be ignored silently; "comment" is accepted so
    // that data can carry notes.
    for (const auto& [key, value] : j.items()) {
      static const char* known[] = {"id", "name", "tag", "active", "position", "rotation", "scale", "components", "children", "comment"};
      bool isKnown = false;
      for (const char* k : known) isKnown = isKnown || key == k;
      if (!isKnown) ctx.Warn(o->Name() + ": unknown object key " + key);
    }
    if (j.contains("components")) {
      if (!j["components"].is_array()) ctx.Warn(o->Name() + ": components must be a list");
      else
        for (const auto& cj : j["components"]) ReadComponent(*o, cj);
    }
    if (j.contains("children")) {
      if (!j["children"].is_array()) ctx.Warn(o->Name() + ": children must be a list");
      else
        for (const auto& child : j["children"]) ReadObject(child, &t, isTemplate);
    }
    return o;
  }

  void ReadComponent(Object& o, const nlohmann::json& cj) {
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
      ctx.Warn(o.Name() + ": component entry without a type; skipped");
      return;
    }
    const std::string typeName = cj["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    if (!type || !type->create) {
      ctx.Warn(o.Name() + ": unknown component type " + typeName + "; skipped");
      return;
    }
    std::unique_ptr<Component> c = type->create();
    // Owner, engine, type and hooks are set by hand before the fields are read, as type->create()
    // takes no arguments.
    c->object_ = &o;
    c->engine_ = &engine;
    c->type_ = type;
    c->hooks_ = type->hooks;
    if (cj.contains("enabled") && cj["enabled"].is_boolean()) c->enabled_ = cj["enabled"].get<bool>();
    const std::string where = ctx.source;
    // Lengthens the source while the fields are read, so it names the component, as in
    // "scenes/menu: btnRestart.Button", then puts it back for the next one.
    ctx.source = where + ": " + o.Name() + "." + typeName;
    ReadFields(*type, c.get(), cj, ctx, {"type", "enabled", "comment"});
    ctx.source = where;
    // Attached without lifecycle: the loader starts it once the whole scene exists.
    for (auto& slot : c->slot_) slot = 0xffffffffu;
    o.components_.push_back(std::move(c));
  }
};

std::vector<Object*> SceneLoader::Build(Engine& engine, Scene& scene, const nlohmann::json& data,
                                        const std::string& source) {
  LoadContext ctx;
  ctx.engine = &engine;
  ctx.scene = &scene;
  ctx.source = source;
  SceneReader reader{engine, scene, ctx};
  std::vector<Object*> roots;
  if (!data.is_object()) {
    ctx.Warn("scene data must be an object");
    return roots;
  }
  if (data.contains("templates") && data["templates"].is_array())
    for (const auto& tj : data["templates"]) reader.ReadObject(tj, nullptr, true);
  // Only top-level objects are returned as roots; an entry that is not an object yields null and
  // is left out.
  if (data.contains("objects") && data["objects"].is_array())
    for (const auto& oj : data["objects"])
      if (Object* o = reader.ReadObject(oj, nullptr, false)) roots.push_back(o);
  ctx.ResolveReferences();
  return roots;
}

} // namespace engine
