#pragma once
// Memory bounds checked without timing: a statement runs in a child process (a death test)
// whose address space is capped at what it holds now plus some headroom, so an allocation
// of the size a hostile file claims fails there instead of succeeding. Nothing on the
// machine changes; the cap ends with the child.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include <sys/resource.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PICTAVO_ADDRESS_SPACE_CAP_WORKS 0  // the sanitizers reserve vast shadow memory
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define PICTAVO_ADDRESS_SPACE_CAP_WORKS 0
#endif
#endif
#ifndef PICTAVO_ADDRESS_SPACE_CAP_WORKS
#define PICTAVO_ADDRESS_SPACE_CAP_WORKS 1
#endif

// Caps the calling process's address space at its present size plus headroom bytes.
inline bool CapAddressSpace(uint64_t headroom)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    uint64_t kilobytes = 0;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0) kilobytes = std::stoull(line.substr(7));
    if (kilobytes == 0) return false;
    const rlimit cap{(kilobytes << 10) + headroom, (kilobytes << 10) + headroom};
    return ::setrlimit(RLIMIT_AS, &cap) == 0;
}
