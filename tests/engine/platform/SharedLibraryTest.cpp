// A library that is not there, or lacks a function, is reported with the loader's reason rather
// than crashing the run; one that is there hands out its functions.
#include "engine/platform/SharedLibrary.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(SharedLibrary, OpensTheFirstNameThatLoadsAndBindsItsFunctions) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser build links its libraries in: WebAssembly has no dlopen";
#endif
    SharedLibrary math{"libparkour-no-such-library.so.7", "libm.so.6"};
    ASSERT_TRUE(math.loaded()) << math.error();
    double (*cosine)(double) = nullptr;
    ASSERT_TRUE(math.Bind(cosine, "cos"));
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);

    void (*missing)() = nullptr;
    EXPECT_FALSE(math.Bind(missing, "parkour_no_such_function"));
    EXPECT_EQ(missing, nullptr);
    EXPECT_NE(math.error().find("parkour_no_such_function"), std::string::npos) << math.error();
}

TEST(SharedLibrary, ALibraryThatIsNotThereSaysWhy) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser build links its libraries in: WebAssembly has no dlopen";
#endif
    SharedLibrary none{"libparkour-no-such-library.so.7"};
    EXPECT_FALSE(none.loaded());
    EXPECT_NE(none.error().find("libparkour-no-such-library.so.7"), std::string::npos) << none.error();
    int (*function)() = nullptr;
    EXPECT_FALSE(none.Bind(function, "anything"));
}

}  // namespace
}  // namespace engine
