// A long text read through a window: wrapped at spaces to the width, paragraphs kept, and a
// window that scrolls by lines and pages without leaving the text.

#include "UiFixture.h"

#include "platform/ui/Image.h"
#include "platform/ui/ScrollText.h"
#include "platform/ui/Text.h"

namespace ui {
namespace {

class ScrollTextTest : public UiFixture {};

TEST_F(ScrollTextTest, WrapsAtSpacesAndKeepsParagraphs) {
  const auto width = [](const std::string& s) { return static_cast<float>(s.size()); };
  EXPECT_EQ(ScrollText::Wrap("one two three four", 9, width), (std::vector<std::string>{"one two", "three", "four"}));
  EXPECT_EQ(ScrollText::Wrap("a\n\nb", 9, width), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(ScrollText::Wrap("unbreakablewordhere x", 5, width), (std::vector<std::string>{"unbreakablewordhere", "x"}));
}

TEST_F(ScrollTextTest, ScrollsByLinesAndPagesInsideTheText) {
  engine::Object* o = Make("scroll");
  Place<Image>(o, {0, 0}, {1, 1});
  engine::Object* d = Make("txt", o);
  Text* display = Place<Text>(d, {0, 0}, {0.5f, 0.5f});
  display->fontSize = 20;
  auto* scroll = o->AddComponent<ScrollText>();
  scroll->display = display;
  std::string text;
  for (int i = 0; i < 60; ++i) text += "line " + std::to_string(i) + "\n";
  scroll->text = text;
  o->SetActive(false);
  o->SetActive(true); // laid out when shown
  const int visible = scroll->VisibleLines();
  ASSERT_GT(visible, 3);
  EXPECT_EQ(scroll->LineCount(), 61);
  EXPECT_EQ(display->text.rfind("line 0\nline 1", 0), 0u);
  scroll->LineDown();
  EXPECT_EQ(scroll->FirstLine(), 1);
  scroll->PageDown();
  EXPECT_EQ(scroll->FirstLine(), 1 + visible);
  scroll->Scroll(1000);
  EXPECT_EQ(scroll->FirstLine(), 61 - visible);
  scroll->Scroll(-1000);
  EXPECT_EQ(scroll->FirstLine(), 0);
  scroll->LineUp();
  EXPECT_EQ(scroll->FirstLine(), 0);
}

} // namespace
} // namespace ui
