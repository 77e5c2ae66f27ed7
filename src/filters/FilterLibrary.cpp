#include "filters/FilterLibrary.h"

#include "app/TextFiles.h"
#include "filters/FilterDecoder.h"
#include "filters/TextItems.h"

#include <cstdint>

namespace {

// Filter indexes are 16-bit; entries past this could never be chosen or remembered.
constexpr int32_t MaxFilters = INT16_MAX;

FilterRecord LoadEntry(const std::string& folder, const std::string& item)
{
    FilterRecord entry;
    if (item.empty()) return entry;
    // The name is the item less its last four characters, whatever they are.
    entry.Name = item.size() > 4 ? item.substr(0, item.size() - 4) : std::string();
    // A list item naming anything outside the Filters folder is not followed.
    if (IsPlainFileName(item)) DecodeFilterFile(folder + "/Filters/" + item, entry);
    return entry;
}

}  // namespace

void LoadFilterLibrary(AppState& state)
{
    std::vector<FilterRecord> table;
    std::string text;
    if (ReadTextFile(state.ProgramFolder + "/Filters.ini", text)) {
        ItemReader reader(text);
        while (!reader.AtEnd() && static_cast<int32_t>(table.size()) < MaxFilters)
            table.push_back(LoadEntry(state.ProgramFolder, reader.Next()));
    }
    state.FilterTable = std::move(table);
    state.FilterCount = static_cast<int32_t>(state.FilterTable.size());
}

std::string FilterListText(const FilterRecord& record)
{
    return record.Name + " (" + record.Description + ")";
}
