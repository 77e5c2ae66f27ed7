#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

// Runs pictavo-filter with arguments and collects its exit code and both output streams.
struct ToolResult {
    int ExitCode = -1;
    std::string Out, Err;
};

inline std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

inline std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The tool at the given path: a copy of the program elsewhere, say.
inline ToolResult RunToolAt(const std::string& tool, const std::vector<std::string>& args, const std::string& scratch,
                            const std::string& input = "/dev/null")
{
    std::string command = ShellQuoted(tool);
    for (const std::string& arg : args) command += " " + ShellQuoted(arg);
    const std::string out = scratch + "/tool.out", err = scratch + "/tool.err";
    command += " >" + ShellQuoted(out) + " 2>" + ShellQuoted(err) + " <" + ShellQuoted(input);
    ToolResult result;
    const int status = std::system(command.c_str());
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.Out = ReadWhole(out);
    result.Err = ReadWhole(err);
    return result;
}

// input is the file standard input reads.
inline ToolResult RunTool(const std::vector<std::string>& args, const std::string& scratch,
                          const std::string& input = "/dev/null")
{
    return RunToolAt(PICTAVO_FILTER_TOOL, args, scratch, input);
}
