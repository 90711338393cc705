// What the decoders' tests compare a decoded picture by: its size, channels and every byte, within a tolerance
// for the formats that store fewer bits than 8 a channel.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "picture/raster.h"

namespace korvel::picture::test {

::testing::AssertionResult samePixels(const std::optional<Raster>& actual, const Raster& expected, int tolerance);

}  // namespace korvel::picture::test
