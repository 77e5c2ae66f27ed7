// The user's base folders: the variable when it holds an absolute path, else under HOME.
#include "files/XdgFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets (or, with nullptr, unsets) a variable for as long as it lives.
struct Variable {
    std::string Name;
    std::optional<std::string> Kept;
    Variable(const char* name, const char* value) : Name(name)
    {
        if (const char* now = std::getenv(name)) Kept = now;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~Variable()
    {
        if (Kept) ::setenv(Name.c_str(), Kept->c_str(), 1);
        else ::unsetenv(Name.c_str());
    }
};

TEST(XdgBaseFolder, TakesAnAbsoluteVariableElseTheFolderUnderHome)
{
    const Variable home("HOME", "/home/someone");
    {
        const Variable data("XDG_DATA_HOME", "/data/elsewhere");
        EXPECT_EQ(XdgBaseFolder("XDG_DATA_HOME", ".local/share"), "/data/elsewhere");
    }
    for (const char* ignored : {"relative/data", "", static_cast<const char*>(nullptr)}) {
        const Variable data("XDG_DATA_HOME", ignored);
        EXPECT_EQ(XdgBaseFolder("XDG_DATA_HOME", ".local/share"), "/home/someone/.local/share");
    }
    const Variable noHome("HOME", nullptr);
    const Variable noState("XDG_STATE_HOME", nullptr);
    EXPECT_EQ(XdgBaseFolder("XDG_STATE_HOME", ".local/state"), "");
}

}  // namespace
