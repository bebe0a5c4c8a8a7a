// The command line: what parses, what is refused, and the run it starts.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include "app/CommandLine.h"
#include "app/GameRun.h"
#include "platform/render/Bitmap.h"
#include "support/SqliteFile.h"
#include "support/TempDataFolder.h"

namespace {

// A row passes when the error text is empty exactly where ok is true, so refused rows check that
// something is reported, not which message. Several rows sit just outside a limit, such as render
// scales 49 and 101.
TEST(CommandLine, ParsesOptionsAndRefusesBadOnes) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
  } cases[] = {
      {{}, true},
      {{"--headless", "--frames", "30", "--seed", "7", "--data-dir", "/tmp/x"}, true},
      {{"--help"}, true},
      {{"--frames"}, false},
      {{"--frames", "-1"}, false},
      {{"--frames", "ten"}, false},
      {{"--frames", "10x"}, false},
      {{"--seed", "-3"}, false},
      {{"--data-dir", ""}, false},
      {{"--fly"}, false},
      {{"headless"}, false},
      {{"--window", "1024x600", "--fullscreen", "--render-scale", "75", "--quality", "1"}, true},
      {{"--render-scale", "auto", "--quality", "auto"}, true},
      {{"--window", "1024"}, false},
      {{"--window", "100x100"}, false},
      {{"--window", "1024x600x2"}, false},
      {{"--window", "x600"}, false},
      {{"--headless", "--window", "800x600"}, false},
      {{"--headless", "--fullscreen"}, false},
      {{"--render-scale", "49"}, false},
      {{"--render-scale", "101"}, false},
      {{"--quality", "4"}, false},
      {{"--quality", "-1"}, false},
  };
  for (const Case& c : cases) {
    std::string error;
    const CommandLine cl = CommandLine::Parse(c.args, error);
    EXPECT_EQ(error.empty(), c.ok) << ::testing::PrintToString(c.args) << " -> " << error;
    // Picks the one accepted row that starts with --headless, which is why its values can be
    // written out here. Another accepted row of that shape would be held to 30, 7 and /tmp/x too.
    if (c.ok && c.args.size() > 2 && c.args[0] == "--headless") {
      EXPECT_TRUE(cl.headless);
      EXPECT_EQ(cl.frames, 30);
      EXPECT_EQ(cl.seed, 7u);
      EXPECT_EQ(cl.dataDir, "/tmp/x");
    }
  }
}

// Runs the built game through the shell and waits for it to end. Both output streams are
// discarded, so callers judge by the exit code and by what is left in the data folder. Paths
// inside args need their own quotes.
int RunBinary(const std::string& args) {
  // A windowed run draws through Mesa, which keeps a few allocations until exit that are not
  // ours: in the sanitizer build they must not turn the exit code into a leak report.
  const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + std::string(CITYDRIVE_BIN) + " " + args + " >/dev/null 2>&1";
  // The result is a wait status, not an exit code, so it has to be unpacked; -1 stands for an end
  // other than a normal exit.
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Bad usage must give 2, which keeps it apart from the 0 of the help text and of a completed run.
TEST(CommandLine, BinaryExitCodes) {
  testsupport::TempDataFolder d;
  EXPECT_EQ(RunBinary("--help"), 0);
  EXPECT_EQ(RunBinary("--bogus"), 2);
  EXPECT_EQ(RunBinary("--frames nope"), 2);
  EXPECT_EQ(RunBinary("--headless --frames 30 --data-dir '" + d.path().string() + "'"), 0);
  // Opened after the process has ended, so the rows below are what a run on a fresh folder leaves
  // behind.
  testsupport::SqliteFile db(d.path() / "prefs.db");
  EXPECT_EQ(db.Scalar("select value from prefs where key = 'FirstRun'"), "1");
  EXPECT_EQ(db.Scalar("select count(*) from prefs where key in ('GlobalVolume', 'GlobalMusicVolume', 'GlobalSoundVolume') and type = 'float'"), "3");
}

// Both runs use the same options and data folder, inside the test process, so the second starts
// from the store the first one left.
TEST(GameRun, HeadlessRunSeedsVolumesFromTheSoundTableAndKeepsThePlayersLater) {
  testsupport::TempDataFolder d;
  std::string error;
  const CommandLine cl = CommandLine::Parse({"--headless", "--frames", "30", "--data-dir", d.path().string()}, error);
  ASSERT_TRUE(error.empty());
  ASSERT_EQ(GameRun(cl).Run(), 0);
  {
    testsupport::SqliteFile db(d.path() / "prefs.db");
    // 0.8 has no exact binary form: the nearest float, widened to double, prints as
    // 0.800000011920929. A value stored from a double would read 0.8.
    EXPECT_EQ(db.Scalar("select value from prefs where key = 'GlobalMusicVolume'"), "0.800000011920929");
    // The player turns the music down between runs...
    EXPECT_TRUE(db.Exec("update prefs set value = 0.25 where key = 'GlobalMusicVolume'"));
  }
  ASSERT_EQ(GameRun(cl).Run(), 0);
  testsupport::SqliteFile db(d.path() / "prefs.db");
  // ...and the next run keeps it.
  EXPECT_EQ(db.Scalar("select value from prefs where key = 'GlobalMusicVolume'"), "0.25");
}

TEST(CommandLine, GraphicsOptionsParseToTheirValues) {
  std::string error;
  CommandLine cl = CommandLine::Parse({"--window", "1024x600", "--fullscreen", "--render-scale", "75", "--quality", "1"}, error);
  ASSERT_TRUE(error.empty()) << error;
  EXPECT_EQ(cl.window, std::make_pair(1024, 600));
  EXPECT_TRUE(cl.fullscreen);
  EXPECT_EQ(cl.renderScale, 75);
  EXPECT_EQ(cl.quality, 1);
  cl = CommandLine::Parse({"--render-scale", "auto", "--quality", "auto"}, error);
  // Auto parses to numbers that cannot be typed: 0 lies below the accepted scales, and -1 is
  // refused as a quality. Quality 0 is a real choice, so it could not mean auto.
  EXPECT_EQ(cl.renderScale, 0);
  EXPECT_EQ(cl.quality, -1);
}

// A window asked for on the command line is remembered: the next run without the option
// opens the same size, and the render scale and quality chosen stay chosen.
TEST(GameRun, WindowSizeRenderScaleAndQualityAreRemembered) {
  testsupport::TempDataFolder d;
  const std::string dir = "--data-dir '" + d.path().string() + "'";
  // The runs here are windowed, since --window is refused together with --headless.
  ASSERT_EQ(RunBinary("--frames 2 --window 800x600 --render-scale 60 --quality 0 " + dir), 0);
  {
    testsupport::SqliteFile db(d.path() / "prefs.db");
    EXPECT_EQ(db.Scalar("select value from prefs where key = 'WindowWidth'"), "800");
    EXPECT_EQ(db.Scalar("select value from prefs where key = 'WindowHeight'"), "600");
    EXPECT_EQ(db.Scalar("select value from prefs where key = 'Fullscreen'"), "0");
    EXPECT_EQ(db.Scalar("select value from prefs where key = 'RenderScale'"), "60");
    EXPECT_EQ(db.Scalar("select value from prefs where key = 'QualityOverride'"), "0");
  }
  // The next run opens what was stored: its picture is 800x600.
  const auto shot = d.path() / "shot.png";
  // With no --window given, 800x600 can come from the store. The picture has the full window size
  // even though the stored render scale is 60.
  ASSERT_EQ(RunBinary("--frames 2 --screenshot '" + shot.string() + "' " + dir), 0);
  const auto picture = render::Bitmap::Load(shot);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 800);
  EXPECT_EQ(picture->Height(), 600);
  // A run without the options must also leave the stored choices as they were, not write defaults
  // over them.
  testsupport::SqliteFile db(d.path() / "prefs.db");
  EXPECT_EQ(db.Scalar("select value from prefs where key = 'WindowWidth'"), "800");
  EXPECT_EQ(db.Scalar("select value from prefs where key = 'RenderScale'"), "60");
}

} // namespace
