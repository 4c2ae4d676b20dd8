// Inputs the picture fuzzer once failed on (tests/data/fuzz), held to what it checks: a file decodes
// as the same bytes in memory do, and alike under the fuzzer's small limits and the program's when
// its picture meets both; CImage::Load succeeds exactly when decoding does. Run under the sanitizers
// too, which caught some of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "atl/Image.h"
#include "backend/Picture.h"
#include "image_load_support.h"

namespace {

namespace fs = std::filesystem;
using namespace image_test;

void ExpectSamePicture(const backend::Picture& a, const backend::Picture& b) {
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.error, b.error);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.rows, b.rows);
    EXPECT_EQ(a.palette.size(), b.palette.size());
}

TEST(PictureFuzzFindings, DecodeAlikeFromMemoryAndFileUnderAnyLimitsTheyMeet) {
    const fs::path dir = fs::path(ONDAVEL_TEST_DATA_DIR) / "fuzz";
    std::vector<fs::path> files(fs::directory_iterator(dir), fs::directory_iterator{});
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << "no findings under " << dir;
    const backend::PictureLimits fuzzLimits{2048, 1 << 20},
        programLimits{CImage::kMaxSide, CImage::kMaxPixels};
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file, std::ios::binary);
        const Bytes bytes(std::istreambuf_iterator<char>(in), {});
        const backend::Picture small = backend::DecodePictureMemory(bytes.data(), bytes.size(), fuzzLimits);
        ExpectSamePicture(small, backend::DecodePictureFile(file.c_str(), fuzzLimits));
        const backend::Picture large = backend::DecodePictureFile(file.c_str(), programLimits);
        ExpectSamePicture(large, backend::DecodePictureMemory(bytes.data(), bytes.size(), programLimits));
        if (small.error != backend::PictureError::TooLarge)
            ExpectSamePicture(small, large);
        CImage image;
        EXPECT_EQ(image.Load(Widen(file.string()).c_str()) == S_OK, static_cast<bool>(large));
    }
}

} // namespace
