// Writes the photo information seeds of the picture decoders' fuzz target into the folder
// given: the corpus's baseline JPEG and small PNG with an Exif block (location, thumbnail),
// XMP, Photoshop resources with IPTC and a colour profile, and a JPEG whose profile comes in
// two segments. Built and run by scripts/fuzzseeds.
#include "support/PhotoBlocksMade.h"

#include <fstream>
#include <iostream>
#include <iterator>

namespace {

std::vector<uint8_t> Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool Write(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// A stand-in profile: only its bytes matter to the readers.
std::vector<uint8_t> SmallProfile()
{
    std::vector<uint8_t> profile(160);
    for (size_t i = 0; i < profile.size(); ++i) profile[i] = static_cast<uint8_t>(i * 37);
    return profile;
}

// An APP2 profile segment: part sequence of count.
std::vector<uint8_t> ProfilePart(int sequence, int count, const std::vector<uint8_t>& part)
{
    const std::string lead("ICC_PROFILE\0", 12);
    const size_t length = lead.size() + 2 + part.size() + 2;
    std::vector<uint8_t> segment = {0xFF, 0xE2, uint8_t(length >> 8), uint8_t(length)};
    segment.insert(segment.end(), lead.begin(), lead.end());
    segment.insert(segment.end(), {uint8_t(sequence), uint8_t(count)});
    segment.insert(segment.end(), part.begin(), part.end());
    return segment;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: photo-seeds CORPUS-FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];
    PhotoInformation info;
    info.Exif = photo::CameraExif(false, 6, 24, 16);
    info.Xmp = photo::CameraXmp(6, 24, 16);
    info.Iptc = photo::CameraIptc();
    info.Icc = SmallProfile();
    const std::vector<uint8_t> jpeg = Read(folder + "/baseline.jpg"), png = Read(folder + "/small.png");
    if (jpeg.size() < 4 || png.size() < 33) {
        std::cerr << "photo-seeds: the baseline JPEG and small PNG seeds are missing\n";
        return 1;
    }
    PhotoInformation little = info;
    little.Exif = photo::CameraExif(true, 1, 24, 16);
    std::vector<uint8_t> parts = jpeg;
    const std::vector<uint8_t> profile = SmallProfile();
    const auto half = profile.begin() + static_cast<std::ptrdiff_t>(profile.size() / 2);
    const std::vector<uint8_t> second = ProfilePart(2, 2, {half, profile.end()});
    const std::vector<uint8_t> first = ProfilePart(1, 2, {profile.begin(), half});
    parts.insert(parts.begin() + 2, second.begin(), second.end());  // out of order, as some writers leave them
    parts.insert(parts.begin() + 2, first.begin(), first.end());
    const bool written = Write(folder + "/photo.jpg", photo::WithBlocks(jpeg, info)) &&
                         Write(folder + "/photo.png", photo::WithBlocks(png, little)) &&
                         Write(folder + "/photo-profile-parts.jpg", parts);
    return written ? 0 : 1;
}
