#include <string>
#include <vector>

#include "preview/preview_run.h"

#ifdef _WIN32
#include "files/platform.h"

// Windows hands the arguments over in UTF-16; the preview works on UTF-8 throughout.
int wmain(int argc, wchar_t** argv) {
    const std::vector<std::string> arguments = korvel::platform::utf8Arguments(argc, argv);
    const unsigned codePage = korvel::platform::useUtf8Console();
    const int status = korvel::preview::runPreview(std::vector<std::string>(arguments.begin() + 1, arguments.end()));
    korvel::platform::restoreConsole(codePage);
    return status;
}
#else
int main(int argc, char** argv) {
    return korvel::preview::runPreview(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
