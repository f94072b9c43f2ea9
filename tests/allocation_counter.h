#pragma once
// Counts the global allocations a piece of code makes on the calling thread.
//
// Include this header in exactly one source file of a test program: it replaces the global
// allocation functions of the whole program. The replacements only forward to malloc and free, and
// count only while the flag of the calling thread is set.
#include <cstdlib>
#include <new>

namespace testsupport {

inline thread_local bool t_countingAllocations = false;
inline thread_local long t_allocations = 0;

inline void* countedAllocate(std::size_t size)
{
    if (t_countingAllocations)
        ++t_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

inline void* countedAllocateAligned(std::size_t size, std::align_val_t alignment)
{
    if (t_countingAllocations)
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
    t_countingAllocations = true;
    fn();
    t_countingAllocations = false;
    return t_allocations;
}

} // namespace testsupport

void* operator new(std::size_t size) { return testsupport::countedAllocate(size); }
void* operator new[](std::size_t size) { return testsupport::countedAllocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return testsupport::countedAllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return testsupport::countedAllocateAligned(size, a); }
// Every form, so that no allocation can come from another allocator and be freed by these.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return testsupport::countedAllocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& n) noexcept { return operator new(size, n); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    try {
        return testsupport::countedAllocateAligned(size, a);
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
