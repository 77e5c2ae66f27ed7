#include "compiler/FilterCreator.h"

#include "state/Shell.h"
#include "files/TextFiles.h"
#include "compiler/CompileFilter.h"
#include "compiler/Diagnostic.h"
#include "compiler/FilterSource.h"
#include "filters/TextItems.h"

#include <algorithm>
#include <filesystem>

bool RegisterFilterFile(const std::string& listPath, const std::string& entry, std::string& error)
{
    std::string text;
    if (!ReadTextFile(listPath, text)) {
        if (std::filesystem::exists(listPath)) {
            error = "Cannot read " + listPath;
            return false;
        }
        text.clear();
    }
    const std::vector<std::string> items = ReadAllItems(text);
    if (std::find(items.begin(), items.end(), entry) != items.end()) return true;

    // The list is the user's file too: every line stays exactly as it was, also one the
    // reader cannot make sense of, and the entry is added as a line of its own.
    std::string content = text;
    if (!content.empty() && content.back() != '\n' && content.back() != '\r') content += "\r\n";
    content += FormatItemLine({entry});
    const std::vector<std::string> written = ReadAllItems(content);
    if (written.empty() || written.back() != entry) {
        error = "The entry " + entry + " would not be read back from " + listPath +
                ": a line before it opens a double quote that is never closed.";
        return false;
    }
    if (!WriteFileReplacing(listPath, content, error)) {
        error = "cannot write " + listPath + ": " + error;
        return false;
    }
    return true;
}

bool IsFilterName(const std::string& name) { return IsPlainFileName(name) && name.find('"') == std::string::npos; }

std::string NameErrorText(const std::string& name)
{
    if (name.empty()) return "The filter has no name. Type one in Filter Name: it becomes the name of its file.";
    if (IsPlainFileName(name))
        return "The filter name " + name +
               " holds a double quote (\"). The filter list keeps every name in double quotes, so leave it out.";
    return "The filter name \"" + name +
           "\" cannot be a file name. Leave out \"/\" and \"\\\", and do not use \".\" or \"..\" alone.";
}

std::string CompileErrorLine(const CompileResult& result) { return PlaceAndReason(result.Place, result.Reason); }

bool CreateFilter(AppState& state, const std::string& name, const std::string& description,
                  const std::string& source, SourcePlace* failedAt)
{
    // The name chooses where the file is written and is listed in double quotes: only a
    // plain file name without a double quote is taken, and the user is told that the name,
    // not the code, is at fault.
    if (!IsFilterName(name)) {
        state.Ui->ShowMessage(NameErrorText(name), FilterNameErrorTitle, MessageButtons::Ok, MessageIcon::Error);
        return false;
    }
    // An installed Pictavo keeps what ships as it is: the user's filters go to a library of
    // their own, where a shipped filter's name would stand for two filters.
    const std::string& folder = state.UserFolder.empty() ? state.ProgramFolder : state.UserFolder;
    if (!state.UserFolder.empty()) {
        for (const FilterRecord& filter : state.FilterTable)
            if (filter.Folder == state.ProgramFolder && filter.Name == name) {
                state.Ui->ShowMessage("\"" + name + "\" is the name of a filter that comes with Pictavo. Choose another name "
                                      "for your own.", FilterNameErrorTitle, MessageButtons::Ok, MessageIcon::Error);
                return false;
            }
        std::error_code ec;
        std::filesystem::create_directories(folder + "/Filters", ec);
    }
    const CompileResult result = CompileFilter(source, description, folder + "/Filters/" + name + ".fil");
    if (!result.Ok) {
        // A folder that cannot be written is no fault of the code and must not be called one.
        if (result.Compiled)
            state.Ui->ShowMessage("The filter was compiled, but its file could not be written.\n" + result.Reason,
                                  "Filter Creater", MessageButtons::Ok, MessageIcon::Error);
        else if (result.Place.Line <= 0)
            state.Ui->ShowMessage(CompileErrorText, CompileErrorTitle, MessageButtons::Ok, MessageIcon::Error);
        else
            state.Ui->ShowMessage(std::string(CompileErrorText) + "\n\n" + CompileErrorLine(result), CompileErrorTitle,
                                  MessageButtons::Ok, MessageIcon::Error);
        if (failedAt && !result.Compiled) *failedAt = result.Place;
        return false;
    }
    std::string error;
    // The source beside its program, so that Edit Source can open it again.
    if (!WriteFileReplacing(FilterSourcePath(folder, name), source, error))
        state.Ui->ShowMessage("The filter was compiled, but its source could not be kept.\n" + error,
                              "Filter Creater", MessageButtons::Ok, MessageIcon::Error);
    error.clear();
    if (!RegisterFilterFile(folder + "/Filters.ini", name + ".fil", error))
        state.Ui->ShowMessage("The filter was compiled, but it could not be added to the filter list.\n" + error,
                              "Filter List", MessageButtons::Ok, MessageIcon::Error);
    state.Ui->ShowMessage("Finished Compiling", "Done");
    return true;
}
