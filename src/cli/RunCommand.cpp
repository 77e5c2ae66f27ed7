/*
 * Runs one filter program over one picture from the command line. Options are parsed first and the
 * program path is resolved. An output name of a type that is read but not written is refused, and
 * any --set pairs are turned into parameter values before a picture is touched. The program is
 * therefore read twice: once to check --set, and again in RunPicture. RunPicture builds a fresh
 * AppState around a CliShell and opens the input into the document grids. It lays any mask into a
 * selection, applies the program as the only filter without undo, and saves. The exit status is 0
 * on success, 1 after a message naming the file, and 2 for wrong usage.
 */
#include "cli/Cli.h"
#include "cli/CliShell.h"
#include "cli/OutputFormat.h"
#include "cli/PictureCodecs.h"
#include "cli/RunPicture.h"

#include "state/AppState.h"
#include "state/DocumentCommands.h"
#include "files/TextFiles.h"
#include "filters/ApplyFilter.h"
#include "filters/FilterDecoder.h"
#include "filters/FilterNames.h"
#include "imageio/PlainBitmap.h"
#include "state/Selection.h"
#include "tools/SelectionMaskFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <optional>
#include <utility>

// pictavo-filter run PROGRAM.fil INPUT OUTPUT [--mask PICTURE] [--seed N]
//                    [--primary A,R,G,B] [--secondary A,R,G,B]
// Opens INPUT as File > Open does, loads the mask as Load Selection Mask does, applies the
// program as Apply Filter does to the whole picture and writes OUTPUT as Save does (the
// format by the extension).

namespace {

// Succeeds only when the whole text is digits whose value fits T. from_chars stops at the first
// non-digit, so the end check refuses "12x", and it reports out of range for "256" into a uint8_t.
// Empty text and a leading sign are refused up front.
template <typename T>
bool ParseUnsigned(const std::string& text, T& value)
{
    if (text.empty() || text.front() == '-' || text.front() == '+') return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc{} && result.ptr == text.data() + text.size();
}

// A,R,G,B with every channel 0..255.
bool ParseColor(const std::string& text, ColorQuad& color)
{
    uint8_t channels[4];
    size_t start = 0;
    // The first three channels end at a comma and the last runs to the end of the text. So
    // "1,2,3,4,5" leaves "4,5" for the last channel, which fails its parse.
    for (int i = 0; i < 4; ++i) {
        const size_t comma = i < 3 ? text.find(',', start) : text.size();
        if (comma == std::string::npos) return false;
        if (!ParseUnsigned(text.substr(start, comma - start), channels[i])) return false;
        start = comma + 1;
    }
    // The channels are passed in reverse of the text's A,R,G,B order: channels[3] first and
    // channels[0], the alpha, last.
    color = ColorQuad{channels[3], channels[2], channels[1], channels[0]};
    return true;
}

}  // namespace

// Only arguments beginning with "--" are options, so "-" or "-5" is positional. Apart from the
// three flags, an option consumes the next argument as its value even if that argument begins with
// "--". An unknown option or a missing value returns false with problem left empty. Repeated --set
// options accumulate, while other repeated options keep the last value.
bool ParseRunOptions(const std::vector<std::string>& args, RunOptions& options, std::vector<std::string>& positional,
                     std::string& problem)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.rfind("--", 0) != 0) {
            positional.push_back(arg);
            continue;
        }
        if (arg == "--keep-going") {
            options.KeepGoing = true;
            continue;
        }
        if (arg == "--strip") {
            options.Keeping.KeepInformation = false;
            continue;
        }
        if (arg == "--strip-location") {
            options.Keeping.RemoveLocation = true;
            continue;
        }
        if (i + 1 >= args.size()) return false;
        const std::string& value = args[++i];
        const auto wrong = [&](const std::string& takes) {
            problem = arg + " takes " + takes + ", not \"" + value + "\"";
            return false;
        };
        ColorQuad color;
        uint32_t seed = 0;
        uint32_t quality = 0;
        if (arg == "--set") {
            const size_t equals = value.find('=');
            // Only the first '=' splits, and the value may be empty. For example, "a=b=c" gives a
            // the value "b=c", while "=5" is refused for its empty name.
            if (equals == std::string::npos || equals == 0) return wrong("NAME=VALUE");
            options.Settings.emplace_back(value.substr(0, equals), value.substr(equals + 1));
        } else if (arg == "--mask") {
            if (value.empty()) return wrong("the path of a picture");
            options.Mask = value;
        } else if (arg == "--quality") {
            // 0 and 101 are refused here, and a number too large for uint32_t already fails
            // ParseUnsigned.
            if (!ParseUnsigned(value, quality) || quality < 1 || quality > 100) return wrong("a whole number from 1 to 100");
            options.JpegQuality = static_cast<int>(quality);
        } else if (arg == "--seed") {
            if (!ParseUnsigned(value, seed)) return wrong("a whole number from 0 to 4294967295");
            options.Seed = seed;
        } else if (arg == "--primary" || arg == "--secondary") {
            if (!ParseColor(value, color)) return wrong("A,R,G,B, four whole numbers from 0 to 255");
            (arg == "--primary" ? options.Primary : options.Secondary) = color;
        } else {
            return false;
        }
    }
    return true;
}

namespace {

std::string FormatRangeNumber(float value)
{
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
}

// The function returns exit status 1 so callers can return its result directly.
int Fail(std::ostream& errors, const std::string& message)
{
    errors << "pictavo-filter: " << message << "\n";
    return 1;
}

// The picture as Open reads it, straight into the picture grid: alpha 125, the file's top
// row the grid's top row. The grids the run does not touch (undo, display, selection) cost
// nothing until written.
bool OpenInput(AppState& state, CliShell& ui, const std::string& input, std::string& error)
{
    PixelGrid image;
    if (!ui.LoadPictureGrid(input, image, error)) return false;
    DocumentGrids grids;
    if (!AllocateDocumentGridsAround(grids, std::move(image))) {
        error = "the picture is too large";
        return false;
    }
    InstallDocumentGrids(state, std::move(grids));
    // The photo information read here is kept in state and handed back to SavePhotograph together
    // with the --strip choices.
    state.Photo = ui.LoadPhotoInformation(input);
    state.ImageLoaded = true;
    state.ImagePath = input;
    state.ImageTitle = std::filesystem::path(input).filename().string();
    PrepareImageHeader(state);
    return true;
}

}  // namespace

// Without --set nothing is read and ParameterValues stays unset. If the program cannot be read, 0
// is returned so that RunPicture reads it again and reports the error with status 1.
int TakeParameterSettings(RunOptions& options)
{
    if (options.Settings.empty()) return 0;
    FilterRecord program;
    std::string error;
    if (!ReadRunProgram(options.Program, program, error)) return 0;  // the run says why
    std::vector<float> values;
    if (!ChooseParameterValues(program, options, values, error)) {
        std::cerr << "pictavo-filter: " << error << "\n";
        // Status 2 marks wrong usage, as UsageError does, but no synopsis is printed.
        return 2;
    }
    options.ParameterValues = std::move(values);
    return 0;
}

// Every slot starts at its parameter's default, and each --set overwrites one slot, so a name
// given twice keeps the last value. Both sides are lowercased with std::tolower before comparing,
// so "--set RADIUS=3" matches a parameter labelled "Radius".
bool ChooseParameterValues(const FilterRecord& program, const RunOptions& options, std::vector<float>& values,
                           std::string& error)
{
    const auto lower = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    const auto range = [](const FilterParameter& p) {
        return p.Label + " (" + FormatRangeNumber(p.Min) + " to " + FormatRangeNumber(p.Max) + ")";
    };
    values.clear();
    for (const FilterParameter& p : program.Parameters) values.push_back(p.Default);
    for (const auto& [name, text] : options.Settings) {
        size_t i = 0;
        while (i < program.Parameters.size() && lower(program.Parameters[i].Label) != lower(name)) ++i;
        if (i == program.Parameters.size()) {
            std::string known;
            // Every parameter is listed with its range, for example: the program has no parameter
            // "size"; its parameters: Radius (0 to 10).
            for (const FilterParameter& p : program.Parameters) known += (known.empty() ? "" : ", ") + range(p);
            error = "the program has no parameter \"" + name + "\"" +
                    (known.empty() ? std::string(": it has none") : "; its parameters: " + known);
            return false;
        }
        const FilterParameter& p = program.Parameters[i];
        // Read as the program's own file reads its numbers.
        float value = 0;
        if (!ReadFilterNumber(text, value)) {
            error = "parameter " + range(p) + " takes a number, not \"" + text + "\"";
            return false;
        }
        // The test is written negated so that a NaN, which compares false both ways, is refused
        // too. Both ends of the range are inclusive.
        if (!(value >= p.Min && value <= p.Max)) {
            error = "parameter " + range(p) + " cannot be " + text;
            return false;
        }
        values[i] = value;
    }
    return true;
}

int RunCommand(const std::vector<std::string>& args)
{
    // Any batch-only option sends the whole argument list to the batch form before single-run
    // parsing begins.
    if (IsBatchRun(args)) return BatchRunCommand(args);
    RunOptions options;
    std::vector<std::string> positional;
    std::string problem;
    // Exactly three positionals are needed: program, input and output. If problem is empty,
    // UsageError prints only the synopsis.
    if (!ParseRunOptions(args, options, positional, problem) || positional.size() != 3) return UsageError(problem);
    options.Program = RunProgramPath(positional[0]);
    // The output name is checked before the program is read or any picture is opened.
    if (const std::string refusal = RefusedOutputName(positional[2]); !refusal.empty()) return Fail(std::cerr, refusal);
    if (const int status = TakeParameterSettings(options); status != 0) return status;
    // Progress is shown only when standard error is a terminal, so redirected output gets no
    // progress text.
    return RunPicture(options, positional[1], positional[2], std::cerr, ::isatty(STDERR_FILENO) == 1);
}

// The program's folder serves both as the shipped-filter folder and as the base from which
// UserFilterFolder is derived. It is "" when the folder cannot be found.
std::string RunProgramPath(const std::string& given)
{
    const std::string folder = ProgramFolder();
    return FilterProgramPath(given, folder, UserFilterFolder(folder));
}

bool ReadRunProgram(const std::string& path, FilterRecord& program, std::string& error)
{
    if (!DecodeFilterFile(path, program, error)) return false;
    // A file that decodes but has zero instructions is still refused, with its own message.
    if (program.InstructionCount > 0) return true;
    error = "It holds no instructions.";
    return false;
}

int RunPicture(const RunOptions& options, const std::string& input, const std::string& output,
               std::ostream& errors, bool showProgress)
{
    CliShell ui(errors, showProgress);
    // The shell does the saving, so the --quality value (92 unless given) must reach it before
    // SavePhotograph is called.
    ui.JpegQuality = options.JpegQuality;
    AppState state;
    state.Ui = &ui;
    // The colours the program starts with, unless given.
    state.SecondaryColor.Red = state.SecondaryColor.Green = state.SecondaryColor.Blue = 255;
    if (options.Primary) state.PrimaryColor = *options.Primary;
    if (options.Secondary) state.SecondaryColor = *options.Secondary;
    state.FixedRandomSeed = options.Seed;
    state.PhotoSaving = options.Keeping;

    FilterRecord program;
    // The name is the file's stem, set before decoding: Blur.fil gives "Blur".
    program.Name = std::filesystem::path(options.Program).stem().string();
    if (std::string error; !ReadRunProgram(options.Program, program, error))
        return Fail(errors, "cannot read the program " + options.Program + ": " + error);

    std::string error;
    if (!OpenInput(state, ui, input, error)) return Fail(errors, "cannot open " + input + ": " + error);

    // Without a mask every weight is 1, and no selection grid is filled to say so.
    const bool masked = !options.Mask.empty();
    if (masked) {
        const std::optional<Picture> mask = ui.LoadPicture(options.Mask, error);
        // A mask that loads with no columns or no rows is refused in the same way as one that
        // cannot be read.
        if (!mask || mask->Columns < 1 || mask->Rows < 1)
            return Fail(errors, "cannot open the mask " + options.Mask + ": " + error);
        // The selection is one larger than the picture in each direction, for example 641 by 481
        // for a 640 by 480 picture. LayMaskWeights then fills it from the mask.
        AllocateSelection(state, state.ImageWidth + 1, state.ImageHeight + 1);
        LayMaskWeights(state, *mask);
    }

    // The program becomes the only entry in the filter table and is applied as filter number 1.
    state.FilterTable = {program};
    state.FilterCount = 1;
    // Nothing can take a run of the tool back: no undo snapshot.
    ApplyFilter(state, 1,
                FilterRunOptions{.TakeUndo = false,
                                 .UseSelection = masked,
                                 .Runaway = options.KeepGoing ? RunawayRun::KeepGoing : RunawayRun::Stop,
                                 .ParameterValues = options.ParameterValues});
    // A run stopped as runaway writes no output. The message gives the number of pixels judged and
    // says how to override the stop.
    if (state.FilterRun.StoppedAsRunaway)
        return Fail(errors, "cannot filter " + input + ": " + RunawayText() + " (its first " +
                                std::to_string(RunawayJudgedPixels) +
                                " pixels all ended on that budget; --keep-going runs on regardless)");
    // Pixels that ran out of steps only produce a warning: the picture is still saved and the
    // status stays 0.
    if (state.FilterRun.PixelsOutOfSteps > 0)
        errors << "pictavo-filter: warning: " << input << ": " << StepBudgetText(state.FilterRun.PixelsOutOfSteps)
               << "\n";

    // The picture grid is saved with the photo information, filtered according to --strip and
    // --strip-location.
    if (!ui.SavePhotograph(state.ImagePixels, output, state.Photo, state.PhotoSaving, error)) return Fail(errors, "cannot write " + output + ": " + error);
    return 0;
}
