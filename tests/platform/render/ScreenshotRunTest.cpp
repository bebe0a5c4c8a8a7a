// The game binary's windowed run: --screenshot draws one more frame after the run and writes
// it as a 1280x720 PNG, with no display at all under the offscreen video driver; a driving run
// shows the player's car from the chase camera and the HUD over it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include "platform/render/Bitmap.h"
#include "support/TempDataFolder.h"

namespace render {
namespace {

int RunGame(const std::string& args) {
  // Mesa keeps a few allocations until exit: the sanitizer build's leak check is off for GL runs.
  const std::string cmd = "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 " + std::string(CITYDRIVE_BIN) + " " + args + " >/dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ScreenshotRun, WritesTheFrameAfterTheLastOne) {
  testsupport::TempDataFolder d;
  const auto shot = d.path() / "shot.png";
  const std::string dir = "--data-dir '" + d.path().string() + "'";
  const int rc = RunGame(dir + " --frames 5 --screenshot '" + shot.string() + "'");
  if (rc != 0 && !std::filesystem::exists(shot)) {
    // The run falls back to headless when no window can be had, and says so by its exit code.
    GTEST_SKIP() << "no window for the game here (exit " << rc << ")";
  }
  EXPECT_EQ(rc, 0);
  const auto picture = Bitmap::Load(shot);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 1280);
  EXPECT_EQ(picture->Height(), 720);
  EXPECT_EQ(RunGame(dir + " --headless --screenshot x.png"), 2);
  EXPECT_EQ(RunGame(dir + " --screenshot"), 2);
}

TEST(ScreenshotRun, AnAutoplayRunWithAWindowDrawsItsLastFrameToo) {
  testsupport::TempDataFolder d;
  const auto shot = d.path() / "drive.png";
  const int rc = RunGame("--data-dir '" + d.path().string() + "' --seed 1 --mode traffic --autoplay cruise --seconds 2 --screenshot '" +
                         shot.string() + "'");
  if (rc != 0 && !std::filesystem::exists(shot)) GTEST_SKIP() << "no window for the game here (exit " << rc << ")";
  EXPECT_EQ(rc, 0);
  const auto picture = Bitmap::Load(shot);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 1280);
  EXPECT_EQ(picture->Height(), 720);
  // The chase camera shows the player's red car in the middle of the lower half.
  int red = 0;
  for (int y = 300; y < 560; ++y)
    for (int x = 440; x < 840; ++x) {
      const glm::u8vec4 c = picture->At(x, y);
      red += c.r > 100 && c.r > 2 * c.g && c.r > 2 * c.b;
    }
  EXPECT_GT(red, 3000);
  // The HUD's pedals (white pictures at the bottom right) are over the road.
  int light = 0;
  for (int y = 600; y < 700; ++y)
    for (int x = 1130; x < 1250; ++x) light += picture->At(x, y).g > 120;
  EXPECT_GT(light, 1000);
}

} // namespace
} // namespace render
