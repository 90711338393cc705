// A whole patch run in-process, on fixture files made from the fuzzer's input, with what must hold after every
// run checked.
//
// Input: the arguments after the program's name, separated by NUL bytes; then one section per fixture file,
// in the order src.elf, pic.bmp, font.bmp, font.dat, out.elf, each section introduced by the line "\n==\n".
// A section is a recipe for its file:
//   m                          the file does not exist (so does a section that is not there)
//   d                          a folder of that name
//   r<bytes>                   a file holding the bytes
//   s<size>,<offset>:<bytes>   the usual file of that kind (the sample generator's ELF and picture, a blank
//                              font picture and its widths), resized to size when one is given, with the
//                              bytes laid over it from offset on
// The fixtures live in a private folder, made once per process, that is the working folder of the runs (and
// only of the runs: libFuzzer's own files, the seeds and corpus it reads and the inputs it keeps, are named
// relative to the caller's working folder, which is back in place whenever libFuzzer has control). An input
// whose destination would lie outside the folder is passed over.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/support/bitmap_fixtures.h"
#include "patcher/driver.h"
#include "rules/elf_map.h"
#include "patcher/font_patch.h"
#include "tools/sample_files.h"

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

constexpr std::size_t kLargestFixture = 1 << 20;
const char* const kSectionMark = "\n==\n";

struct Fixture {
    const char* name;
    Bytes sample;
};
const Fixture kFixtures[] = {
    {"src.elf", korvel::sample::standinElf()}, {"pic.bmp", korvel::sample::pictureBmp()},
    {"font.bmp", korvel::test::usualFont()},   {"font.dat", Bytes(korvel::kWidthTableSize, 8)},
    {"out.elf", korvel::sample::standinElf()},
};
constexpr std::size_t kFixtureCount = std::size(kFixtures);

// What a name stands for before or after a run: nothing, a folder, or a file with these bytes. The workspace
// keeps the entries of every input for the next, so that their bytes, up to two images of half a megabyte
// each, reuse the memory of the last input's: fresh memory that size is mapped and unmapped by the sanitizer's
// allocator every time, and took most of each input's time.
struct Entry {
    enum class Kind { kMissing, kFolder, kFile } kind = Kind::kMissing;
    Bytes bytes;
    bool operator==(const Entry& other) const { return kind == other.kind && bytes == other.bytes; }
};

int callersFolder = -1;  // the working folder libFuzzer was started in

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "patch_run_fuzzer: %s: %s\n", what, detail.c_str());
    // libFuzzer writes the failing input next, to a path that may be relative to the caller's folder.
    if (callersFolder >= 0 && fchdir(callersFolder) != 0) std::perror("patch_run_fuzzer: the caller's folder");
    std::abort();
}

void inspect(const std::string& name, Entry& entry) {
    entry.bytes.clear();
    struct stat status;
    entry.kind = name.empty() || stat(name.c_str(), &status) != 0 ? Entry::Kind::kMissing
                 : S_ISDIR(status.st_mode)                        ? Entry::Kind::kFolder
                                                                  : Entry::Kind::kFile;
    if (entry.kind != Entry::Kind::kFile) return;
    entry.bytes.resize(std::size_t(status.st_size));
    std::ifstream in(name, std::ios::binary);
    in.read(reinterpret_cast<char*>(entry.bytes.data()), std::streamsize(entry.bytes.size()));
    entry.bytes.resize(std::size_t(in.gcount()));
}

std::vector<std::string> split(const std::string& text, const std::string& mark) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(mark, start)) != std::string::npos; start = at + mark.size())
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

std::size_t readNumber(const std::string& text, std::size_t& at, std::size_t fallback) {
    std::size_t value = 0;
    bool any = false;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, any = true)
        value = std::min(kLargestFixture, value * 10 + std::size_t(text[at] - '0'));
    return any ? value : fallback;
}

void entryFromRecipe(const std::string& recipe, const Fixture& fixture, Entry& entry) {
    entry.bytes.clear();
    entry.kind = recipe.empty() || recipe[0] == 'm' ? Entry::Kind::kMissing
                 : recipe[0] == 'd'                 ? Entry::Kind::kFolder
                                                    : Entry::Kind::kFile;
    if (entry.kind != Entry::Kind::kFile) return;
    Bytes& bytes = entry.bytes;
    if (recipe[0] == 'r') {
        bytes.assign(recipe.begin() + 1, recipe.end());
        return;
    }
    bytes.assign(fixture.sample.begin(), fixture.sample.end());
    std::size_t at = 1;
    bytes.resize(readNumber(recipe, at, bytes.size()));
    if (at < recipe.size() && recipe[at] == ',') ++at;
    std::size_t offset = readNumber(recipe, at, 0);
    if (at < recipe.size() && recipe[at] == ':') ++at;
    for (; at < recipe.size() && offset < bytes.size(); ++at, ++offset) bytes[offset] = std::uint8_t(recipe[at]);
}

void make(const std::string& name, const Entry& entry) {
    if (entry.kind == Entry::Kind::kFolder) fs::create_directory(name);
    if (entry.kind != Entry::Kind::kFile) return;
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(entry.bytes.data()), std::streamsize(entry.bytes.size()));
}

// Every name a run may create is relative and without a folder, so that nothing lands outside the private
// folder; a path that reads from elsewhere only ever names an entry of the root folder.
bool staysInFolder(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments)
        if (argument.find('/', 1) != std::string::npos) return false;
    bool patchRun = arguments.size() >= 3 && arguments.size() <= 10;
    return !patchRun || arguments.back().find('/') == std::string::npos;
}

bool named(const std::string& name, const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments)
        if (argument == name || korvel::deriveDatPath(argument) == name) return true;
    return false;
}

struct Span {
    std::size_t offset;
    std::size_t count;
};

// The spans of the image that no patch writes, where every byte comes from the source.
std::vector<Span> unpatchedSpans() {
    using namespace korvel;
    std::vector<Span> patched;
    for (const PatchSite& site : kLaunchDelaySites) patched.push_back({site.offset, std::size_t(site.count)});
    for (const PatchSite& site : kScreenXSites) patched.push_back({site.offset, std::size_t(site.count)});
    for (const PatchSite& site : kScreenYSites) patched.push_back({site.offset, std::size_t(site.count)});
    patched.push_back({kForcedNtscSite.offset, std::size_t(kForcedNtscSite.count)});
    patched.push_back({kPaletteOffset, kPaletteSize + kPixelsSize});
    for (std::size_t offset : kFontBlockOffsets) patched.push_back({offset, kFontTextureSize + kWidthTableSize});
    std::sort(patched.begin(), patched.end(), [](Span a, Span b) { return a.offset < b.offset; });
    std::vector<Span> unpatched;
    std::size_t from = 0;
    for (Span span : patched) {
        unpatched.push_back({from, span.offset - from});
        from = span.offset + span.count;
    }
    unpatched.push_back({from, kTargetImageSize - from});
    return unpatched;
}

struct Workspace {
    Workspace() {
        // A file system in memory where there is one: each run writes and reads back about two megabytes.
        std::string pattern = (fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") + std::string("/korvel-fuzz-XXXXXX");
        if (!mkdtemp(pattern.data())) fail("no private folder", pattern);
        folder = pattern;
        callersFolder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (callersFolder < 0) fail("cannot keep the caller's working folder", "");
        // The tool's console lines go to a file in memory, where each run's lines are read back.
        int console = memfd_create("korvel-console", 0);
        if (console < 0 || dup2(console, STDOUT_FILENO) < 0) fail("no console file", "");
        close(console);
    }
    ~Workspace() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // The private folder is the working folder for as long as one of these lives.
    struct Inside {
        explicit Inside(const std::string& folder) {
            if (chdir(folder.c_str()) != 0) fail("cannot enter", folder);
        }
        ~Inside() {
            if (fchdir(callersFolder) != 0) fail("cannot go back to the caller's working folder", "");
        }
    };

    void clear() {
        for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
    }

    void startConsole() {
        std::fflush(stdout);
        if (ftruncate(STDOUT_FILENO, 0) != 0 || lseek(STDOUT_FILENO, 0, SEEK_SET) != 0) fail("console", "");
    }
    std::string console() {
        std::fflush(stdout);
        std::string text(std::size_t(lseek(STDOUT_FILENO, 0, SEEK_CUR)), '\0');
        if (pread(STDOUT_FILENO, text.data(), text.size(), 0) != ssize_t(text.size())) fail("console", "");
        return text;
    }

    std::set<std::string> names() {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(".")) found.insert(entry.path().filename().string());
        return found;
    }

    // What the name stood for before the run: a fixture is what was made of its recipe, anything else is read.
    const Entry& before(const std::string& name, Entry& read) {
        for (std::size_t i = 0; i < kFixtureCount; ++i)
            if (name == kFixtures[i].name) return fixtures[i];
        inspect(name, read);
        return read;
    }

    std::string folder;
    const std::vector<Span> unpatched = unpatchedSpans();
    Entry fixtures[kFixtureCount];  // as made for the run, missing when the run cannot name it
    Entry source, destination, after;
    Bytes expected;
};

bool startsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A run that ends with status -1 ends with one line naming a file of the run.
bool endsWithFatalLine(const std::string& console, const std::vector<std::string>& arguments) {
    for (const std::string& path : arguments) {
        std::string datPath = korvel::deriveDatPath(path);
        for (const std::string& line :
             {"ERROR: Couldn't open file " + path + "!\n", "ERROR: Couldn't open file " + datPath + "!\n",
              "ERROR: Couldn't write file " + path + "!\n",
              "ERROR: Either " + path + " isn't DMS Explorer or not (properly) unpacked!\n"})
            if (endsWith(console, line)) return true;
    }
    return false;
}

void checkConsole(int status, const std::string& console, const std::vector<std::string>& arguments) {
    using namespace korvel;
    switch (status) {
        case kStatusUsage:
            if (console != kUsageText && console != kFontHelpText) fail("status 1 without usage or help", console);
            return;
        case kStatusDone:
        case kStatusPatchRefused:
            if (!startsWith(console, kBanner) || !endsWith(console, kDoneLine)) fail("completed run", console);
            if ((console.find("ERROR: Incorrect ") != std::string::npos) != (status == kStatusPatchRefused))
                fail("status 2 is a refused picture or font", console);
            return;
        case kStatusFatal:
            if (!startsWith(console, kBanner) || !endsWithFatalLine(console, arguments))
                fail("status -1 without its error line last", console);
            return;
        default: fail("status not allowed", std::to_string(status));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Workspace workspace;
    Workspace::Inside inside(workspace.folder);

    std::vector<std::string> sections = split(std::string(reinterpret_cast<const char*>(data), size), kSectionMark);
    std::vector<std::string> arguments = split(sections[0], std::string(1, '\0'));
    if (arguments.size() == 1 && arguments[0].empty()) arguments.clear();
    if (arguments.size() > 12 || !staysInFolder(arguments)) return -1;

    // Only the fixtures that the run can name are made; the others could not take part.
    workspace.clear();
    for (std::size_t i = 0; i < kFixtureCount; ++i) {
        const bool takesPart = named(kFixtures[i].name, arguments);
        const std::string recipe = takesPart && i + 1 < sections.size() ? sections[i + 1] : std::string();
        entryFromRecipe(recipe, kFixtures[i], workspace.fixtures[i]);
        if (takesPart) make(kFixtures[i].name, workspace.fixtures[i]);
    }
    const std::string source = arguments.size() >= 2 ? arguments[arguments.size() - 2] : std::string();
    const std::string destination = arguments.empty() ? std::string() : arguments.back();
    const Entry& sourceBefore = workspace.before(source, workspace.source);
    const Entry& destinationBefore = workspace.before(destination, workspace.destination);
    std::set<std::string> namesBefore = workspace.names();

    std::vector<std::string> argv{"korvel_0.1"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    for (std::string& argument : argv) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    workspace.startConsole();
    const int status = korvel::runKorvel(int(argv.size()), pointers.data());
    const std::string console = workspace.console();

    checkConsole(status, console, arguments);
    const bool written = status == korvel::kStatusDone || status == korvel::kStatusPatchRefused;
    Entry& destinationAfter = workspace.after;
    inspect(destination, destinationAfter);
    if (written) {
        if (destinationAfter.kind != Entry::Kind::kFile || destinationAfter.bytes.size() != korvel::kTargetImageSize)
            fail("destination not 572256 bytes", destination);
        // A completed run needs a source that passed the identity test, so it was a file.
        Bytes& expected = workspace.expected;
        expected.assign(sourceBefore.bytes.begin(), sourceBefore.bytes.end());
        expected.resize(korvel::kTargetImageSize, 0);
        for (Span span : workspace.unpatched)
            if (std::memcmp(&destinationAfter.bytes[span.offset], &expected[span.offset], span.count) != 0)
                fail("a byte outside the patch map changed", std::to_string(span.offset));
        namesBefore.insert(destination);
    } else if (!(destinationAfter == destinationBefore)) {
        fail("failed run touched the destination", destination);
    }
    for (std::size_t i = 0; i < kFixtureCount; ++i) {
        if (kFixtures[i].name == destination) continue;
        inspect(kFixtures[i].name, workspace.after);
        if (!(workspace.after == workspace.fixtures[i]))
            fail("a file other than the destination changed", kFixtures[i].name);
    }
    if (workspace.names() != namesBefore) fail("files left behind", console);
    return 0;
}
