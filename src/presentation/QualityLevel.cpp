/*
 * Reads a quality record from an inline object or from a JSON asset named by its path, and writes
 * it back in the same form. A record that came from an asset is saved as the path alone, so values
 * changed after loading are not written.
 */
#include "presentation/QualityLevel.h"

#include "platform/engine/Assets.h"

void QualityLevel::Describe(engine::TypeBuilder<QualityLevel>& t) {
  t.Field("name", &QualityLevel::name)
      .Field("textureQuality", &QualityLevel::textureQuality)
      .Field("vSync", &QualityLevel::vSync)
      .Field("shadows", &QualityLevel::shadows)
      .Field("skidMarks", &QualityLevel::skidMarks)
      .Field("antiAliasing", &QualityLevel::antiAliasing)
      .Field("particles", &QualityLevel::particles);
}

bool engine::FieldCodec<QualityLevel>::Read(QualityLevel& v, const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_object()) return ReadFields(RecordInfo<QualityLevel>(), &v, j, ctx);
  if (!j.is_string()) return false;
  const std::string path = j.get<std::string>();
  const std::optional<nlohmann::json> record = Assets::LoadJson(path);
  // Leaving here, before any field is read, keeps `v` at the values it had.
  if (!record || !record->is_object()) {
    ctx.Warn("quality level \"" + path + "\" is missing or not a record");
    return false;
  }
  LoadContext inner;
  inner.source = path;
  ReadFields(RecordInfo<QualityLevel>(), &v, *record, inner, {"comment"});
  // Set only once the asset has been read, because Write takes a non-empty path to mean that the
  // record lives there.
  v.assetPath = path;
  return true;
}

nlohmann::json engine::FieldCodec<QualityLevel>::Write(const QualityLevel& v) {
  if (!v.assetPath.empty()) return v.assetPath;
  return WriteFields(RecordInfo<QualityLevel>(), &v);
}
