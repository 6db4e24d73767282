#include "sdk/common/SdkEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SdkEvent, HandlersMayUnsubscribeThemselvesOrSubscribeOthersWhileRaised) {
    // The MAX app-open handler that unsubscribes itself on its first call relies on this.
    sdk::SdkEvent<const std::string&> event;
    std::vector<std::string> calls;
    sdk::SdkEvent<const std::string&>::Id once = 0;
    once = event += [&](const std::string& s) {
        calls.push_back("once " + s);
        event -= once;
        event += [&](const std::string& t) { calls.push_back("added " + t); };
    };
    event += [&](const std::string& s) { calls.push_back("always " + s); };

    event.Raise("a");  // a handler added during a raise waits for the next one
    event.Raise("b");
    EXPECT_EQ(calls, (std::vector<std::string>{"once a", "always a", "always b", "added b"}));
    event.Clear();
    EXPECT_TRUE(event.empty());
    event.Raise("c");
    EXPECT_EQ(calls.size(), 4u);
}

}  // namespace
