// The play-script language: what parses into which command, and what is refused with which
// reason (a malformed line is an error for its line, never a crash).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/ScriptParser.h"
#include "support/TempDataFolder.h"

namespace {

using Kind = ScriptCommand::Kind;
using Op = ScriptCommand::Op;

// A compact picture of a command, so a table row can say what a line must become.
std::string Summary(const ScriptCommand& c) {
  // Parts are added in a set order, whatever their order in the script line, so "key up 0.5" gives
  // "key s=0.500 key=Up", with the seconds ahead of the key.
  std::string s(ScriptCommand::NameOf(c.kind));
  if (!c.path.empty()) s += " path=" + c.path;
  if (!c.prefKey.empty()) s += " pref=" + c.prefKey;
  // The optional is tested for presence first and only then for its value: a wish for "hidden"
  // holds false and must still be printed.
  if (c.wantShown) s += *c.wantShown ? " shown" : " hidden";
  // An expect without shown or hidden is a comparison. The operator's own spelling follows "op=",
  // so == reads as "op===" in the table.
  if (c.kind == Kind::Expect && !c.wantShown) s += " op=" + std::string(ScriptCommand::NameOf(c.op));
  // Text is printed even when empty, and in brackets, so that "type inpName" shows as text=[] and
  // spaces kept by quotes can be seen at both ends.
  if (c.kind == Kind::Type || c.kind == Kind::Drive || (c.kind == Kind::Expect && !c.wantShown)) s += " text=[" + c.text + "]";
  // std::to_string writes six decimals and the cut keeps five characters without rounding: 1.5
  // becomes "1.500000" and then "1.500", while 20 becomes "20.00". A row with a longer number must
  // expect the cut form.
  if (c.seconds) s += " s=" + std::to_string(*c.seconds).substr(0, 5);
  if (c.kind == Kind::Frames) s += " n=" + std::to_string(c.frames);
  if (c.kind == Kind::Slide) s += " v=" + std::to_string(c.value).substr(0, 4);
  // The casts drop any fraction, so a row here can tell only whole coordinates apart.
  if (c.kind == Kind::Touch) s += " xy=" + std::to_string(static_cast<int>(c.x)) + "," + std::to_string(static_cast<int>(c.y));
  // The name comes from the parsed key, not from the script's spelling, which is how "esc" and
  // "Escape" end in the same summary.
  if (c.kind == Kind::Key) s += " key=" + std::string(input::Keyboard::NameOf(c.key));
  return s;
}

// Each row is parsed as a script of its own and its one command is compared as a whole summary, so
// a field that is set by mistake shows up as well as one that is missing, as far as Summary prints
// it.
TEST(ScriptParser, ReadsEveryCommandForm) {
  const struct {
    const char* line;
    const char* summary;
  } cases[] = {
      {"wait 1.5", "wait s=1.500"},
      {"wait 0", "wait s=0.000"},
      {"frames 120", "frames n=120"},
      {"until pnlPause shown", "until path=pnlPause shown"},
      {"until Canvas/pnlPause hidden 2.5", "until path=Canvas/pnlPause hidden s=2.500"},
      {"click btnPause", "click path=btnPause"},
      {"click \"Main Menu/btnPlay\"", "click path=Main Menu/btnPlay"},
      {"slide sliderGlobalVol 0.25", "slide path=sliderGlobalVol v=0.25"},
      {"type inpName Alex the Driver", "type path=inpName text=[Alex the Driver]"},
      {"type inpName \"  two spaces \"", "type path=inpName text=[  two spaces ]"},
      {"type inpName", "type path=inpName text=[]"},
      {"type inpName rm -rf / ; $(echo) `x` #no comment", "type path=inpName text=[rm -rf / ; $(echo) `x` #no comment]"},
      {"key Escape", "key key=Escape"},
      {"key up 0.5", "key s=0.500 key=Up"},
      {"key esc", "key key=Escape"},
      {"key 7", "key key=7"},
      {"touch 640 360", "touch xy=640,360"},
      {"drive cruise 20", "drive text=[cruise] s=20.00"},
      {"drive delivery", "drive text=[delivery]"},
      {"print txtTotalCoins", "print path=txtTotalCoins"},
      {"pref GlobalVolume", "pref pref=GlobalVolume"},
      {"pref currency", "pref pref=currency"},
      {"log", "log"},
      {"expect btnResume shown", "expect path=btnResume shown"},
      {"expect pnlPause hidden", "expect path=pnlPause hidden"},
      {"expect txtTotalCoins == 120", "expect path=txtTotalCoins op=== text=[120]"},
      {"expect txtTitle ~ Game Over", "expect path=txtTitle op=~ text=[Game Over]"},
      {"expect txtTitle != \"\"", "expect path=txtTitle op=!= text=[]"},
      {"expect pref currency >= 100", "expect pref=currency op=>= text=[100]"},
      {"expect pref PlayerName == Alex B", "expect pref=PlayerName op=== text=[Alex B]"},
      {"expect \"pref\" < 3", "expect path=pref op=< text=[3]"},
      {"expect sliderMusicVol <= 0.5", "expect path=sliderMusicVol op=<= text=[0.5]"},
      {"expect a > -2", "expect path=a op=> text=[-2]"},
      {"   click\tbtnPause   \r", "click path=btnPause"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ScriptParser::Result r = ScriptParser::Parse(c.line);
    // ASSERT leaves the test here, because front() below needs a command to be there. The message
    // is built only on failure, so errors.front() is not reached when the list is empty.
    ASSERT_TRUE(r.Ok()) << r.errors.front().why;
    ASSERT_EQ(r.commands.size(), 1u);
    EXPECT_EQ(Summary(r.commands.front()), c.summary);
    // Lines count from 1, and each row is a single line.
    EXPECT_EQ(r.commands.front().line, 1);
  }
}

// A row names only a part of the reason, so the wording around it may change freely. Each bad line
// must give exactly one error and no command, even where its first words would parse, as in "wait
// 1 2".
TEST(ScriptParser, RefusesMalformedLinesWithTheReason) {
  const struct {
    const char* line;
    const char* why; // part of the reason
  } cases[] = {
      {"clik btnPause", "unknown command \"clik\""},
      {"Click btnPause", "unknown command \"Click\""},
      {"\"wait\" 1", "unknown command \"wait\""},
      {"wait", "wait: missing SECONDS"},
      {"wait soon", "not a number of seconds"},
      {"wait -1", "0 or more"},
      {"wait nan", "not a number"},
      {"wait inf", "not a number"},
      {"wait 1e300", "longer than a day"},
      {"wait 1 2", "unexpected \"2\""},
      {"frames 1.5", "not a whole number"},
      {"frames -3", "not a whole number"},
      {"frames 99999999999999999999", "not a whole number"},
      {"until pnlPause", "missing shown or hidden"},
      {"until pnlPause visible", "expected shown or hidden, not \"visible\""},
      {"until pnlPause shown soon", "not a number of seconds"},
      {"click", "click: missing PATH"},
      {"click a//b", "empty name"},
      {"click /a", "empty name"},
      {"click a/", "empty name"},
      {"click \"\"", "empty PATH"},
      {"click \"btn Pause", "quote is not closed"},
      {"click \"btn\"Pause", "closing quote must end the word"},
      {"click a b", "unexpected \"b\""},
      {"slide sliderGlobalVol", "missing VALUE"},
      {"slide sliderGlobalVol loud", "not a number"},
      {"key", "missing key NAME"},
      {"key Hyperspace", "unknown key \"Hyperspace\""},
      {"key Space 0", "above 0"},
      {"touch 10", "missing Y"},
      {"touch ten 10", "X \"ten\" is not a number"},
      {"drive", "missing PLAN"},
      {"drive cruise -5", "above 0"},
      {"drive cruise 5 fast", "unexpected \"fast\""},
      {"print", "missing PATH"},
      {"pref", "missing KEY"},
      {"log now", "unexpected \"now\""},
      {"expect", "missing PATH or pref"},
      {"expect btnPause", "missing shown, hidden or a comparison"},
      {"expect btnPause shown now", "unexpected \"now\""},
      {"expect btnPause =~ 3", "not \"=~\""},
      {"expect btnPause \"==\" 3", "not \"==\""},
      {"expect txtCoins ==", "missing VALUE"},
      {"expect pref currency", "missing a comparison"},
      {"expect pref currency is 3", "\"is\" is not a comparison"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ScriptParser::Result r = ScriptParser::Parse(c.line);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_TRUE(r.commands.empty());
    EXPECT_EQ(r.errors.front().line, 1);
    EXPECT_NE(r.errors.front().why.find(c.why), std::string::npos) << r.errors.front().why;
  }
}

TEST(ScriptParser, SkipsCommentsAndBlankLinesAndReportsEveryBadLine) {
  const ScriptParser::Result r = ScriptParser::Parse(
      "# a career run\n"
      "\n"
      "   # indented comment\n"
      "wait 1\r\n"
      "jump\n"
      "click btnPause\n"
      "wait x\n"
      "log");
  ASSERT_EQ(r.commands.size(), 3u);
  EXPECT_EQ(r.commands[0].line, 4);
  EXPECT_EQ(r.commands[1].line, 6);
  EXPECT_EQ(r.commands[2].line, 8);
  ASSERT_EQ(r.errors.size(), 2u);
  EXPECT_EQ(r.errors[0].line, 5);
  EXPECT_EQ(r.errors[1].line, 7);
  // A script without commands is not an error.
  EXPECT_TRUE(ScriptParser::Parse("").Ok());
  EXPECT_TRUE(ScriptParser::Parse("\n\n# nothing\n").commands.empty());
}

TEST(ScriptParser, BinaryJunkIsOnlyErrors) {
  std::string junk;
  // 7919 leaves 239 modulo 256, which is odd, so every 256 steps go through all byte values once:
  // 4096 bytes hold each value 16 times, line ends, quotes and zero bytes among them. The junk is
  // the same in each run.
  for (int i = 0; i < 4096; ++i) junk.push_back(static_cast<char>((i * 7919 + 13) % 256));
  const ScriptParser::Result r = ScriptParser::Parse(junk);
  EXPECT_FALSE(r.Ok());
  // Errors in the text carry a real line number; 0 is what a file that cannot be read gives, as
  // the next test checks.
  for (const ScriptParser::Error& e : r.errors) EXPECT_GT(e.line, 0);
}

TEST(ScriptParser, ReadsFilesAndRefusesMissingOnes) {
  testsupport::TempDataFolder d;
  const std::filesystem::path file = d.path() / "play.script";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before ParseFile opens it.
  std::ofstream(file) << "wait 1\nprint txtTotalCoins\n";
  const ScriptParser::Result r = ScriptParser::ParseFile(file);
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(r.commands.size(), 2u);
  // The second path is the data folder itself: it exists, but a directory must be refused just
  // like a missing file.
  for (const std::filesystem::path& bad : {d.path() / "missing.script", d.path()}) {
    const ScriptParser::Result m = ScriptParser::ParseFile(bad);
    ASSERT_EQ(m.errors.size(), 1u);
    EXPECT_EQ(m.errors.front().line, 0);
    EXPECT_NE(m.errors.front().why.find("cannot read the script"), std::string::npos);
  }
}

} // namespace
