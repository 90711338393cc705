/*
 * Compares a decoded picture with the expected one in three steps, each with its own failure text:
 * presence, then size and channels, then the bytes in stored order, stopping at the first that is
 * off by more than the tolerance.
 */
#include "picture/tests/same_pixels.h"

#include <cstdlib>

namespace korvel::picture::test {

::testing::AssertionResult samePixels(const std::optional<Raster>& actual, const Raster& expected, int tolerance) {
    if (!actual) return ::testing::AssertionFailure() << "no picture";
    if (actual->width != expected.width || actual->height != expected.height || actual->channels != expected.channels) {
        return ::testing::AssertionFailure()
               << "got " << actual->width << "x" << actual->height << "x" << actual->channels << ", expected "
               << expected.width << "x" << expected.height << "x" << expected.channels;
    }
    for (std::size_t i = 0; i < expected.pixels.size(); ++i) {
        if (std::abs(actual->pixels[i] - expected.pixels[i]) > tolerance) {
            // Turns the byte index back into a place: with 7 pixels a row and 3 channels, byte 38
            // is pixel 12, reported at 5,1 channel 2.
            const std::size_t pixel = i / std::size_t(expected.channels);
            return ::testing::AssertionFailure()
                   << "at " << pixel % std::size_t(expected.width) << "," << pixel / std::size_t(expected.width)
                   << " channel " << i % std::size_t(expected.channels) << ": got " << int(actual->pixels[i])
                   << ", expected " << int(expected.pixels[i]);
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace korvel::picture::test
