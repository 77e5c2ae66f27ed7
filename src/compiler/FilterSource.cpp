/*
 * Finds and reads the source text kept beside a compiled filter, either through the filter's entry
 * in the library table or through a path given directly. Both readers go through
 * ReadProgramTextFile, turn a refused file into a problem text, and fill FilterSourceText only on
 * success, with each CRLF pair reduced to a bare LF.
 */
#include "compiler/FilterSource.h"

#include "files/ProgramText.h"
#include "files/TextFiles.h"

#include <filesystem>

namespace {
// Drops a CR only when an LF follows it, so a lone CR stays: "a\r\nb\rc" becomes "a\nb\rc".
std::string WithBareLineFeeds(const std::string& source)
{
    std::string lines;
    lines.reserve(source.size());
    for (size_t i = 0; i < source.size(); ++i)
        if (!(source[i] == '\r' && i + 1 < source.size() && source[i + 1] == '\n')) lines += source[i];
    return lines;
}
}  // namespace

std::string FilterSourcePath(const std::string& programFolder, const std::string& name)
{
    return programFolder + "/Filters/" + name + ".flt";
}

bool ReadFilterSource(const AppState& state, int32_t filterIndex, FilterSourceText& text, std::string& problem)
{
    problem.clear();
    // The index is 1-based and must lie within both FilterCount and the table's size; outside them
    // the result is false with problem left empty.
    if (filterIndex < 1 || filterIndex > state.FilterCount ||
        filterIndex > static_cast<int32_t>(state.FilterTable.size()))
        return false;
    const FilterRecord& filter = state.FilterTable[filterIndex - 1];
    // The name came from Filters.ini: it must not lead out of the Filters folder.
    if (!IsPlainFileName(filter.Name + ".flt")) return false;
    std::string source;
    const ProgramTextRead read =
        ReadProgramTextFile(FilterSourcePath(filter.Folder.empty() ? state.ProgramFolder : filter.Folder, filter.Name), source);
    if (read != ProgramTextRead::Read) {
        // An unreadable file leaves problem empty, which tells the caller there is no source
        // rather than a refused one.
        if (read != ProgramTextRead::Unreadable) problem = ProgramTextProblem(read);
        return false;
    }
    text = FilterSourceText{filter.Name, filter.Description, WithBareLineFeeds(source)};
    return true;
}

bool ReadFilterSourceFile(const std::string& path, FilterSourceText& text, std::string& problem)
{
    const std::filesystem::path given(path);
    std::filesystem::path sourcePath = given;
    // Given a program, the .flt beside it is read; any other path is read as it stands.
    if (given.extension() == ".fil") sourcePath.replace_extension(".flt");
    std::string source;
    const ProgramTextRead read = ReadProgramTextFile(sourcePath.string(), source);
    if (read != ProgramTextRead::Read) {
        problem = read == ProgramTextRead::Unreadable
                      ? "The filter source " + sourcePath.string() + " cannot be read."
                      : "The filter source " + sourcePath.string() + " cannot be opened. " + ProgramTextProblem(read);
        return false;
    }
    // The name comes from the given path, so opening NAME.fil gives NAME.
    text = FilterSourceText{given.stem().string(), std::string(), WithBareLineFeeds(source)};
    return true;
}
