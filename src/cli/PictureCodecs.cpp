/*
 * Opens the picture codec library that lies beside the running program and hands out its table of
 * codecs. The folder comes from resolving the /proc/self/exe link. The library is opened by its
 * full path with dlopen, and the table is fetched through a getter looked up by name. The outcome
 * is kept, whether a table or an error text, so every later call returns the same result without
 * trying again.
 */
#include "cli/PictureCodecs.h"

#include <filesystem>
#include <mutex>

#include <dlfcn.h>

namespace {

struct LoadedCodecs {
    const PictureCodecTable* Table = nullptr;
    std::string Error;
};

LoadedCodecs OpenCodecLibrary()
{
    // Only the library installed beside the program is opened, by its full path: never one
    // found through the search path or the working folder.
    std::error_code ec;
    const std::string folder = ProgramFolder(ec);
    if (ec) return {nullptr, "the program's own folder cannot be found (" + ec.message() + ")"};
    const std::string file = (std::filesystem::path(folder) / PictureCodecLibraryFile).string();
    // RTLD_NOW resolves every symbol at once, so a library with a missing symbol fails here rather
    // than while a picture is being coded. RTLD_LOCAL keeps its symbols out of later lookups.
    void* library = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = ::dlerror();
        return {nullptr, "the picture codecs cannot be loaded (" + std::string(reason ? reason : file) + ")"};
    }
    const auto getter = reinterpret_cast<PictureCodecTableGetter>(::dlsym(library, PictureCodecTableFunction));
    const PictureCodecTable* table = getter ? getter() : nullptr;
    if (!table) return {nullptr, "the picture codecs cannot be loaded (" + file + " is not their library)"};
    return {table, {}};
}

}  // namespace

std::string ProgramFolder(std::error_code& error)
{
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

const PictureCodecTable* LoadPictureCodecs(std::string& error)
{
    static std::once_flag opened;
    static LoadedCodecs codecs;
    // A failed open is stored as well, so a missing library is reported with the same reason on
    // every call.
    std::call_once(opened, [] { codecs = OpenCodecLibrary(); });
    if (!codecs.Table) error = codecs.Error;
    return codecs.Table;
}
