// The images a HEIC's primary image is made of, judged from its boxes before libheif decodes them: files built
// in code, their coded images left without data, which no case gets as far as to decode.
#include "picture/decoders/heif_derived_images.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/hostile_pictures.h"

namespace korvel::picture {
namespace {

using test::Bytes;
using test::HeifItem;

// A grid of rows x columns tiles of one coded image of tileWidth x tileHeight, each named by the grid.
std::vector<HeifItem> gridOfTiles(int rows, int columns, int width, int height, int tileWidth, int tileHeight) {
    std::vector<HeifItem> items{{"grid", width, height, {}, test::heifGrid(rows, columns, width, height)}};
    for (int i = 0; i < rows * columns; ++i) {
        items[0].inputs.push_back(i + 2);
        items.push_back({"hvc1", tileWidth, tileHeight});
    }
    return items;
}

// Each identity derived from the next, the last of a coded image.
std::vector<HeifItem> identities(int count) {
    std::vector<HeifItem> items;
    for (int i = 0; i < count; ++i) items.push_back({"iden", 0, 0, {i + 2}});
    items.push_back({"hvc1", 640, 480});
    return items;
}

const std::string kDamaged = "is a damaged or incomplete HEIC (";

TEST(HeifDerivedImages, TheImagesOfAPictureAreHeldToTheLimitsBeforeLibheifDecodesThem) {
    std::vector<HeifItem> unevenTiles = gridOfTiles(1, 2, 1024, 512, 512, 512);
    unevenTiles[2].width = 600;
    std::vector<HeifItem> fewerTiles = gridOfTiles(2, 2, 1024, 1024, 512, 512);
    fewerTiles[0].inputs.pop_back();
    std::vector<HeifItem> unlocated = gridOfTiles(1, 1, 512, 512, 512, 512);
    unlocated[0].located = false;
    std::vector<HeifItem> missingTile = gridOfTiles(1, 2, 1024, 512, 512, 512);
    missingTile[0].inputs[1] = 9;
    std::vector<HeifItem> unsizedTile = gridOfTiles(1, 2, 1024, 512, 512, 512);
    unsizedTile[2].width = 0;
    std::vector<HeifItem> oneTileOften = gridOfTiles(1, 1, 16, 16, 16, 16);
    oneTileOften[0].data = test::heifGrid(33, 64, 1024, 528);
    oneTileOften[0].inputs.assign(33 * 64, 2);
    Bytes cut = test::heifOfItems(gridOfTiles(2, 2, 1024, 1024, 512, 512));
    cut.resize(cut.size() - 20);

    const struct {
        const char* name;
        Bytes file;
        std::string problem;  // empty: within the limits
    } cases[] = {
        {"a phone's 48 megapixels: 16x12 tiles of 512x512",
         test::heifOfItems(gridOfTiles(12, 16, 8064, 6048, 512, 512)), ""},
        {"a coded image alone", test::heifOfItems({{"hvc1", 4032, 3024}}), ""},
        {"a coded image of 34 megapixels", test::heifOfItems({{"hvc1", 6720, 5040}}), ""},
        {"an overlay of two coded images",
         test::heifOfItems(
             {{"iovl", 0, 0, {2, 3}, test::heifOverlay(800, 600, 2)}, {"hvc1", 640, 480}, {"hvc1", 320, 240}}),
         ""},
        {"three identities", test::heifOfItems(identities(3)), ""},
        // Too large, as any picture is.
        {"a grid's one tile an overlay of 721 megapixels", test::overlayInGridHeic(26725, 26982),
         "is too large: 26725x26982 pixels (at most 30000 a side and 59 megapixels)"},
        {"an identity of a grid of 400 megapixels",
         test::heifOfItems(
             {{"iden", 0, 0, {2}}, {"grid", 64, 64, {3}, test::heifGrid(1, 1, 20000, 20000)}, {"hvc1", 20000, 20000}}),
         "is too large: 20000x20000 pixels (at most 30000 a side and 59 megapixels)"},
        {"a tile of 40000x16", test::heifOfItems(gridOfTiles(1, 1, 40000, 16, 40000, 16)),
         "is too large: 40000x16 pixels (at most 30000 a side and 59 megapixels)"},
        {"a canvas of no height", test::heifOfItems({{"iovl", 0, 0, {}, test::heifOverlay(4000, 0, 0)}}),
         "claims a size of 4000x0 pixels"},
        // Within the limits as a canvas, too large as one coded image, whose decoding holds more beside it.
        {"a coded image of 48 megapixels", test::heifOfItems({{"hvc1", 8064, 6048}}),
         "is too large to convert: an 8064x6048 HEIC needs 367 MiB to decode (at most 256 MiB)"},
        // Each within the limits, too large together: a grid's canvas beside the grid that is its tile.
        {"a grid of 49 megapixels whose tile is another",
         test::heifOfItems({{"grid", 7000, 7000, {2}, test::heifGrid(1, 1, 7000, 7000)},
                            {"grid", 7000, 7000, {3}, test::heifGrid(1, 1, 7000, 7000)},
                            {"hvc1", 7000, 7000}}),
         "is too large to convert: a 7000x7000 HEIC needs 789 MiB to decode (at most 256 MiB)"},
        // A grid's tiles as the format has them.
        {"a column of tiles more than its canvas needs", test::heifOfItems(gridOfTiles(1, 3, 1024, 512, 512, 512)),
         kDamaged + "a grid whose tiles do not make its size)"},
        {"a canvas larger than its tiles", test::heifOfItems(gridOfTiles(1, 2, 1100, 512, 512, 512)),
         kDamaged + "a grid whose tiles do not make its size)"},
        {"tiles of two sizes", test::heifOfItems(unevenTiles),
         kDamaged + "a grid whose tiles are not all of one size)"},
        {"a grid of 2x2 naming 3 tiles", test::heifOfItems(fewerTiles),
         kDamaged + "a derived image of the wrong number of images)"},
        {"an identity of two images", test::heifOfItems({{"iden", 0, 0, {2, 3}}, {"hvc1", 64, 64}, {"hvc1", 64, 64}}),
         kDamaged + "a derived image of the wrong number of images)"},
        {"a tile of no size", test::heifOfItems(unsizedTile), kDamaged + "an image of no size)"},
        {"a tile that is not in the file", test::heifOfItems(missingTile),
         kDamaged + "it names an image it does not hold)"},
        {"a grid of version 1",
         test::heifOfItems({{"grid", 512, 512, {2}, test::heifGrid(1, 1, 512, 512, 1)}, {"hvc1", 512, 512}}),
         kDamaged + "a grid or overlay of version 1)"},
        {"a grid whose data has no place", test::heifOfItems(unlocated),
         kDamaged + "a grid or overlay whose data it cannot find)"},
        {"cut short", cut, kDamaged + "the file ends early)"},
        // Bounded work: how deep, how many.
        {"four identities", test::heifOfItems(identities(4)), kDamaged + "images nested more than 3 deep)"},
        {"an identity of itself", test::heifOfItems({{"iden", 0, 0, {1}}}), kDamaged + "an image made of itself)"},
        {"one tile named 2112 times", test::heifOfItems(oneTileOften),
         kDamaged + "more than 2048 images in its picture)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // As the HEIC decoder asks: 8-bit without alpha, 8 tiles decoded together.
        const std::optional<std::string> problem =
            judgePrimaryImage(c.file.data(), c.file.size(), Limits{}, 4.5, 8).problem;
        EXPECT_EQ(problem.value_or(""), c.problem);
    }
}

}  // namespace
}  // namespace korvel::picture
