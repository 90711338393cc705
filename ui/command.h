// The patch tool's command line, composed from the window's boxes at each press of "Patch".
#pragma once

#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/patch_request.h"

namespace quenbar {

inline constexpr const wchar_t* kToolFileName = L"korvel_0.1.exe";

struct Composition {
    std::wstring tool;         // the tool's path
    std::wstring commandLine;  // after a refusal: the part built before it
    const wchar_t* refusal;    // the refusal's text, or null when the line is complete
};

// The tool's path in the given folder; a drive's root already ends in a backslash.
std::wstring toolPath(const std::wstring& folder);

// The tool's arguments after its own path, in the order the tool reads them: the options, then the source and
// the destination. A ticked change without its file ends the list there, with the refusal's text.
struct ToolArgument {
    std::wstring text;
    bool path;  // a file's path, quoted on a command line
};
struct ToolArguments {
    std::vector<ToolArgument> arguments;
    const wchar_t* refusal;  // null when the list is complete
};
ToolArguments toolArguments(const PatchRequest& request);

Composition composeCommand(const PatchRequest& request);

PatchRequest readPatchRequest(const Controls& controls, const std::wstring& programFolder);

}  // namespace quenbar
