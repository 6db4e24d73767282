#include "sdk/common/InlineFunction.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using Fn = sdk::InlineFunction<int(int)>;

// Counts the callables alive, so that a copy, move or reset that loses or doubles one shows.
int g_alive = 0;

template <size_t Padding>
struct Counter {
    int total = 0;
    std::array<char, Padding> padding{};
    Counter() { ++g_alive; }
    Counter(const Counter& o) : total(o.total), padding(o.padding) { ++g_alive; }
    Counter(Counter&& o) noexcept : total(o.total), padding(o.padding) { ++g_alive; }
    Counter& operator=(const Counter&) = default;
    ~Counter() { --g_alive; }
    int operator()(int x) { return total += x; }  // keeps state between calls, as a mutable lambda
};

template <class C>
void CopiesMovesAndResetsKeepOneCallableEach() {
    g_alive = 0;
    {
        Fn a = C{};
        EXPECT_EQ(a(2), 2);
        EXPECT_EQ(a(3), 5) << "state kept between calls";
        Fn b = a;  // a copy has its own state from here on
        EXPECT_EQ(b(1), 6);
        EXPECT_EQ(a(1), 6);
        Fn c = std::move(b);
        EXPECT_FALSE(b);
        EXPECT_EQ(c(4), 10);
        EXPECT_EQ(g_alive, 2);
        // Assigned over a callable of another kind (a small lambda), and back.
        Fn small = [](int x) { return -x; };
        c = small;
        EXPECT_EQ(c(4), -4);
        EXPECT_EQ(g_alive, 1);
        c = std::move(a);
        EXPECT_EQ(c(0), 6);
        EXPECT_EQ(g_alive, 1);
        c = nullptr;
        EXPECT_FALSE(c);
        EXPECT_EQ(g_alive, 0);
    }
    EXPECT_EQ(g_alive, 0);
}

TEST(InlineFunctionTest, InsideOrOnTheHeapACallableLivesOnceAndKeepsItsState) {
    static_assert(Fn::kFits<Counter<8>>, "a small capture is kept inside");
    static_assert(!Fn::kFits<Counter<200>>, "a large one goes to the heap");
    {
        SCOPED_TRACE("inside");
        CopiesMovesAndResetsKeepOneCallableEach<Counter<8>>();
    }
    {
        SCOPED_TRACE("on the heap");
        CopiesMovesAndResetsKeepOneCallableEach<Counter<200>>();
    }
}

TEST(InlineFunctionTest, NullCallablesMakeAnEmptyFunction) {
    int (*none)(int) = nullptr;
    EXPECT_FALSE(Fn(none));
    EXPECT_FALSE(Fn(std::function<int(int)>()));
    EXPECT_FALSE(Fn(nullptr));
    Fn square = [](int x) { return x * x; };
    EXPECT_TRUE(square);
    EXPECT_EQ(square(7), 49);
    sdk::InlineFunction<std::string()> text = [s = std::string(100, 'x')] { return s; };
    EXPECT_EQ(text().size(), 100u);
}

}  // namespace
