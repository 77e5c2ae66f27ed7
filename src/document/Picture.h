#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

// An allocator that hands out zeroed memory from calloc and leaves the elements as they
// are: a large block comes as fresh pages of the system, which cost nothing until written,
// so a decoder that fails early into a vast buffer costs only what it wrote.
template <typename T>
struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <typename U>
    ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}
    T* allocate(size_t n)
    {
        if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, size_t) noexcept { std::free(p); }
    template <typename U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <typename U>
    bool operator==(const ZeroedAllocator<U>&) const noexcept { return true; }
};

using ColorBuffer = std::vector<uint32_t, ZeroedAllocator<uint32_t>>;

// A decoded picture file as the core reads it: one 0x00BBGGRR colour per pixel,
// rows from the top, the way a picture box's point reader returns them.
struct Picture {
    int32_t Columns = 0;
    int32_t Rows = 0;
    ColorBuffer Colors;  // Columns * Rows, row 0 is the top row

    // A decoded picture whose colours do not cover its size cannot be read safely.
    bool IsWhole() const
    {
        return Columns > 0 && Rows > 0 && Colors.size() == static_cast<size_t>(int64_t{Columns} * Rows);
    }

    // The point reader: -1 for any position outside the picture.
    int32_t PixelAt(int64_t x, int64_t y) const
    {
        if (x < 0 || y < 0 || x >= Columns || y >= Rows) return -1;
        return static_cast<int32_t>(Colors[static_cast<size_t>(y * Columns + x)]);
    }
};
