/*
 * Answers how large a sprite is in pixels, from sizes defined in code or from the header of its
 * PNG file. Defined sizes are looked up first, then the cache of sizes read, and the file is
 * opened only when both miss. An unknown or unreadable sprite has size 0.
 */
#include "platform/ui/SpriteInfo.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <map>

#include "platform/engine/Assets.h"

namespace ui {
namespace {

std::map<std::string, glm::vec2>& Defined() {
  static std::map<std::string, glm::vec2> sizes;
  return sizes;
}

// Sizes read from assets, misses included (as 0), so a missing sprite costs one look.
std::map<std::string, glm::vec2>& Read() {
  static std::map<std::string, glm::vec2> sizes;
  return sizes;
}

// Built byte by byte, so the result does not depend on the machine's byte order: 00 00 01 00 gives
// 256.
std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

// A PNG starts with its 8-byte signature and then the IHDR chunk: length, "IHDR", width, height.
glm::vec2 PngSize(const std::string& name) {
  if (name.empty()) return glm::vec2(0.0f);
  const auto file = engine::Assets::Resolve("sprites/" + name, ".png");
  if (!file) return glm::vec2(0.0f);
  std::ifstream in(*file, std::ios::binary);
  std::array<unsigned char, 24> head{};
  // The 24 bytes reach just past the height: signature 0-7, chunk length 8-11, type 12-15, width
  // 16-19, height 20-23. A shorter file fails the read.
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return glm::vec2(0.0f);
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (int i = 0; i < 8; ++i)
    if (head[i] != kSignature[i]) return glm::vec2(0.0f);
  if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return glm::vec2(0.0f);
  return {static_cast<float>(BigEndian32(&head[16])), static_cast<float>(BigEndian32(&head[20]))};
}

} // namespace

SpriteInfo SpriteInfo::Find(const std::string& name) {
  if (auto it = Defined().find(name); it != Defined().end()) return {name, it->second};
  auto it = Read().find(name);
  if (it == Read().end()) it = Read().emplace(name, PngSize(name)).first;
  return {name, it->second};
}

// Needs no clearing of the read cache, since Find looks here first.
void SpriteInfo::Define(const std::string& name, glm::vec2 size) { Defined()[name] = size; }

// Clears cached misses too, so a sprite file added since is found; sizes given through Define must
// be defined again.
void SpriteInfo::Forget() {
  Defined().clear();
  Read().clear();
}

} // namespace ui
