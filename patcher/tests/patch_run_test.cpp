/*
 * Tests how PatchRun reads files into its one InputBuffer, which keeps its contents from one read
 * to the next. A read names a position and a largest count, and yields the number of bytes read or
 * a result that tests false.
 */
#include "patcher/patch_run.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace korvel {
namespace {

using test::Bytes;

TEST(ReadInputFile, AShortFileLeavesNoEarlierBytesBehind) {
    test::TempFolder folder;
    folder.write("long", Bytes(kInputBufferSize + 100, 0xAA));
    folder.write("short", Bytes(10, 0x55));
    PatchRun run;
    EXPECT_EQ(run.readInputFile(folder.file("long"), 0, kInputBufferSize), kInputBufferSize);
    // Ten bytes arrive in a window of 256: the other 246 must be zeroed, and the bytes on either
    // side keep what the long file left.
    EXPECT_EQ(run.readInputFile(folder.file("short"), kWidthTablePosition, 256), 10u);
    EXPECT_EQ(run.InputBuffer[kWidthTablePosition + 9], 0x55);
    EXPECT_EQ(run.InputBuffer[kWidthTablePosition + 10], 0);
    EXPECT_EQ(run.InputBuffer[kWidthTablePosition + 255], 0);
    EXPECT_EQ(run.InputBuffer[kWidthTablePosition + 256], 0xAA);  // outside the read
    EXPECT_EQ(run.InputBuffer[kWidthTablePosition - 1], 0xAA);
    EXPECT_EQ(run.inputPath, folder.file("short"));
}

TEST(ReadInputFile, TriesTheOtherCaseBeforeItFails) {
    test::TempFolder folder;
    folder.write("font.DAT", Bytes(3, 9));
    PatchRun run;
    EXPECT_EQ(run.readInputFile(folder.file("font.dat"), 0, 256, folder.file("font.DAT")), 3u);
    EXPECT_FALSE(run.readInputFile(folder.file("none.dat"), 0, 256, folder.file("none.DAT")));
    // After both names fail, inputPath holds the first name, not the alternative.
    EXPECT_EQ(run.inputPath, folder.file("none.dat"));
}

}  // namespace
}  // namespace korvel
