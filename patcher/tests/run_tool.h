// Runs the built korvel_0.1 as a process and collects what it prints.
#pragma once

#include <string>
#include <vector>

namespace korvel::test {

struct ToolRun {
    int status;  // as the tool returned it, so -1 reads -1
    std::string out;
    std::string err;
};

// Runs prefix (a wrapper such as setpriv or /bin/sh, may be empty), then the tool with arguments, in folder.
ToolRun runTool(const std::vector<std::string>& arguments, const std::string& folder,
                const std::vector<std::string>& prefix = {});

}  // namespace korvel::test
