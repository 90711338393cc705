// The command line of korvel_0.1: its texts, its statuses, the option keys and the entry that starts a run.
#pragma once

namespace korvel {

// One whole run on UTF-8 arguments; gives the exit status. Every run has flags of its own and buffers that no
// other run shares while it lasts (their memory passes to the next), none of whose bytes it reads before it
// writes them, so that a process may call it many times; leaves no file open and no temporary file behind on
// any path.
int runKorvel(int argc, char** argv);

// A refused picture or font gets a status of its own, so that a script can tell that the destination was
// written without it; a source that is not DMS Explorer ends like a file error, since nothing was written.
constexpr int kStatusDone = 0;
constexpr int kStatusPatchRefused = 2;
constexpr int kStatusUsage = 1;
constexpr int kStatusFatal = -1;

extern const char* const kBanner;
extern const char* const kUsageText;
extern const char* const kFontHelpText;
extern const char* const kDoneLine;

// The key of an option argument: its first two characters (zero where it is shorter), the second lowered if
// it is an ASCII capital. Characters after the second are never looked at.
struct OptionToken {
    char text[3];
};
OptionToken makeOptionToken(const char* argument);

enum class Option { kNone, kForcedNtsc, kScreenPosition, kLaunchDelay, kImage, kFont };
Option selectOption(const OptionToken& token);

// Whether the argument after /I or /F, the path of its file, is examined as an option too. On Windows it is,
// as the tool has always done: a Windows path begins with a drive letter. Elsewhere every absolute path
// begins with "/", and "/root/bg.bmp" would also remove the launch delay: there the path is the option's
// value alone, whether the option acts or is passed over as given before.
#ifdef _WIN32
constexpr bool kFilePathsScannedAsOptions = true;
#else
constexpr bool kFilePathsScannedAsOptions = false;
#endif
bool takesFilePath(Option option);

}  // namespace korvel
