// A copy of a grid that cannot have its memory says so, rather than coming out empty: an
// empty copy passed for "no picture" where the recovery copy was taken.
#include "document/PixelGrid.h"

#include <gtest/gtest.h>

#include <fstream>
#include <new>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool AddressSanitizer = true;
#else
constexpr bool AddressSanitizer = false;
#endif
#else
constexpr bool AddressSanitizer = false;
#endif

TEST(GridCopy, WithoutMemoryThrowsRatherThanComingOutEmpty)
{
    if (AddressSanitizer) GTEST_SKIP() << "the address space is the sanitizer's own";
    PixelGrid big;
    ASSERT_TRUE(big.Allocate(0, 4095, 0, 4095));  // 64 MiB
    big(4095, 4095) = ColorQuad{1, 2, 3, 4};
    // In a child process, so that the limit stays there: a little more address space than
    // it uses now, far less than a second copy needs.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t now = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
        const rlimit limit{now + (16u << 20), now + (16u << 20)};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(4);
        try {
            const PixelGrid copy(big);
            _exit(copy.Empty() ? 2 : 3);
        } catch (const std::bad_alloc&) {
            _exit(0);
        }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 2) << "the copy came out empty";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
