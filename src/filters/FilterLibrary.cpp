#include "filters/FilterLibrary.h"

#include "state/Shell.h"
#include "files/TextFiles.h"
#include "filters/FilterDecoder.h"
#include "filters/TextItems.h"

#include <cstdint>
#include <filesystem>
#include <new>
#include <vector>

namespace {

// Filter indexes are 16-bit; entries past this could never be chosen or remembered.
constexpr int32_t MaxFilters = INT16_MAX;

// A list naming one broken file many times is reported once, briefly.
constexpr size_t MaxReportedFiles = 10;

// Programs that are there but cannot be used, each "path: reason"; missing files are left
// out, as an entry without a program is what a missing file has always been.
using Problems = std::vector<std::string>;

FilterRecord LoadEntry(const std::string& folder, const std::string& item, Problems& problems)
{
    FilterRecord entry;
    entry.Missing = true;
    if (item.empty()) return entry;
    // The name is the item less its last four characters, whatever they are.
    entry.Name = item.size() > 4 ? item.substr(0, item.size() - 4) : std::string();
    // A list item naming anything outside the Filters folder is not followed.
    if (!IsPlainFileName(item)) return entry;
    const std::string path = folder + "/Filters/" + item;
    std::string error;
    std::error_code ec;
    const bool read = DecodeFilterFile(path, entry, error);
    if (!read && std::filesystem::exists(path, ec)) problems.push_back(path + "\n" + error);
    entry.Missing = !read || entry.InstructionCount <= 0;
    entry.Folder = folder;
    return entry;
}

void ReportProblems(AppState& state, const Problems& problems)
{
    if (problems.empty()) return;
    std::string text = "These filter programs could not be loaded:";
    for (size_t i = 0; i < problems.size() && i < MaxReportedFiles; ++i) text += "\n\n" + problems[i];
    if (problems.size() > MaxReportedFiles)
        text += "\n\n... and " + std::to_string(problems.size() - MaxReportedFiles) + " more.";
    state.Ui->ShowMessage(text, "Filters", MessageButtons::Ok, MessageIcon::Error);
}

}  // namespace

void LoadFilterLibrary(AppState& state)
{
    Problems problems;
    try {
        std::vector<FilterRecord> table;
        // The shipped library, then the user's own where there is one.
        for (const std::string& folder : {state.ProgramFolder, state.UserFolder}) {
            std::string text;
            if (folder.empty() || !ReadTextFile(folder + "/Filters.ini", text)) continue;
            ItemReader reader(text);
            while (!reader.AtEnd() && static_cast<int32_t>(table.size()) < MaxFilters)
                table.push_back(LoadEntry(folder, reader.Next(), problems));
        }
        state.FilterTable = std::move(table);
    } catch (const std::bad_alloc&) {
        // Programs each within bounds can still add up past the memory there is.
        state.FilterTable.clear();
        problems.push_back(state.ProgramFolder + "/Filters.ini\nThere is not enough memory for every filter it lists.");
    }
    state.FilterCount = static_cast<int32_t>(state.FilterTable.size());
    ReportProblems(state, problems);
}

std::string FilterListText(const FilterRecord& record)
{
    return record.Name + " (" + record.Description + ")" + (record.Missing ? " (missing)" : "");
}

bool RefuseMissingFilter(AppState& state, int16_t filterIndex)
{
    if (filterIndex <= 0 || filterIndex > static_cast<int32_t>(state.FilterTable.size())) return false;
    const FilterRecord& record = state.FilterTable[static_cast<size_t>(filterIndex - 1)];
    if (!record.Missing) return false;
    const std::string name = record.Name.empty() ? "This entry" : "The filter \"" + record.Name + "\"";
    state.Ui->ShowMessage(name + " cannot be applied: its file in the Filters folder is missing or empty.",
                          "Apply Filter");
    return true;
}
