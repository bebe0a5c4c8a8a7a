#pragma once
// What one ad load asks for. The game sends empty requests; keywords would narrow the ads.

#include <string>
#include <vector>

namespace ads {

struct LoadRequest {
  std::vector<std::string> keywords;
};

} // namespace ads
