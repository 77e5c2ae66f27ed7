#include "cli/Cli.h"
#include "cli/OutputFormat.h"
#include "cli/PictureCodecs.h"
#include "cli/RunPicture.h"
#include "filters/FilterNames.h"

#include "filters/FilterDecoder.h"
#include "files/PictureFormats.h"

#include <omp.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>

// pictavo-filter run PROGRAM.fil INPUT... --out-dir DIR [--format EXT] [--force] [...]
// Each picture goes through the single-picture run on its own; the pictures share the
// processors, and one that fails is reported while the others go on.

namespace {

namespace fs = std::filesystem;

struct BatchOptions {
    std::string OutDir, Format;
    bool Force = false;
};

bool IsBatchOption(const std::string& arg) { return arg == "--out-dir" || arg == "--format" || arg == "--force"; }

// Takes the batch options out of args; everything else is left for the single run's parser.
bool TakeBatchOptions(const std::vector<std::string>& args, BatchOptions& batch, std::vector<std::string>& rest)
{
    bool outDirGiven = false, formatGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--force") {
            batch.Force = true;
        } else if (arg == "--out-dir" || arg == "--format") {
            if (i + 1 >= args.size()) return false;
            (arg == "--out-dir" ? outDirGiven : formatGiven) = true;
            (arg == "--out-dir" ? batch.OutDir : batch.Format) = args[++i];
        } else {
            rest.push_back(arg);
            // An option's value is passed on with it, whatever it looks like.
            if (arg.rfind("--", 0) == 0 && i + 1 < args.size()) rest.push_back(args[++i]);
        }
    }
    if (!batch.Format.empty() && batch.Format.front() == '.') batch.Format.erase(0, 1);
    const bool formatIsName = batch.Format.find_first_of("/\\.") == std::string::npos;
    return outDirGiven && !batch.OutDir.empty() && (!formatGiven || (!batch.Format.empty() && formatIsName));
}

// The picture's own name in DIR, with the extension of --format when given.
fs::path OutputFor(const std::string& input, const BatchOptions& batch)
{
    fs::path name = fs::path(input).filename();
    if (!batch.Format.empty()) name.replace_extension("." + batch.Format);
    return fs::path(batch.OutDir) / name;
}

// Messages and the progress line share standard error: one writer at a time, and the
// progress line is wiped before a message and drawn again after it.
class BatchReport {
public:
    BatchReport(size_t total, bool terminal) : Total(total), Terminal(terminal) {}

    void Failed(const std::string& message)
    {
        const std::lock_guard<std::mutex> lock(Mutex);
        ++Failures;
        Finish(message);
    }
    // A picture written; what its run said on the way (if anything) is passed on.
    void Done(const std::string& message)
    {
        const std::lock_guard<std::mutex> lock(Mutex);
        Finish(message);
    }
    // Ends the progress line and says how many failed; the exit status.
    int Close()
    {
        if (Terminal && Drawn) std::cerr << "\n";
        if (Failures > 0) std::cerr << "pictavo-filter: " << Failures << " of " << Total << " pictures failed\n";
        std::cerr.flush();
        return Failures > 0 ? 1 : 0;
    }

private:
    void Finish(const std::string& message)
    {
        ++Finished;
        if (!message.empty()) {
            WipeProgress();
            std::cerr << message;
            if (message.back() != '\n') std::cerr << "\n";
        }
        DrawProgress();
    }
    void WipeProgress()
    {
        if (Terminal && Drawn) std::cerr << "\r\x1b[K";
    }
    void DrawProgress()
    {
        if (!Terminal) return;
        std::cerr << "\r" << Finished << " of " << Total << " pictures done" << std::flush;
        Drawn = true;
    }

    std::mutex Mutex;
    size_t Total, Finished = 0, Failures = 0;
    bool Terminal, Drawn = false;
};

struct Job {
    std::string Input;
    fs::path Output;
    std::string Refusal;  // why the picture is not filtered at all
};

// Works out every output before anything runs, so that a refusal never depends on which
// picture happened to finish first.
std::vector<Job> PlanJobs(const std::vector<std::string>& inputs, const BatchOptions& batch)
{
    std::vector<Job> jobs;
    std::map<fs::path, std::string> claimed;
    for (const std::string& input : inputs) {
        Job job{input, OutputFor(input, batch), {}};
        const std::string output = job.Output.string();
        std::error_code ec;
        if (const auto earlier = claimed.find(job.Output); earlier != claimed.end())
            job.Refusal = "skipped " + input + ": " + output + " is already the output of " + earlier->second;
        else if (!WritesFormatOf(output))
            job.Refusal = "cannot write " + output + ": pictures of this format cannot be written; choose one with --format";
        else if (!batch.Force && fs::exists(job.Output, ec))
            job.Refusal = "skipped " + input + ": " + output + " exists (--force overwrites it)";
        claimed.emplace(job.Output, input);
        jobs.push_back(std::move(job));
    }
    return jobs;
}

}  // namespace

bool IsBatchRun(const std::vector<std::string>& args)
{
    return std::any_of(args.begin(), args.end(), IsBatchOption);
}

int BatchRunCommand(const std::vector<std::string>& args)
{
    BatchOptions batch;
    std::vector<std::string> rest, positional;
    RunOptions options;
    std::string problem;
    if (!TakeBatchOptions(args, batch, rest) || !ParseRunOptions(rest, options, positional, problem) ||
        positional.size() < 2)
        return UsageError(problem);
    options.Program = RunProgramPath(positional.front());
    positional.erase(positional.begin());
    if (const int status = TakeParameterSettings(options); status != 0) return status;
    if (!batch.Format.empty() && !WritesFormatOf("picture." + batch.Format)) {
        // A type that is read but not written is refused as a run's output name is; any
        // other is a wrong option value.
        const bool readOnly = !RefusedOutputName("picture." + batch.Format).empty();
        std::cerr << "pictavo-filter: cannot write pictures of the format " << batch.Format
                  << (readOnly ? " (they are read but not written)" : "") << "; write one of "
                  << WritableExtensionsText() << "\n";
        return readOnly ? 1 : 2;
    }

    // Checked once here rather than once for every picture.
    FilterRecord program;
    if (std::string error; !ReadRunProgram(options.Program, program, error)) {
        std::cerr << "pictavo-filter: cannot read the program " << options.Program << ": " << error << "\n";
        return 1;
    }
    std::error_code ec;
    fs::create_directories(batch.OutDir, ec);
    if (ec || !fs::is_directory(batch.OutDir)) {
        std::cerr << "pictavo-filter: cannot make the folder " << batch.OutDir
                  << (ec ? ": " + ec.message() : std::string(": it is not a folder")) << "\n";
        return 1;
    }

    const std::vector<Job> jobs = PlanJobs(positional, batch);
    BatchReport report(jobs.size(), ::isatty(STDERR_FILENO) == 1);
    // One picture per thread; a single picture keeps the processors for its own run.
    const int threads = static_cast<int>(std::min<size_t>(jobs.size(), size_t(std::max(1, omp_get_max_threads()))));
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads)
    for (size_t i = 0; i < jobs.size(); ++i) {
        const Job& job = jobs[i];
        if (!job.Refusal.empty()) {
            report.Failed("pictavo-filter: " + job.Refusal);
            continue;
        }
        std::ostringstream messages;
        int status = 1;
        try {
            status = RunPicture(options, job.Input, job.Output.string(), messages, false);
        } catch (const std::exception& error) {
            messages << "pictavo-filter: cannot filter " << job.Input << ": " << error.what() << "\n";
        }
        if (status == 0)
            report.Done(messages.str());
        else
            report.Failed(messages.str());
    }
    return report.Close();
}
