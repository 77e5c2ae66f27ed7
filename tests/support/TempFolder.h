#pragma once
#include "files/TextFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pictavo-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        Path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::filesystem::path operator/(const std::string& relative) const { return std::filesystem::path(Path) / relative; }
    const std::string& string() const { return Path; }

    // Writes a file below the folder, making the folders on its way.
    void Write(const std::string& relative, const std::string& content) const
    {
        const std::filesystem::path file = std::filesystem::path(Path) / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }

    std::string Path;
};

// The whole text of a file, "" when it cannot be read.
inline std::string ReadText(const std::filesystem::path& path)
{
    std::string text;
    ReadTextFile(path.string(), text);
    return text;
}

// Writes a file the way the program does, failing the test when that is not possible.
inline void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::string error;
    ASSERT_TRUE(WriteFileReplacing(path.string(), text, error)) << error;
}
