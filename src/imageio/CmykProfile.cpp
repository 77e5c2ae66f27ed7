#include "imageio/CmykProfile.h"

#include <lcms2.h>

#include <array>
#include <cmath>

namespace {

constexpr cmsCIELab Paper{95, 0, -2};
constexpr std::array<cmsCIELab, 4> Inks = {{{55, -37, -50}, {48, 74, -3}, {89, -5, 93}, {16, 0, 0}}};
constexpr int GridPoints = 11;

cmsCIEXYZ ToXyz(const cmsCIELab& lab)
{
    cmsCIEXYZ xyz;
    cmsLab2XYZ(cmsD50_XYZ(), &xyz, &lab);
    return xyz;
}

// Samples the inks' mixture in L*a*b*: each ink at full strength passes its share of the
// paper's light, and a part of it passes that share to the power of its coverage.
int SampleInks(const cmsUInt16Number in[], cmsUInt16Number out[], void*)
{
    const cmsCIEXYZ paper = ToXyz(Paper);
    cmsCIEXYZ mixed = paper;
    for (size_t i = 0; i < Inks.size(); ++i) {
        const double v = in[i] / 65535.0;
        const double coverage = v + 0.6 * v * (1 - v);  // dot gain: 50 % prints as 65 %
        const cmsCIEXYZ ink = ToXyz(Inks[i]);
        mixed.X *= std::pow(ink.X / paper.X, coverage);
        mixed.Y *= std::pow(ink.Y / paper.Y, coverage);
        mixed.Z *= std::pow(ink.Z / paper.Z, coverage);
    }
    cmsCIELab lab;
    cmsXYZ2Lab(cmsD50_XYZ(), &lab, &mixed);
    cmsFloat2LabEncoded(out, &lab);
    return TRUE;
}

std::vector<uint8_t> BuildProfile()
{
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 4.3);
    cmsSetDeviceClass(profile, cmsSigOutputClass);
    cmsSetColorSpace(profile, cmsSigCmykData);
    cmsSetPCS(profile, cmsSigLabData);
    cmsSetHeaderRenderingIntent(profile, INTENT_PERCEPTUAL);
    cmsMLU* description = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(description, "en", "US", "Pictavo default CMYK (coated press)");
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, description);
    cmsMLUfree(description);
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    cmsPipeline* toLab = cmsPipelineAlloc(nullptr, 4, 3);
    cmsStage* grid = cmsStageAllocCLut16bit(nullptr, GridPoints, 4, 3, nullptr);
    cmsStageSampleCLut16bit(grid, SampleInks, nullptr, 0);
    // The table between curves that change nothing: the form a lookup profile is stored in.
    cmsPipelineInsertStage(toLab, cmsAT_BEGIN, cmsStageAllocToneCurves(nullptr, 4, nullptr));
    cmsPipelineInsertStage(toLab, cmsAT_END, grid);
    cmsPipelineInsertStage(toLab, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
    for (const cmsTagSignature tag : {cmsSigAToB0Tag, cmsSigAToB1Tag}) cmsWriteTag(profile, tag, toLab);
    cmsPipelineFree(toLab);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<uint8_t> bytes(size);
    if (!cmsSaveProfileToMem(profile, bytes.data(), &size)) bytes.clear();
    cmsCloseProfile(profile);
    return bytes;
}

}  // namespace

const std::vector<uint8_t>& DefaultCmykProfile()
{
    static const std::vector<uint8_t> profile = BuildProfile();
    return profile;
}
