// Which addresses the game hands to the browser.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/Browser.h"

namespace {

TEST(Browser, OpensOnlyPlainWebAddresses) {
  // The scheme may be in capitals. Shell characters such as $( ) and ; are accepted as ordinary
  // parts of an address, and a space passes when written as %20.
  for (const std::string url : {"https://example.com/privacy", "http://example.com", "HTTPS://Example.com/a?b=c#d",
                                "https://example.com/$(reboot);rm", "https://example.com/%20x"})
    EXPECT_TRUE(device::Browser::IsOpenable(url)) << url;
  for (const std::string url : {"", "example.com", "file:///etc/passwd", "javascript:alert(1)", "ftp://example.com",
                                "https://", "https:///path", "http://?q", " https://example.com",
                                "https://example.com/a b", "https://example.com/\n", "https://example.com/\x7f",
                                "https://exa\xc3\xa9mple.com", "-https://example.com", "https:example.com"})
    EXPECT_FALSE(device::Browser::IsOpenable(url)) << url;
  EXPECT_TRUE(device::Browser::IsOpenable("https://e.com/" + std::string(2048 - 14, 'a')));
  EXPECT_FALSE(device::Browser::IsOpenable("https://e.com/" + std::string(2048 - 13, 'a')));
}

TEST(Browser, OpenHandsOnlyAcceptedAddressesToTheOpener) {
  std::vector<std::string> opened;
  device::Browser::SetOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  EXPECT_TRUE(device::Browser::Open("https://example.com/p"));
  EXPECT_FALSE(device::Browser::Open("file:///etc/passwd"));
  // Refused because of its raw spaces.
  EXPECT_FALSE(device::Browser::Open("https://example.com/'; rm -rf ~; '"));
  // The opener holds a reference to the local opened, so it must be removed before the test
  // returns.
  device::Browser::SetOpener(nullptr);
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/p"});
}

} // namespace
