/*
 * Builds the label and value rows that a picture's properties show. The first four rows, size,
 * format, file size and colour profile, are always present. The format comes from the file's
 * leading bytes, falling back to its extension, and the profile's name comes from Little CMS. The
 * photo rows are read from the Exif entries first and from the XMP packet when Exif lacks a value,
 * and any row that comes out empty is left out.
 */
#include "imageio/PhotoProperties.h"

#include "imageio/ExifBlock.h"
#include "imageio/XmpPacket.h"

#include <lcms2.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

// Exif tag numbers: Make and Model are read from the main directory, the rest from the Exif
// directory.
constexpr uint16_t MakeTag = 0x010F, ModelTag = 0x0110;
constexpr uint16_t ExposureTimeTag = 0x829A, FNumberTag = 0x829D, IsoTag = 0x8827, DateTakenTag = 0x9003;
constexpr uint16_t FocalLengthTag = 0x920A, FocalLength35Tag = 0xA405, LensModelTag = 0xA434;

std::string Printed(const char* format, double value)
{
    // snprintf cuts off any output longer than 63 characters.
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Digits grouped by thousands: 1,234,567.
std::string Grouped(uintmax_t n)
{
    std::string digits = std::to_string(n);
    // Commas go in from the right so that earlier positions stay put: "1234567" gets one at 4,
    // giving "1234,567", then one at 1, giving "1,234,567".
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ",");
    return digits;
}

std::string FormatName(const std::string& path)
{
    if (path.empty()) return "Not saved";
    // head starts zeroed, so a missing or short file compares against zeros and falls through to
    // the extension.
    unsigned char head[12] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(head), sizeof head);
    const auto starts = [&](const char* magic, size_t at = 0) { return std::memcmp(head + at, magic, std::strlen(magic)) == 0; };
    if (head[0] == 0xFF && head[1] == 0xD8) return "JPEG";
    if (starts("\x89PNG")) return "PNG";
    if (starts("BM")) return "BMP";
    if (starts("GIF8")) return "GIF";
    if (starts("II*") || starts("MM")) return "TIFF";
    if (starts("RIFF") && starts("WEBP", 8)) return "WebP";
    const std::string extension = std::filesystem::path(path).extension().string();
    // The extension loses its dot and is upper-cased, so "photo.heic" shows as "HEIC"; a file with
    // no extension shows "Unknown".
    std::string name = extension.empty() ? "Unknown" : extension.substr(1);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

std::string FileSize(const std::string& path)
{
    if (path.empty()) return "Not saved";
    std::error_code failed;
    const uintmax_t bytes = std::filesystem::file_size(path, failed);
    if (failed) return "Unknown";
    // Below 1024 bytes only the byte count shows. Above it, one decimal in KB or MB comes first,
    // followed by the exact count: 1536 bytes give "1.5 KB (1,536 bytes)" and 2097152 give "2.0 MB
    // (2,097,152 bytes)".
    if (bytes < 1024) return Grouped(bytes) + " bytes";
    const double kb = double(bytes) / 1024;
    const std::string rounded = kb < 1024 ? Printed("%.1f KB", kb) : Printed("%.1f MB", kb / 1024);
    return rounded + " (" + Grouped(bytes) + " bytes)";
}

std::string Camera(const std::optional<ExifEntries>& exif, const std::string& xmp)
{
    std::string make = exif ? exif->Text(ExifDirectory::Main, MakeTag) : "";
    std::string model = exif ? exif->Text(ExifDirectory::Main, ModelTag) : "";
    if (make.empty()) make = XmpValue(xmp, "tiff:Make");
    if (model.empty()) model = XmpValue(xmp, "tiff:Model");
    // Many makers repeat their name in the model.
    if (!make.empty() && model.rfind(make, 0) == 0) return model;
    return make.empty() || model.empty() ? make + model : make + " " + model;
}

std::string Lens(const std::optional<ExifEntries>& exif, const std::string& xmp)
{
    // Tried in order: the Exif lens model, then two XMP properties.
    std::string lens = exif ? exif->Text(ExifDirectory::Exif, LensModelTag) : "";
    if (lens.empty()) lens = XmpValue(xmp, "exifEX:LensModel");
    if (lens.empty()) lens = XmpValue(xmp, "aux:Lens");
    return lens;
}

// Exif writes "2024:05:17 10:42:07", XMP "2024-05-17T10:42:07"; both show as "2024-05-17 10:42:07".
std::string DateTaken(const std::optional<ExifEntries>& exif, const std::string& xmp)
{
    std::string date = exif ? exif->Text(ExifDirectory::Exif, DateTakenTag) : "";
    // Only Exif text with colons at 4 and 7 is rewritten. Exif text in another shape skips the XMP
    // lookups and gets only the 'T' replacement below.
    if (date.size() >= 10 && date[4] == ':' && date[7] == ':') {
        date[4] = date[7] = '-';
        return date;
    }
    if (date.empty()) date = XmpValue(xmp, "exif:DateTimeOriginal");
    if (date.empty()) date = XmpValue(xmp, "photoshop:DateCreated");
    if (date.size() > 10 && date[10] == 'T') date[10] = ' ';
    return date;
}

std::optional<double> Positive(const std::optional<ExifEntries>& exif, ExifDirectory directory, uint16_t tag)
{
    if (!exif) return std::nullopt;
    const std::optional<double> v = exif->Number(directory, tag);
    // Zero, negative or non-finite values count as missing, so such tags produce no text.
    if (!v || !std::isfinite(*v) || *v <= 0) return std::nullopt;
    return v;
}

// "1/250 s, f/2.8, ISO 200", with what the file has of it.
std::string Exposure(const std::optional<ExifEntries>& exif)
{
    std::string text;
    const auto add = [&text](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
    if (const auto time = Positive(exif, ExifDirectory::Exif, ExposureTimeTag))
        add(*time < 0.5 ? Printed("1/%.0f s", 1 / *time) : Printed("%g s", std::round(*time * 10) / 10));
    if (const auto f = Positive(exif, ExifDirectory::Exif, FNumberTag)) add(Printed("f/%g", std::round(*f * 10) / 10));
    if (const auto iso = Positive(exif, ExifDirectory::Exif, IsoTag)) add(Printed("ISO %.0f", *iso));
    return text;
}

std::string FocalLength(const std::optional<ExifEntries>& exif)
{
    const auto mm = Positive(exif, ExifDirectory::Exif, FocalLengthTag);
    if (!mm) return "";
    std::string text = Printed("%g mm", std::round(*mm * 10) / 10);
    // The 35 mm equivalent is added only when the focal length itself is present.
    if (const auto film = Positive(exif, ExifDirectory::Exif, FocalLength35Tag))
        text += Printed(" (%.0f mm on 35 mm film)", *film);
    return text;
}

std::string Angle(double degrees, char hemisphere)
{
    // degrees times 36000 counts tenths of a second, so rounding there and dividing by 10 gives
    // seconds to one decimal: 48.857 becomes 175885.2 s, split into 48°, 51' and 25.2".
    const double totalSeconds = std::round(degrees * 36000) / 10;
    const int d = static_cast<int>(totalSeconds / 3600);
    const int m = static_cast<int>((totalSeconds - d * 3600.0) / 60);
    const double s = totalSeconds - d * 3600.0 - m * 60.0;
    char text[64];
    std::snprintf(text, sizeof text, "%d\u00B0%02d'%04.1f\" %c", d, m, s, hemisphere);
    return text;
}

std::optional<double> ExifDegrees(const ExifEntries& exif, uint16_t tag)
{
    const ExifEntry* entry = exif.Find(ExifDirectory::Gps, tag);
    // The GPS value holds three numbers, degrees, minutes and seconds, added with weights 1, 1/60
    // and 1/3600: 48, 51 and 24 give about 48.8567.
    if (!entry || entry->Count < 3) return std::nullopt;
    double degrees = 0, unit = 1;
    for (uint32_t i = 0; i < 3; ++i, unit *= 60) {
        const std::optional<double> part = exif.Number(ExifDirectory::Gps, tag, i);
        if (!part || !std::isfinite(*part) || *part < 0) return std::nullopt;
        degrees += *part / unit;
    }
    return degrees;
}

// XMP writes "48,51.4N" or "48,51,24N".
std::optional<double> XmpDegrees(const std::string& value, char& hemisphere)
{
    if (value.size() < 2) return std::nullopt;
    // hemisphere is set from the last character even when parsing fails afterwards.
    hemisphere = value.back();
    if (std::strchr("NSEW", hemisphere) == nullptr) return std::nullopt;
    double degrees = 0, unit = 1;
    size_t at = 0;
    // Parts are separated by one character each. For "48,51.4N", strtod reads 48, then reads 51.4
    // and stops at N, giving 48 + 51.4/60, about 48.857.
    for (int part = 0; part < 3 && at < value.size() - 1; ++part, unit *= 60) {
        char* end = nullptr;
        const double v = std::strtod(value.c_str() + at, &end);
        if (end == value.c_str() + at || !std::isfinite(v) || v < 0) return std::nullopt;
        degrees += v / unit;
        at = static_cast<size_t>(end - value.c_str()) + 1;
    }
    return degrees;
}

std::string Location(const std::optional<ExifEntries>& exif, const std::string& xmp)
{
    if (exif) {
        // GPS tags 1 to 4 hold the latitude reference, latitude, longitude reference and
        // longitude. The Exif position is used only when all four are readable; otherwise XMP is
        // tried.
        const auto latitude = ExifDegrees(*exif, 0x0002), longitude = ExifDegrees(*exif, 0x0004);
        const std::string north = exif->Text(ExifDirectory::Gps, 0x0001), east = exif->Text(ExifDirectory::Gps, 0x0003);
        if (latitude && longitude && !north.empty() && !east.empty())
            return Angle(*latitude, north[0]) + ", " + Angle(*longitude, east[0]);
    }
    char north = 0, east = 0;
    const auto latitude = XmpDegrees(XmpValue(xmp, "exif:GPSLatitude"), north);
    const auto longitude = XmpDegrees(XmpValue(xmp, "exif:GPSLongitude"), east);
    if (latitude && longitude) return Angle(*latitude, north) + ", " + Angle(*longitude, east);
    return "";
}

}  // namespace

std::string ProfileName(const std::vector<uint8_t>& profile)
{
    cmsHPROFILE opened = cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size()));
    if (!opened) return "";
    // With no buffer, cmsGetProfileInfoASCII returns the length to allocate; the second call fills
    // that buffer, and the trailing zeros are trimmed afterwards. A profile that cannot be opened
    // gives an empty name.
    std::string name(cmsGetProfileInfoASCII(opened, cmsInfoDescription, "en", "US", nullptr, 0), '\0');
    if (!name.empty()) cmsGetProfileInfoASCII(opened, cmsInfoDescription, "en", "US", name.data(), static_cast<cmsUInt32Number>(name.size()));
    cmsCloseProfile(opened);
    while (!name.empty() && name.back() == '\0') name.pop_back();
    return name;
}

std::vector<PropertyRow> PhotoPropertyRows(const PhotoInformation& information, int32_t width, int32_t height,
                                           const std::string& path)
{
    std::string profile = "None (shown as sRGB)";
    if (!information.Icc.empty()) {
        profile = ProfileName(information.Icc);
        // A profile that cannot be opened, or one with no description, shows as "Unnamed profile".
        if (profile.empty()) profile = "Unnamed profile";
    }
    std::vector<PropertyRow> rows = {
        {"Size", std::to_string(width) + " \u00D7 " + std::to_string(height) + " pixels"},
        {"Format", FormatName(path)},
        {"File size", FileSize(path)},
        {"Colour profile", profile},
    };
    const std::optional<ExifEntries> exif = ReadExifEntries(information.Exif);
    const std::string& xmp = information.Xmp;
    const PropertyRow photo[] = {{"Camera", Camera(exif, xmp)},           {"Lens", Lens(exif, xmp)},
                                 {"Date taken", DateTaken(exif, xmp)},    {"Exposure", Exposure(exif)},
                                 {"Focal length", FocalLength(exif)},     {"Location", Location(exif, xmp)}};
    // Photo rows keep their fixed order but appear only when they have a value.
    for (const PropertyRow& row : photo)
        if (!row.Value.empty()) rows.push_back(row);
    return rows;
}
