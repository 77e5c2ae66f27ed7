#pragma once
#include <cstdint>
#include <istream>
#include <string>

// Filter programs (.fil) and filter sources (.flt) are read whole, so a file of any length,
// a device that never ends or a file of NUL bytes would cost unbounded time and memory.
// No real program comes near this bound: a program holds at most a million slots of a few
// dozen bytes each.
inline constexpr uint64_t MaxProgramTextBytes = uint64_t(64) << 20;

enum class ProgramTextRead { Read, Unreadable, TooLarge, HoldsNul, NotAFile };

// Reads at most maxBytes from in; a longer text or one holding a NUL byte is refused as
// soon as that is seen, without reading on.
ProgramTextRead ReadProgramText(std::istream& in, std::string& text, uint64_t maxBytes = MaxProgramTextBytes);

// The same for a file; a file whose size is above the bound is refused before any of it is
// read, a folder is unreadable, and a pipe, device or socket is refused without waiting
// for it (NotAFile).
ProgramTextRead ReadProgramTextFile(const std::string& path, std::string& text,
                                    uint64_t maxBytes = MaxProgramTextBytes);

// Why a read was refused, as a sentence ("" for Read).
std::string ProgramTextProblem(ProgramTextRead result, uint64_t maxBytes = MaxProgramTextBytes);
