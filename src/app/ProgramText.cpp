/*
 * Reads a program text of at most maxBytes into a string and turns each outcome into the sentence
 * shown for it. ReadProgramTextFile refuses directories and files whose reported size is over the
 * limit before opening them, then hands the stream to ReadProgramText, which reads in blocks and
 * stops at the first block that would pass the limit or holds a NUL byte.
 */
#include "app/ProgramText.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

ProgramTextRead ReadProgramText(std::istream& in, std::string& text, uint64_t maxBytes)
{
    text.clear();
    char block[1 << 16];
    while (in) {
        in.read(block, sizeof block);
        const auto got = static_cast<size_t>(in.gcount());
        if (got == 0) break;
        // Checked before appending, so text never exceeds maxBytes; exactly maxBytes is accepted.
        if (text.size() + got > maxBytes) return ProgramTextRead::TooLarge;
        if (std::find(block, block + got, '\0') != block + got) return ProgramTextRead::HoldsNul;
        text.append(block, got);
    }
    // End of file after the last block is a normal finish; only a stream error makes the text
    // unreadable.
    return in.bad() ? ProgramTextRead::Unreadable : ProgramTextRead::Read;
}

ProgramTextRead ReadProgramTextFile(const std::string& path, std::string& text, uint64_t maxBytes)
{
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || std::filesystem::is_directory(status)) return ProgramTextRead::Unreadable;
    // A sparse file costs nothing on disk and may claim any length: judged by its size first.
    if (std::filesystem::is_regular_file(status)) {
        const uint64_t size = std::filesystem::file_size(path, ec);
        // When the size cannot be had, the read goes on and the block loop still enforces the
        // limit.
        if (!ec && size > maxBytes) return ProgramTextRead::TooLarge;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return ProgramTextRead::Unreadable;
    return ReadProgramText(in, text, maxBytes);
}

std::string ProgramTextProblem(ProgramTextRead result, uint64_t maxBytes)
{
    switch (result) {
    case ProgramTextRead::Read:
        return {};
    case ProgramTextRead::Unreadable:
        return "The file cannot be read.";
    case ProgramTextRead::TooLarge:
        // A limit of whole megabytes reads as MB: 4194304 gives "4 MB", 1000000 gives "1000000
        // bytes".
        return "It is longer than " +
               (maxBytes % (1 << 20) == 0 ? std::to_string(maxBytes >> 20) + " MB" : std::to_string(maxBytes) + " bytes") +
               ", more than any filter program or source.";
    case ProgramTextRead::HoldsNul:
        return "It holds a NUL byte, which no filter program or source does.";
    }
    return {};
}
