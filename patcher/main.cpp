#include "patcher/driver.h"

#ifdef _WIN32
#include <vector>

#include "files/platform.h"

// Windows hands the arguments over in UTF-16; the tool works on UTF-8 throughout.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments = korvel::platform::utf8Arguments(argc, argv);
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    unsigned codePage = korvel::platform::useUtf8Console();
    int status = korvel::runKorvel(argc, pointers.data());
    korvel::platform::restoreConsole(codePage);
    return status;
}
#else
int main(int argc, char** argv) {
    return korvel::runKorvel(argc, argv);
}
#endif
