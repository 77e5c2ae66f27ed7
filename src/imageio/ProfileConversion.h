#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

// The conversion of colours as one colour profile means them into another's, built once
// with Little CMS and applied to rows of pixels in the grid's byte order (blue, green, red,
// then a fourth byte left as it is). Safe to apply from several threads at once.
class ProfileConversion {
public:
    // From the profile's colours into the target's; an empty target is sRGB. Nothing when
    // a profile cannot be read or no conversion joins them.
    static std::shared_ptr<const ProfileConversion> Make(std::span<const uint8_t> from, std::span<const uint8_t> to = {});
    // From sRGB into the profile's colours (a picture without a profile counts as sRGB).
    static std::shared_ptr<const ProfileConversion> FromSrgb(std::span<const uint8_t> to);
    // From a CMYK profile's inks (four bytes a pixel, cyan first; inverted: 255 is no ink, as
    // Adobe writes them) into sRGB. An empty profile is DefaultCmykProfile(). Nothing when
    // the profile is not a CMYK one.
    static std::shared_ptr<const ProfileConversion> FromCmyk(std::span<const uint8_t> from, bool inverted);
    ~ProfileConversion();
    ProfileConversion(const ProfileConversion&) = delete;
    ProfileConversion& operator=(const ProfileConversion&) = delete;

    void Apply(uint32_t* pixels, size_t count) const;
    // From other pixels (a CMYK conversion's inks) into the grid's byte order; the fourth byte
    // of each pixel written is left as it was.
    void Apply(const uint8_t* from, uint32_t* to, size_t count) const;

private:
    explicit ProfileConversion(void* transform) : Transform(transform) {}
    void* Transform;
};
