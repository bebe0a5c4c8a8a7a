// Scripted play on a small menu scene built from data: every command family, its output line
// and the run's exit code. Commands act as a player does, so a covered, hidden or locked
// button cannot be clicked, and a typed name goes through the focused field.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/ScriptDriver.h"
#include "app/ScriptRunner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/input/Keyboard.h"
#include "platform/ui/Slider.h"
#include "progress/GlobalValue.h"
#include "support/HeadlessEngine.h"
#include "support/TempAssets.h"

namespace {

// 1280 x 720 screen, origin bottom-left. btnPause and btnResume sit on the same spot at the
// centre; the pause panel, when shown, covers btnPause. Blocker lies over btnUnder.
constexpr const char* kMenu = R"({"objects": [
 {"id": 1, "name": "Canvas", "components": [{"type": "Widget", "raycastTarget": false}], "children": [
  {"id": 2, "name": "btnPause", "components": [
    {"type": "Image", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "offsetMin": [-60, -20], "offsetMax": [60, 20]},
    {"type": "Button", "onClick": [{"target": 6, "component": "Object", "method": "SetActive", "arg": true},
                                    {"target": 4, "component": "Text", "method": "SetText", "arg": "paused"}]}],
   "children": [{"id": 3, "name": "Label", "components": [{"type": "Text", "text": "Pause"}]}]},
  {"id": 4, "name": "txtStatus", "components": [{"type": "Text", "text": "playing", "raycastTarget": false,
    "anchorMin": [0, 1], "anchorMax": [0, 1], "offsetMin": [10, -40], "offsetMax": [300, -10]}]},
  {"id": 5, "name": "btnLocked", "components": [
    {"type": "Image", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "offsetMin": [-60, -120], "offsetMax": [60, -80]},
    {"type": "Button", "interactable": false}]},
  {"id": 6, "name": "pnlPause", "active": false, "components": [{"type": "Image"}], "children": [
    {"id": 7, "name": "sliderGlobalVol", "components": [
      {"type": "Image", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "offsetMin": [-100, 80], "offsetMax": [100, 100]},
      {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0.5}]},
    {"id": 8, "name": "btnResume", "components": [
      {"type": "Image", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "offsetMin": [-60, -20], "offsetMax": [60, 20]},
      {"type": "Button", "onClick": [{"target": 6, "component": "Object", "method": "SetActive", "arg": false},
                                      {"target": 4, "component": "Text", "method": "SetText", "arg": "playing"}]}],
     "children": [{"id": 9, "name": "Label", "components": [{"type": "Text", "text": "Resume"}]}]}]},
  {"id": 10, "name": "inpName", "components": [
    {"type": "Image", "anchorMin": [0, 0], "anchorMax": [0, 0], "offsetMin": [10, 10], "offsetMax": [210, 40]},
    {"type": "InputField", "characterLimit": 12, "textDisplay": 11,
     "onEndEdit": [{"target": 12, "component": "Text", "method": "SetText"}]}],
   "children": [{"id": 11, "name": "txtName", "components": [{"type": "Text", "raycastTarget": false}]}]},
  {"id": 12, "name": "txtGreeting", "components": [{"type": "Text", "raycastTarget": false,
    "anchorMin": [1, 0], "anchorMax": [1, 0], "offsetMin": [-200, 10], "offsetMax": [-10, 40]}]},
  {"id": 13, "name": "imgFuel", "components": [{"type": "Image", "fillMethod": "Horizontal", "fillAmount": 0.75,
    "raycastTarget": false, "anchorMin": [1, 1], "anchorMax": [1, 1], "offsetMin": [-210, -40], "offsetMax": [-10, -10]}]},
  {"id": 14, "name": "btnUnder", "components": [
    {"type": "Image", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "offsetMin": [10, -20], "offsetMax": [130, 20]},
    {"type": "Button"}]},
  {"id": 15, "name": "Blocker", "components": [
    {"type": "Image", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "offsetMin": [0, -30], "offsetMax": [140, 30]}]},
  {"id": 16, "name": "btnOffscreen", "components": [
    {"type": "Image", "anchorMin": [0, 0], "anchorMax": [0, 0], "offsetMin": [2000, 0], "offsetMax": [2100, 40]},
    {"type": "Button"}]}
 ]}]})";

// Shows its target after a number of frames (a panel that appears by itself).
class ShowAfter : public engine::Component {
public:
  engine::Ref<engine::Object> target;
  // Must be set after the component is added. Left at 0, the first countdown goes to -1 and the
  // target is not shown.
  int frames = 0;
  void OnFrame() override {
    // The count passes zero once, so the target is switched on a single time: with 45 it happens
    // in the 45th call.
    if (--frames == 0 && target) target->SetActive(true);
  }
};

// What the game saw of the space bar in each frame: D held, P pressed, R released.
class KeyProbe : public engine::Component {
public:
  // One entry per frame, oldest first, so the index tells in which frame of the component's life a
  // state was seen.
  std::vector<std::string> seen;
  void OnFrame() override {
    // Looked up afresh in each frame; without a keyboard the entry is the same "-" as for an idle
    // key.
    const input::Keyboard* k = input::Keyboard::Find(GetObject().GetEngine());
    std::string s;
    if (k && k->IsDown(input::Key::Space)) s += "D";
    if (k && k->WasPressed(input::Key::Space)) s += "P";
    if (k && k->WasReleased(input::Key::Space)) s += "R";
    seen.push_back(s.empty() ? "-" : s);
  }
};

// A stand-in for the built-in driver: "delivery" is done after ten frames, "crash" fails after
// five, "cruise" never ends by itself.
class FakeDriver : public ScriptDriver {
public:
  // Refuses a plan it does not know and gives the reason, which the runner puts in its FAIL line.
  // A refused plan leaves the previous plan and count as they were.
  bool Begin(const std::string& plan, std::string& why) override {
    if (plan != "delivery" && plan != "crash" && plan != "cruise") {
      why = "unknown plan \"" + plan + "\"";
      return false;
    }
    plan_ = plan;
    // Each drive counts its polls from zero, so a second "delivery" again takes ten.
    polls = 0;
    return true;
  }
  // The runner polls once for each frame of driving, which makes the poll count a frame count: the
  // tests rely on "delivery" taking exactly ten frames.
  Progress Poll(std::string& why) override {
    ++polls;
    if (plan_ == "delivery" && polls == 10) return Progress::Done;
    if (plan_ == "crash" && polls == 5) {
      why = "hit a wall";
      return Progress::Failed;
    }
    return Progress::Driving;
  }
  void Stop() override { ++stops; }

  int polls = 0;
  // Not reset by Begin, so it adds up over all the runs that share one driver.
  int stops = 0;

private:
  std::string plan_;
};

// Gives each test its own engine and a freshly loaded menu scene. Run plays a script on the scene
// as the last one left it, so state carries over between calls within a test until Reload.
class ScriptRunnerTest : public testing::Test {
protected:
  // The scene file has to be written before Reload can load it. The load sits in a function of its
  // own because ASSERT_TRUE returns from the function it is in and cannot be used in a
  // constructor.
  ScriptRunnerTest() : assets_(h_.data().path()) {
    engine::TypeRegistry::Instance().Register<ShowAfter>("ShowAfter");
    engine::TypeRegistry::Instance().Register<KeyProbe>("KeyProbe");
    assets_.Write("scenes/Menu.json", kMenu);
    Reload();
  }

  void Reload() { ASSERT_TRUE(h_->Scenes().Load("Menu")); }

  // Runs `script` on the scene as it is; the output lines.
  std::vector<std::string> Run(const std::string& script, int expectedExit, ScriptDriver* driver = nullptr) {
    std::ostringstream out;
    ScriptRunner runner(h_.engine(), out);
    // A null driver, the default, stands for a build without one, and then "drive" fails.
    runner.SetDriver(driver);
    // EXPECT rather than ASSERT, so the output lines still go back to the caller and can be
    // compared too.
    EXPECT_EQ(runner.Run(script), expectedExit) << out.str();
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // The count belongs to the whole process, not to one test, so tests compare differences from a
  // start value.
  static std::uint64_t Frame() { return engine::Time::FrameCount(); }

  // Must stay above assets_: members are built in the order of declaration, and assets_ takes its
  // folder from h_.
  testsupport::HeadlessEngine h_;
  testsupport::TempAssets assets_;
};

using Lines = std::vector<std::string>;

TEST_F(ScriptRunnerTest, WaitFramesAndUntilRunFramesOfPlay) {
  std::uint64_t start = Frame();
  EXPECT_EQ(Run("wait 0.5\nframes 7\nwait 0\nframes 0", 0), (Lines{"ok", "ok", "ok", "ok"}));
  // A frame is 1/60 s, so 0.5 s is 30 frames; 7 more make 37. The two zero commands succeed
  // without running a frame.
  EXPECT_EQ(Frame() - start, 37u);

  // The panel shows itself 45 frames on.
  auto* later = h_->CreateObject("Timer")->AddComponent<ShowAfter>();
  later->target = &h_->Find("Canvas")->GetTransform().Find("pnlPause")->GetObject();
  later->frames = 45;
  start = Frame();
  // The first until runs all the frames. The second has no time limit, finds the panel already
  // shown and returns without a frame, so the total stays that of the first.
  EXPECT_EQ(Run("expect pnlPause hidden\nuntil pnlPause shown 2\nuntil pnlPause shown\nexpect pnlPause shown", 0),
            (Lines{"ok", "ok", "ok", "ok"}));
  // It counts from its first frame, and sees the panel the frame after it shows: the frame
  // that has run the panel's start-ups.
  EXPECT_EQ(Frame() - start, 46u);

  start = Frame();
  EXPECT_EQ(Run("until pnlPause hidden 0.5", 1), (Lines{"FAIL 1: until: \"pnlPause\" is still shown after 0.5 s"}));
  // The limit is play time, not clock time: 0.5 s is 30 frames at 60 a second.
  EXPECT_EQ(Frame() - start, 30u);
  EXPECT_EQ(Run("until ghost shown 0.1", 1), (Lines{"FAIL 1: until: no object \"ghost\" after 0.1 s"}));
  // Both panel and button are shown by now, so two labels match. With the panel hidden the plain
  // name "Label" finds the one under btnPause, as the print test relies on.
  EXPECT_EQ(Run("until Label shown 1", 1).back(),
            "FAIL 1: until: \"Label\" is ambiguous: Canvas/btnPause/Label, Canvas/pnlPause/btnResume/Label (name one by its "
            "Parent/Child path)");
}

TEST_F(ScriptRunnerTest, ClickAndTouchTapThroughTheUi) {
  // The touch goes to the centre of the 1280 x 720 screen, where both buttons sit. The panel is
  // hidden at that moment, so the tap reaches btnPause and the status reads "paused" again.
  EXPECT_EQ(Run("click btnPause\nexpect pnlPause shown\nprint txtStatus\nclick btnResume\nprint txtStatus\n"
                "touch 640 360\nprint txtStatus\nclick Canvas/pnlPause/btnResume\nexpect pnlPause hidden",
                0),
            (Lines{"ok", "ok", "paused", "ok", "playing", "ok", "paused", "ok", "ok"}));

  // Points in the messages are the centres of the buttons: btnUnder spans x 10 to 130 and y 340 to
  // 380, which gives (70, 360), and btnOffscreen spans x 2000 to 2100 and y 0 to 40, which gives
  // (2050, 20). A touch at x 1280 is already off the screen, as x counts from 0.
  const struct {
    const char* script;
    const char* fail;
  } refused[] = {
      {"click btnResume", "FAIL 1: click: \"btnResume\" is hidden"},
      {"click ghost", "FAIL 1: click: no object \"ghost\""},
      {"click btnLocked", "FAIL 1: click: \"btnLocked\" is not interactable"},
      {"click btnUnder", "FAIL 1: click: \"Canvas/btnUnder\" is covered by \"Canvas/Blocker\" at (70, 360)"},
      {"click btnOffscreen", "FAIL 1: click: \"Canvas/btnOffscreen\" is off screen at (2050, 20) (the screen is 1280 x 720)"},
      {"click txtStatus", "FAIL 1: click: \"txtStatus\" takes no clicks (no button on it)"},
      {"click btnPause\nclick btnPause", "FAIL 2: click: \"Canvas/btnPause\" is covered by \"Canvas/pnlPause/btnResume\" at (640, 360)"},
      {"click btnPause\nclick Label",
       "FAIL 2: click: \"Label\" is ambiguous: Canvas/btnPause/Label, Canvas/pnlPause/btnResume/Label (name one by its "
       "Parent/Child path)"},
      {"touch 1280 10", "FAIL 1: touch: (1280, 10) is off the 1280 x 720 screen"},
      {"touch -1 10", "FAIL 1: touch: (-1, 10) is off the 1280 x 720 screen"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.script);
    // Some rows leave the pause panel open, which would cover btnPause for the rows after them, so
    // each row starts from a new scene.
    Reload();
    EXPECT_EQ(Run(r.script, 1).back(), r.fail);
  }
  // A tap on empty screen is fine: nothing happens.
  Reload();
  // The point lies above the centre buttons, which end at y 380, and clear of the items at the
  // edges.
  EXPECT_EQ(Run("touch 600 600\nprint txtStatus", 0), (Lines{"ok", "playing"}));
}

TEST_F(ScriptRunnerTest, SlideSetsTheValueOnlyWhereADragCouldReach) {
  EXPECT_EQ(Run("slide sliderGlobalVol 0.25", 1), (Lines{"FAIL 1: slide: \"sliderGlobalVol\" is hidden"}));
  std::vector<float> heard;
  auto* slider = h_->Find("Canvas")->GetTransform().Find("pnlPause/sliderGlobalVol")->GetObject().GetComponent<ui::Slider>();
  // The list is captured by reference; it lives in the test body, and so through all the runs
  // below that move the slider.
  slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  // The panel has to be opened first, or the slider is hidden as in the run before. The last value
  // lies above the maximum of 1 and fails instead of being clamped.
  EXPECT_EQ(Run("click btnPause\nslide sliderGlobalVol 0.25\nprint sliderGlobalVol\nexpect sliderGlobalVol == 0.25\n"
                "slide sliderGlobalVol 1\nexpect sliderGlobalVol >= 1\nslide sliderGlobalVol 1.5",
                1),
            (Lines{"ok", "ok", "shown value=0.25 interactable=true", "ok", "ok", "ok",
                   "FAIL 7: slide: 1.5 is outside the range of \"sliderGlobalVol\" (0 to 1)"}));
  // Just two changes are heard, so the refused 1.5 did not touch the slider. Both values are exact
  // in binary, which makes comparing floats with == sound here.
  EXPECT_EQ(heard, (std::vector<float>{0.25f, 1.0f}));
  // The first script left the panel open, so the next two runs get past the check for hidden and
  // fail for the reason under test.
  slider->interactable = false;
  EXPECT_EQ(Run("slide sliderGlobalVol 0.5", 1), (Lines{"FAIL 1: slide: \"sliderGlobalVol\" is not interactable"}));
  EXPECT_EQ(Run("slide btnResume 0.5", 1), (Lines{"FAIL 1: slide: \"btnResume\" is not a slider"}));
}

TEST_F(ScriptRunnerTest, TypeTapsTheFieldClearsItTypesAndEndsTheEdit) {
  // The greeting is filled by the field's onEndEdit, so it shows that the edit was ended, not just
  // typed. "Bo Ng" replaces "Alex" because the field is cleared first, and the long name stops at
  // the limit of 12 characters, "Quentarovich". An empty text leaves the field empty.
  EXPECT_EQ(Run("type inpName Alex\nprint inpName\nprint txtGreeting\nprint txtName\n"
                "type inpName Bo Ng\nprint inpName\ntype inpName Quentarovich the Great\nprint txtGreeting\n"
                "type inpName \"\"\nexpect inpName == \"\"\ntype btnPause hello",
                1),
            (Lines{"ok", "Alex", "Alex", "Alex", "ok", "Bo Ng", "ok", "Quentarovich", "ok", "ok",
                   "FAIL 11: type: \"btnPause\" is not an input field"}));
}

TEST_F(ScriptRunnerTest, KeyHoldsAKeyForTheGameToRead) {
  // Every key name reads back as the same key.
  for (std::size_t i = 0; i < input::Keyboard::kKeyCount; ++i) {
    const auto key = static_cast<input::Key>(i);
    EXPECT_EQ(input::Keyboard::KeyFromName(input::Keyboard::NameOf(key)), key) << input::Keyboard::NameOf(key);
  }
  auto* probe = h_->CreateObject("Probe")->AddComponent<KeyProbe>();
  // The release is seen in the frame after the hold, not within the command. That is why the last
  // key, which follows the 0.05 s hold (3 frames) directly, shows release and press together.
  EXPECT_EQ(Run("frames 1\nkey Space\nframes 2\nkey space 0.05\nkey Space", 0), (Lines{"ok", "ok", "ok", "ok", "ok"}));
  // Nothing; held one frame, let go; held three frames; let go and pressed again in one frame.
  EXPECT_EQ(probe->seen, (std::vector<std::string>{"-", "DP", "R", "-", "DP", "D", "D", "DPR"}));
  // The run ended with the key's last held frame, so one more frame is needed before the game can
  // see it let go.
  h_.Step();
  EXPECT_EQ(probe->seen.back(), "R");
}

TEST_F(ScriptRunnerTest, PrintPrefAndExpectReadWhatThePlayerSees) {
  engine::Prefs::SetFloat("GlobalVolume", 0.5f);
  engine::Prefs::SetString("PlayerName", "Alex");
  engine::Prefs::SetInt("TaxiLevel", 3);
  progress::GlobalValue::SetTotalCoins(120);
  // What is printed depends on the object: a text gives its words, an image its fill, a button
  // whether it can be used, and a hidden object just "hidden". btnResume/Label is hidden through
  // its parent panel. Preferences print as text whatever type they were stored with.
  EXPECT_EQ(Run("print imgFuel\nprint btnLocked\nprint pnlPause\nprint btnPause\nprint txtStatus\nprint Label\n"
                "print btnResume/Label\npref GlobalVolume\npref PlayerName\npref TaxiLevel\npref currency",
                0),
            (Lines{"shown fill=0.75", "shown interactable=false", "hidden", "shown interactable=true", "playing", "Pause",
                   "hidden", "0.5", "Alex", "3", "120"}));
  // Numbers compare by value, so .5 equals the stored 0.5, while "Alex" < "Bob" goes by text. A
  // missing object passes "expect ghost hidden", though "expect ghost shown" below fails with "no
  // object".
  EXPECT_EQ(Run("expect pref currency == 120\nexpect pref currency > 99\nexpect pref PlayerName ~ le\n"
                "expect pref PlayerName < Bob\nexpect pref GlobalVolume == .5\nexpect imgFuel >= 0.75\n"
                "expect imgFuel != 0.5\nexpect txtStatus == playing\nexpect btnLocked ~ interactable=false\n"
                "expect pnlPause hidden\nexpect btnPause shown\nexpect ghost hidden",
                0),
            Lines(12, "ok"));

  const struct {
    const char* script;
    const char* fail;
  } refused[] = {
      {"expect pref currency < 100", "FAIL 1: expect: pref \"currency\" is \"120\", expected < \"100\""},
      {"expect pref Nope == 1", "FAIL 1: expect: no preference \"Nope\""},
      {"pref Nope", "FAIL 1: pref: no preference \"Nope\""},
      {"expect pnlPause shown", "FAIL 1: expect: \"pnlPause\" is hidden"},
      {"expect btnPause hidden", "FAIL 1: expect: \"btnPause\" is shown"},
      {"expect ghost shown", "FAIL 1: expect: no object \"ghost\""},
      {"expect txtStatus == paused", "FAIL 1: expect: \"txtStatus\" is \"playing\", expected == \"paused\""},
      {"expect btnResume/Label == Resume", "FAIL 1: expect: \"btnResume/Label\" is hidden"},
      {"print ghost", "FAIL 1: print: no object \"ghost\""},
      {"click btnPause\nprint Label", "FAIL 2: print: \"Label\" is ambiguous: Canvas/btnPause/Label, "
                                      "Canvas/pnlPause/btnResume/Label (name one by its Parent/Child path)"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.script);
    // Puts the scene back but keeps the preferences: the first row still finds 120 coins.
    Reload();
    EXPECT_EQ(Run(r.script, 1).back(), r.fail);
  }
}

TEST_F(ScriptRunnerTest, ComparesNumbersAsNumbersAndTheRestAsText) {
  using Op = ScriptCommand::Op;
  // Both sides must be numbers for a numeric comparison. "10" < "9" is false by value, but "10" <
  // "9a" is true, since as text "1" comes before "9". Contains works on text even for two numbers,
  // so "120" contains "2".
  const struct {
    const char* actual;
    Op op;
    const char* expected;
    bool holds;
  } cases[] = {
      {"120", Op::Greater, "99", true},     {"10", Op::Less, "9", false},       {"10", Op::Less, "9a", true},
      {"0.25", Op::Equal, "0.250", true},   {"1e3", Op::Equal, "1000", true},   {" 5", Op::Equal, "5", true},
      {"-2", Op::LessEqual, "-2", true},    {"3", Op::NotEqual, "3.0", false},  {"abc", Op::Less, "abd", true},
      {"abc", Op::GreaterEqual, "abc", true}, {"Game Over", Op::Contains, "Over", true},
      {"Game Over", Op::Contains, "over", false}, {"120", Op::Contains, "2", true}, {"", Op::Equal, "", true},
      {"nan", Op::Equal, "nan", true},      {"inf", Op::Greater, "1", true}, // not numbers: text order
  };
  for (const auto& c : cases)
    EXPECT_EQ(ScriptRunner::Compare(c.actual, c.op, c.expected), c.holds)
        << c.actual << " " << ScriptCommand::NameOf(c.op) << " " << c.expected;
}

TEST_F(ScriptRunnerTest, LogGivesTheLinesSinceTheLastLog) {
  // Drops what was logged while the scene was set up, so the first log command gives the three
  // messages below and nothing else.
  engine::Log::Clear();
  engine::Log::Debug("mission accepted");
  engine::Log::Warning("low fuel");
  engine::Log::Error("no route\nto the zone");
  // The line break inside the error comes out as a backslash and an n, so one message stays one
  // output line. The second log has nothing left to give and says so, rather than printing no
  // line.
  EXPECT_EQ(Run("log\nlog", 0),
            (Lines{"[debug] mission accepted", "[warning] low fuel", "[error] no route\\nto the zone", "[no new log lines]"}));
}

TEST_F(ScriptRunnerTest, DriveHandsTheCarToTheBuiltInDriver) {
  EXPECT_EQ(Run("drive cruise 5", 1), (Lines{"FAIL 1: drive: no built-in driver in this build"}));
  FakeDriver driver;
  std::uint64_t start = Frame();
  EXPECT_EQ(Run("drive delivery\ndrive cruise 0.5", 0, &driver), (Lines{"ok", "ok"}));
  // 10 frames until delivery reports Done, then 30 for the 0.5 s of cruise.
  EXPECT_EQ(Frame() - start, 40u);
  EXPECT_EQ(driver.stops, 1); // cruise's time ran out; delivery finished by itself
  // The crash comes at the fifth poll, long before the 5 s are over.
  EXPECT_EQ(Run("drive crash 5", 1, &driver), (Lines{"FAIL 1: drive: \"crash\" failed: hit a wall"}));
  EXPECT_EQ(Run("drive moon", 1, &driver), (Lines{"FAIL 1: drive: unknown plan \"moon\""}));
  // Time running out is a success, even with the plan unfinished: 0.1 s is 6 frames, short of the
  // 10 that delivery needs.
  EXPECT_EQ(Run("drive delivery 0.1", 0, &driver), (Lines{"ok"})); // 6 frames, then given back
  // Up from 1 by the timed-out delivery alone. The crash and the refused plan did not call Stop.
  EXPECT_EQ(driver.stops, 2);
}

TEST_F(ScriptRunnerTest, StopsAtTheFirstFailureAndRunsNothingThatDoesNotParse) {
  EXPECT_EQ(Run("# menu check\nprint txtStatus\n\nclick ghost\nprint txtStatus", 1),
            (Lines{"playing", "FAIL 4: click: no object \"ghost\""}));
  const std::uint64_t start = Frame();
  // All parse errors are listed, not just the first, and the exit code is 2 instead of the 1 of a
  // command that failed in play.
  EXPECT_EQ(Run("wait 1\nclick\nwait 1\nfly away", 2), (Lines{"FAIL 2: click: missing PATH", "FAIL 4: unknown command \"fly\""}));
  EXPECT_EQ(Frame(), start);
}

TEST_F(ScriptRunnerTest, AStoppedRunFailsTheCommandThatWasPlaying) {
  std::ostringstream out;
  ScriptRunner runner(h_.engine(), out);
  int frames = 0;
  // Returning false ends the run. Calls 1 to 5 serve "frames 5", calls 6 to 10 are the start of
  // the wait, and the 11th stops it well short of its 60 frames. The log command is not reached,
  // so it prints nothing.
  runner.SetFrame([&] { return ++frames <= 10; });
  EXPECT_EQ(runner.Run("frames 5\nwait 1\nlog"), ScriptRunner::kCommandFailed);
  EXPECT_EQ(out.str(), "ok\nFAIL 2: wait: the run was stopped (window closed or interrupted)\n");
}

} // namespace
