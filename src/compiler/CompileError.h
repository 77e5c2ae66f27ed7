#pragma once
#include <stdexcept>
#include <string>

// The one failure of the compiler. What went wrong and the statement (as the failing pass
// saw it) where it happened; the window shows only its fixed message, the command-line
// tool prints Reason().
class CompileError : public std::runtime_error {
public:
    CompileError(std::string what, std::string where)
        : std::runtime_error(Compose(what, where)), WhatHappened(std::move(what)), Where(std::move(where))
    {
    }

    const std::string& What() const { return WhatHappened; }
    const std::string& Statement() const { return Where; }
    std::string Reason() const { return what(); }

private:
    static std::string Compose(const std::string& what, const std::string& where)
    {
        return where.empty() ? what : what + " in \"" + where + "\"";
    }

    std::string WhatHappened;
    std::string Where;
};
