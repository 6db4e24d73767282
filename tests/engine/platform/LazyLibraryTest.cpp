// A lazily opened library hands out its bound table; one that is missing, or lacks one of the
// functions, hands out the stand-ins instead and says once, in the log, which file and why.
#include "engine/platform/LazyLibrary.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

double NotANumber(double) {
    return -1.0;
}

struct MathFunctions {
    double (*cosine)(double) = nullptr;
    double (*sine)(double) = nullptr;
};

bool BindMath(SharedLibrary& library, MathFunctions& functions) {
    return library.Bind(functions.cosine, "cos") && library.Bind(functions.sine, "sin");
}

bool BindMathAndAMissingFunction(SharedLibrary& library, MathFunctions& functions) {
    void (*missing)() = nullptr;
    return library.Bind(functions.cosine, "cos") && library.Bind(missing, "parkour_no_such_function") &&
           library.Bind(functions.sine, "sin");
}

const MathFunctions kStandIns{NotANumber, NotANumber};

TEST(LazyLibrary, ALoadedLibraryHandsOutItsBoundFunctionsWithoutALogLine) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser build links its libraries in: WebAssembly has no dlopen";
#endif
    LogCapture log;
    LazyLibrary<MathFunctions> math("test", {"libparkour-no-such-library.so.7", "libm.so.6"}, BindMath,
                                    kStandIns);
    ASSERT_TRUE(math.loaded());
    EXPECT_DOUBLE_EQ(math.functions().cosine(0.0), 1.0);
    EXPECT_DOUBLE_EQ(math.functions().sine(0.0), 0.0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

struct Case {
    const char* name;
    const char* file;
    LazyLibrary<MathFunctions>::Binder bind;
    const char* reason;  // a part of the loader's reason that the log line carries
};

TEST(LazyLibrary, AnUnusableLibraryHandsOutTheStandInsAndSaysWhyOnce) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser build links its libraries in: WebAssembly has no dlopen";
#endif
    const Case cases[] = {
        {"missing file", "libparkour-no-such-library.so.7", BindMath, "libparkour-no-such-library.so.7"},
        {"missing function", "libm.so.6", BindMathAndAMissingFunction, "parkour_no_such_function"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        LazyLibrary<MathFunctions> math("test", {c.file}, c.bind, kStandIns);
        EXPECT_FALSE(math.loaded());
        // Not a half-bound table: every call goes to a stand-in, the ones bound before the gap too.
        EXPECT_DOUBLE_EQ(math.functions().cosine(0.0), -1.0);
        EXPECT_DOUBLE_EQ(math.functions().sine(0.0), -1.0);
        ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
        EXPECT_TRUE(log.Contains(std::string("test: cannot load ") + c.file)) << log.Texts().front();
        EXPECT_TRUE(log.Contains(c.reason)) << log.Texts().front();
    }
}

}  // namespace
}  // namespace engine
