/*
 * Builds Little CMS transforms between colour profiles and applies them to pixel runs. Make,
 * FromSrgb and FromCmyk each open the profiles they need, create one transform, close the
 * profiles, and wrap the transform in a shared ProfileConversion, whose destructor deletes it. The
 * Apply overloads pass a pixel count to cmsDoTransform, either in place or from separate source
 * bytes.
 */
#include "imageio/ProfileConversion.h"

#include "imageio/CmykProfile.h"

#include <lcms2.h>

namespace {

cmsHPROFILE OpenProfile(std::span<const uint8_t> bytes)
{
    // An empty span stands for sRGB, so Make with an empty target converts into sRGB.
    if (bytes.empty()) return cmsCreate_sRGBProfile();
    return cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
}

// The transform between two RGB profiles, which it closes; nullptr when there is none.
void* JoinedTransform(cmsHPROFILE from, cmsHPROFILE to)
{
    cmsHTRANSFORM transform = nullptr;
    // A profile that failed to open arrives as nullptr; that case and any non-RGB profile give no
    // transform, and whatever was opened is still closed below.
    if (from && to && cmsGetColorSpace(from) == cmsSigRgbData && cmsGetColorSpace(to) == cmsSigRgbData)
        // No cache: the one-pixel cache would make the transform unsafe to share between threads.
        transform = cmsCreateTransform(from, TYPE_BGRA_8, to, TYPE_BGRA_8, INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE);
    if (from) cmsCloseProfile(from);
    if (to) cmsCloseProfile(to);
    return transform;
}

}  // namespace

std::shared_ptr<const ProfileConversion> ProfileConversion::Make(std::span<const uint8_t> from, std::span<const uint8_t> to)
{
    // An empty source gives nullptr rather than a conversion out of sRGB.
    if (from.empty()) return nullptr;
    void* transform = JoinedTransform(OpenProfile(from), OpenProfile(to));
    if (!transform) return nullptr;
    return std::shared_ptr<const ProfileConversion>(new ProfileConversion(transform));
}

std::shared_ptr<const ProfileConversion> ProfileConversion::FromSrgb(std::span<const uint8_t> to)
{
    if (to.empty()) return nullptr;
    void* transform = JoinedTransform(cmsCreate_sRGBProfile(), OpenProfile(to));
    if (!transform) return nullptr;
    return std::shared_ptr<const ProfileConversion>(new ProfileConversion(transform));
}

std::shared_ptr<const ProfileConversion> ProfileConversion::FromCmyk(std::span<const uint8_t> from, bool inverted)
{
    const std::vector<uint8_t>& fallback = DefaultCmykProfile();
    if (from.empty()) from = fallback;
    cmsHPROFILE cmyk = cmsOpenProfileFromMem(from.data(), static_cast<cmsUInt32Number>(from.size()));
    if (!cmyk) return nullptr;
    cmsHTRANSFORM transform = nullptr;
    if (cmsGetColorSpace(cmyk) == cmsSigCmykData) {
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        // The inverted layout makes 255 read as no ink; the output keeps the grid's BGRA order.
        transform = cmsCreateTransform(cmyk, inverted ? TYPE_CMYK_8_REV : TYPE_CMYK_8, srgb, TYPE_BGRA_8, INTENT_PERCEPTUAL,
                                       cmsFLAGS_NOCACHE);
        cmsCloseProfile(srgb);
    }
    // The transform no longer needs its profiles once created, so the CMYK profile is closed
    // whether or not one was made.
    cmsCloseProfile(cmyk);
    if (!transform) return nullptr;
    return std::shared_ptr<const ProfileConversion>(new ProfileConversion(transform));
}

ProfileConversion::~ProfileConversion() { cmsDeleteTransform(static_cast<cmsHTRANSFORM>(Transform)); }

void ProfileConversion::Apply(uint32_t* pixels, size_t count) const
{
    // An empty run skips the library call.
    if (count > 0) cmsDoTransform(static_cast<cmsHTRANSFORM>(Transform), pixels, pixels, static_cast<cmsUInt32Number>(count));
}

void ProfileConversion::Apply(const uint8_t* from, uint32_t* to, size_t count) const
{
    if (count > 0) cmsDoTransform(static_cast<cmsHTRANSFORM>(Transform), from, to, static_cast<cmsUInt32Number>(count));
}
