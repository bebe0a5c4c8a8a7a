#pragma once
// One graphics quality level: what the quality selection applies to the engine and to the
// vehicle package. The four levels are assets (assets/quality/*.json) that the quality
// manager's scene data lists by resource path:
//
//   "qualityLevels": ["quality/Low", "quality/Medium", "quality/High", "quality/Full"]
//
// An entry may also be written out in place ({"textureQuality": "HalfRes", ...}). A record that
// cannot be read keeps the defaults below, which are the cheap settings, so a data error never
// asks a small device for more than it can draw.

#include <string>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/ui/NamedEnumCodec.h"
#include "presentation/TextureQuality.h"

template <>
struct engine::FieldCodec<TextureQuality> : ui::NamedEnumCodec<TextureQuality, &kTextureQualityNames> {};

struct QualityLevel {
  // Shown in the settings ("Low", "Full").
  std::string name;
  TextureQuality textureQuality = TextureQuality::HalfRes;
  bool vSync = true;
  bool shadows = false;
  bool skidMarks = false;
  bool particles = false;
  // Edges smoothed by a pass over the finished 3D picture.
  bool antiAliasing = false;
  // The resource path the record came from, when it came from one (not a field).
  std::string assetPath;

  static void Describe(engine::TypeBuilder<QualityLevel>& t);
};

// Reads a record from a resource path (a string) or written out in place (an object).
template <>
struct engine::FieldCodec<QualityLevel> {
  static bool Read(QualityLevel& v, const nlohmann::json& j, LoadContext& ctx);
  static void Copy(QualityLevel& d, const QualityLevel& s, CopyContext&) { d = s; }
  static nlohmann::json Write(const QualityLevel& v);
};
