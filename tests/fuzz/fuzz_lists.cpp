// Filters.ini and Brushes.ini as anyone may write them: the input up to its first NUL
// byte is the list, the rest one filter program that the list may name as "a.fil".
#include "QuietShell.h"

#include "filters/FilterLibrary.h"
#include "tools/BrushLibrary.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

void Write(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QuietShell shell;
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("pictavo-fuzz-lists-" + std::to_string(getpid()));
        std::filesystem::create_directories(path / "Filters");
        std::filesystem::create_directories(path / "Brushes");
        return path;
    }();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string list = input.substr(0, split);
    Write(folder / "Filters.ini", list);
    Write(folder / "Brushes.ini", list);
    Write(folder / "Filters" / "a.fil", split == std::string::npos ? std::string() : input.substr(split + 1));

    AppState state;
    state.Ui = &shell;
    state.ProgramFolder = folder.string();
    LoadFilterLibrary(state);
    if (state.FilterCount != static_cast<int32_t>(state.FilterTable.size())) __builtin_trap();
    LoadBrushLibrary(state);
    return 0;
}
