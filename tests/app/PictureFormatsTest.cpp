/*
 * Checks that WritableFormatFor goes by the extension of the last path component only, in any
 * letter case: jpeg shares jpg's writer and tif shares tiff's. An extension that is empty, cut
 * short, too long or unknown, such as gif, gives no format.
 */
#include "app/PictureFormats.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WritableFormatFor, FindsTheFormatByExtensionInAnyCase)
{
    const std::pair<const char*, const char*> cases[] = {
        {"a.bmp", "bmp"},   {"b.JPG", "jpg"},         {"c.jpeg", "jpg"},     {"d.Png", "png"},
        {"e.tif", "tiff"},  {"f.TIFF", "tiff"},       {"g.webp", "webp"},    {"/x.y/h.png", "png"},
        {"i.gif", nullptr}, {"no-extension", nullptr}, {"/x.png/j", nullptr}, {"k.", nullptr},
        {"l.pn", nullptr},  {"m.tiffx", nullptr},
    };
    for (const auto& [path, writer] : cases) {
        const WritableFormat* format = WritableFormatFor(path);
        // A null writer in the table means the path must have no format; otherwise the format must
        // exist and name exactly that writer.
        if (!writer) {
            EXPECT_EQ(format, nullptr) << path;
        } else {
            ASSERT_NE(format, nullptr) << path;
            EXPECT_EQ(format->Writer, writer) << path;
        }
    }
}

}  // namespace
