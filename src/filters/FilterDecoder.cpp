#include "filters/FilterDecoder.h"

#include "files/TextFiles.h"
#include "filters/Opcodes.h"
#include "filters/TextItems.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <new>
#include <string_view>

namespace {

constexpr int32_t FirstRegister = 1;
constexpr int32_t LastRegister = 99;

std::string Normalized(std::string item)
{
    size_t first = 0, last = item.size();
    while (first < last && (item[first] == ' ' || item[first] == '\t')) ++first;
    while (last > first && (item[last - 1] == ' ' || item[last - 1] == '\t')) --last;
    item = item.substr(first, last - first);
    for (char& c : item)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return item;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Plain decimal integer: an optional sign and at least one digit, nothing else.
bool ParseInteger(std::string_view text, int32_t& value)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return false;
    int64_t v = 0;
    for (char c : text) {
        if (!IsDigit(c)) return false;
        v = v * 10 + (c - '0');
        if (v > INT32_MAX) return false;
    }
    value = static_cast<int32_t>(negative ? -v : v);
    return true;
}

// Whether a number that from_chars found beyond single precision is too large (rather
// than too small): the decimal exponent of its first significant digit is at least 0.
bool BeyondSinglePrecisionIsLarge(std::string_view mantissa, std::string_view exponent)
{
    int64_t leading = 0;  // decimal exponent of the first non-zero digit of the mantissa
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t first = mantissa.find_first_not_of("0.");
    if (first == std::string_view::npos) return false;
    leading = first < point ? int64_t(point - first) - 1 : -int64_t(first - point);
    int64_t power = 0;
    bool negative = false;
    if (!exponent.empty() && (exponent.front() == '+' || exponent.front() == '-')) {
        negative = exponent.front() == '-';
        exponent.remove_prefix(1);
    }
    for (char c : exponent) power = std::min<int64_t>(power * 10 + (c - '0'), 1'000'000);
    return leading + (negative ? -power : power) >= 0;
}

// An optional sign, digits with an optional decimal point (at least one digit in all) and an
// optional exponent, rounded once to single precision: beyond its range that is an
// infinity, below its smallest step a zero, each with the number's sign.
bool ParseNumber(std::string_view text, float& value)
{
    const bool positive = !text.empty() && text.front() == '+';
    if (positive) text.remove_prefix(1);
    const bool negative = !positive && !text.empty() && text.front() == '-';
    size_t p = negative ? 1 : 0;
    size_t digits = 0;
    while (p < text.size() && IsDigit(text[p])) ++p, ++digits;
    if (p < text.size() && text[p] == '.') {
        ++p;
        while (p < text.size() && IsDigit(text[p])) ++p, ++digits;
    }
    if (digits == 0) return false;
    const std::string_view mantissa = text.substr(negative ? 1 : 0, p - (negative ? 1 : 0));
    std::string_view exponent;
    if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
        const size_t start = ++p;
        if (p < text.size() && (text[p] == '+' || text[p] == '-')) ++p;
        size_t exponentDigits = 0;
        while (p < text.size() && IsDigit(text[p])) ++p, ++exponentDigits;
        if (exponentDigits == 0) return false;
        exponent = text.substr(start, p - start);
    }
    if (p != text.size()) return false;
    // from_chars takes no leading '+', but does take this form otherwise, in every locale.
    float parsed = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (result.ec == std::errc::result_out_of_range) {
        parsed = BeyondSinglePrecisionIsLarge(mantissa, exponent) ? std::numeric_limits<float>::infinity() : 0.0f;
        if (negative) parsed = -parsed;
    } else if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) {
        return false;
    }
    value = parsed;
    return true;
}

bool IsRegister(int32_t number) { return number >= FirstRegister && number <= LastRegister; }

// The register number after the first character, whatever that character is.
bool DecodeDestination(const std::string& item, int32_t& dest)
{
    int32_t number = 0;
    if (item.empty() || !ParseInteger(std::string_view(item).substr(1), number) || !IsRegister(number))
        return false;
    dest = number;
    return true;
}

// False on a conversion failure; an unrecognised form leaves the operand of kind 0.
bool DecodeSource(const std::string& item, FilterOperand& operand)
{
    operand = FilterOperand{};
    if (item.empty()) return true;
    if (item[0] == 'r') {
        // One digit when the item is two characters long, else the next two: r123 is r12.
        // Read as a decimal integer, so a sign may stand first, as in a destination.
        const std::string_view digits = std::string_view(item).substr(1, item.size() == 2 ? 1 : 2);
        int32_t number = 0;
        if (!ParseInteger(digits, number) || !IsRegister(number)) return false;
        operand.Kind = 1;
        operand.Register = number;
        return true;
    }
    if (item[0] == 'c') {
        // c, channel letter, sign and digit of x, sign and digit of y.
        if (item.size() < 6 || !IsDigit(item[3]) || !IsDigit(item[5])) return false;
        operand.Kind = 3;
        operand.OffsetX = static_cast<float>(item[2] == '-' ? -(item[3] - '0') : item[3] - '0');
        operand.OffsetY = static_cast<float>(item[4] == '-' ? -(item[5] - '0') : item[5] - '0');
        switch (item[1]) {
        case 'a': operand.Channel = 1; break;
        case 'r': operand.Channel = 2; break;
        case 'g': operand.Channel = 3; break;
        case 'b': operand.Channel = 4; break;
        default: operand.Channel = 0; break;
        }
        return true;
    }
    float value = 0;
    if (ParseNumber(item, value)) {
        operand.Kind = 2;
        operand.Value = value;
    }
    return true;
}

bool DecodeTarget(const std::string& item, FilterOperand& operand)
{
    operand = FilterOperand{};
    float value = 0;
    if (!ParseNumber(item, value)) return false;
    operand.Kind = 2;
    operand.Value = value;
    return true;
}

// Reads count items into items; false when the file ends first.
bool ReadItems(ItemReader& reader, std::string* items, int count)
{
    for (int i = 0; i < count; ++i) {
        if (reader.AtEnd()) return false;
        items[i] = reader.Next();
    }
    return true;
}

// Decodes the items after one mnemonic into slot; false on a conversion failure.
bool DecodeOperands(ItemReader& reader, const OpcodeInfo& info, FilterInstruction& slot)
{
    std::string items[3];
    slot.Opcode = info.Code;
    switch (info.Shape) {
    case OperandShape::NoOperand:
        return true;
    case OperandShape::ThreeOperand:
        if (!ReadItems(reader, items, 3)) return false;
        return DecodeSource(Normalized(items[2]), slot.Operand2) &&
               DecodeDestination(Normalized(items[0]), slot.DestRegister) &&
               DecodeSource(Normalized(items[1]), slot.Operand1);
    case OperandShape::TwoOperand:
        if (!ReadItems(reader, items, 2)) return false;
        return DecodeDestination(Normalized(items[0]), slot.DestRegister) &&
               DecodeSource(Normalized(items[1]), slot.Operand1);
    case OperandShape::Compare:
        if (!ReadItems(reader, items, 2)) return false;
        return DecodeSource(Normalized(items[0]), slot.Operand1) &&
               DecodeSource(Normalized(items[1]), slot.Operand2);
    case OperandShape::Jump:
        if (!ReadItems(reader, items, 1)) return false;
        return DecodeTarget(Normalized(items[0]), slot.Operand1);
    }
    return false;
}

// The items of a "param" line after its mnemonic: register, smallest value, largest value,
// default and label, all on that line. Empty when right, else what is wrong with it.
std::string ReadParameter(ItemReader& reader, std::vector<FilterParameter>& parameters)
{
    const int64_t line = reader.LineOfLast();
    std::vector<std::string> items;
    while (!reader.AtEnd() && reader.LineOfNext() == line && items.size() <= 5) items.push_back(reader.Next());
    if (items.size() != 5) return "a parameter line holds a register, a smallest and a largest value, a default and a name";
    FilterParameter parameter;
    parameter.Label = items[4];
    const std::string where = "parameter " + (IsParameterLabel(items[4]) ? "\"" + items[4] + "\"" : std::string("line"));
    if (!IsParameterLabel(items[4])) return "a parameter's name must be a letter followed by letters, digits or \"_\"";
    const std::string reg = Normalized(items[0]);
    int32_t number = 0;
    if (reg.size() != 3 || reg[0] != 'r' || !ParseInteger(std::string_view(reg).substr(1), number) || number < 50 || number > 99)
        return where + ": its register must be one of r50 to r99";
    parameter.Register = number;
    float* values[3] = {&parameter.Min, &parameter.Max, &parameter.Default};
    for (int i = 0; i < 3; ++i)
        if (!ParseNumber(Normalized(items[1 + i]), *values[i]) || !std::isfinite(*values[i]))
            return where + ": " + Normalized(items[1 + i]) + " is not a number";
    if (!(parameter.Min < parameter.Max)) return where + ": its smallest value is not below its largest";
    if (!(parameter.Default >= parameter.Min && parameter.Default <= parameter.Max)) return where + ": its default lies outside its range";
    for (const FilterParameter& other : parameters) {
        if (other.Register == parameter.Register) return where + ": its register is another parameter's";
        if (Normalized(other.Label) == Normalized(parameter.Label)) return where + ": the name is another parameter's";
    }
    parameters.push_back(parameter);
    return {};
}

}  // namespace

bool DecodeFilterProgram(const std::string& text, FilterRecord& record, std::string* problem)
{
    record.Instructions.clear();
    record.InstructionCount = 0;
    record.Description.clear();
    record.Parameters.clear();
    ItemReader reader(text);
    // The slots the parameter lines stand for, as a reader without parameters takes them
    // (one empty slot per item): those at the end are not part of the program.
    size_t firstTrailingParameterSlot = 0;
    while (!reader.AtEnd()) {
        if (record.Instructions.size() >= MaxProgramSlots) {
            record.Instructions = {};
            record.Description.clear();
            record.Parameters.clear();
            return false;
        }
        FilterInstruction& slot = record.Instructions.emplace_back();
        const std::string mnemonic = Normalized(reader.Next());
        if (mnemonic == "des") {
            std::string description;
            if (ReadItems(reader, &description, 1)) record.Description = description;
        } else if (mnemonic == "param") {
            const size_t at = record.Instructions.size() - 1;
            const int64_t line = reader.LineOfLast();
            if (const std::string wrong = ReadParameter(reader, record.Parameters); !wrong.empty()) {
                record.Instructions = {};
                record.Description.clear();
                record.Parameters.clear();
                if (problem) *problem = "line " + std::to_string(line) + ": " + wrong;
                return false;
            }
            if (firstTrailingParameterSlot == 0) firstTrailingParameterSlot = at + 1;
            record.Instructions.resize(record.Instructions.size() + 5);
            continue;
        } else if (const OpcodeInfo* info = FindMnemonic(mnemonic)) {
            if (!DecodeOperands(reader, *info, slot)) slot = FilterInstruction{};
        }
        firstTrailingParameterSlot = 0;
    }
    if (firstTrailingParameterSlot) record.Instructions.resize(firstTrailingParameterSlot - 1);
    record.InstructionCount = static_cast<int32_t>(record.Instructions.size());
    return true;
}

bool DecodeFilterFile(const std::string& path, FilterRecord& record, std::string& error, uint64_t maxBytes)
{
    try {
        std::string text;
        if (std::error_code ec; std::filesystem::is_directory(path, ec))
            error = "It is a folder, not a filter program.";
        else if (const ProgramTextRead read = ReadProgramTextFile(path, text, maxBytes); read != ProgramTextRead::Read)
            error = ProgramTextProblem(read, maxBytes);
        else if (std::string problem; !DecodeFilterProgram(text, record, &problem))
            error = problem.empty() ? "It holds more than " + std::to_string(MaxProgramSlots) + " instruction slots."
                                    : "It has a damaged parameter line, " + problem + ".";
        else
            return true;
    } catch (const std::bad_alloc&) {
        error = "There is not enough memory to read it.";
    }
    record.Instructions = {};
    record.InstructionCount = 0;
    record.Description.clear();
    record.Parameters.clear();
    return false;
}

bool IsParameterLabel(std::string_view label)
{
    if (label.empty() || !std::isalpha(static_cast<unsigned char>(label[0]))) return false;
    return std::all_of(label.begin(), label.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

bool ReadFilterNumber(std::string_view text, float& value) { return ParseNumber(text, value); }
