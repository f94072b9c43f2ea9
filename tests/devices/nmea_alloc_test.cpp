// Decoding allocates nothing per sentence: every global allocation made on the decoding thread is
// counted while a sentence is parsed, over a whole receiver log.
//
// Replacing the global allocation functions affects this whole test program, so the replacements
// only forward to malloc and free, and count only while the flag of the calling thread is set.
#include "devices/gps_data.h"
#include "platform/text.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {

thread_local bool t_counting = false;
thread_local long t_allocations = 0;

void* allocate(std::size_t size)
{
    if (t_counting)
        ++t_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment)
{
    if (t_counting)
        ++t_allocations;
    const std::size_t a = static_cast<std::size_t>(alignment);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a))
        return p;
    throw std::bad_alloc();
}

// Counts the allocations fn makes on this thread.
template <class Fn>
long allocationsOf(Fn fn)
{
    t_allocations = 0;
    t_counting = true;
    fn();
    t_counting = false;
    return t_allocations;
}

} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return allocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocateAligned(size, a); }
// Every form, so that no allocation can come from another allocator and be freed by these.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& n) noexcept { return operator new(size, n); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    try {
        return allocateAligned(size, a);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t& n) noexcept
{
    return operator new(size, a, n);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

TEST(NmeaAllocations, DecodingAllocatesNothing)
{
    // The counter must see an allocation before its zero means anything.
    ASSERT_EQ(allocationsOf([] { std::string s(100, 'x'); (void)s; }), 1);

    for (const char* name : {"ublox-zed-f9p-nmea.log", "skytraq-dgps.log", "gp-320fw-2019-04-07-coldboot.log"}) {
        std::string bytes;
        ASSERT_TRUE(platform::readFileBytes(testsupport::sharedDir() / "data" / "nmea" / name, bytes)) << name;
        const std::vector<std::string_view> lines = platform::splitLines(bytes);
        CGpsData decoder;
        int decoded = 0;
        const long allocations = allocationsOf([&] {
            for (const std::string_view line : lines)
                decoded += decoder.ParseSentence(line) != 0;
        });
        EXPECT_EQ(allocations, 0) << name;
        EXPECT_GT(decoded, 0) << name;
    }
}
