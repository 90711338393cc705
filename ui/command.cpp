/*
 * Turns the state of the window's boxes into the patch tool's command line. readPatchRequest takes
 * a snapshot of the controls, toolArguments lists the arguments or stops with a refusal, and
 * composeCommand quotes and joins that list into one line. An option added in toolArguments
 * reaches the command line without a change to composeCommand.
 */
#include "ui/command.h"

#include "ui/texts.h"

namespace quenbar {

namespace {
std::wstring quoted(const std::wstring& text) {
    return L'"' + text + L'"';
}
}  // namespace

std::wstring toolPath(const std::wstring& folder) {
    // The length is tested first, so the two index reads stay inside the text. "C:\" gives
    // "C:\korvel_0.1.exe"; "C:\Tools" gets a backslash before the name.
    const bool driveRoot = folder.size() == 3 && folder[1] == L':' && folder[2] == L'\\';
    return folder + (driveRoot ? L"" : L"\\") + kToolFileName;
}

ToolArguments toolArguments(const PatchRequest& request) {
    ToolArguments result{{}, nullptr};
    std::vector<ToolArgument>& list = result.arguments;
    if (request.ntsc) list.push_back({L"/N", false});
    if (request.delay) list.push_back({L"/R", false});
    if (request.position) {
        list.push_back({L"/P", false});
        list.push_back({request.hexX + L',' + request.hexY, false});
    }
    if (request.bmp) {
        // The picture is checked before the font, so with both ticked and both paths empty the
        // picture's refusal is the one returned.
        if (request.bmpPath.empty()) {
            result.refusal = texts.selectBmp;
            return result;
        }
        list.push_back({L"/I", false});
        list.push_back({request.bmpPath, true});
    }
    if (request.font) {
        if (request.fontPath.empty()) {
            result.refusal = texts.selectFont;
            return result;
        }
        list.push_back({L"/F", false});
        list.push_back({request.fontPath, true});
    }
    list.push_back({request.source, true});
    list.push_back({request.destination, true});
    return result;
}

Composition composeCommand(const PatchRequest& request) {
    Composition result{toolPath(request.programFolder), {}, nullptr};
    const ToolArguments composed = toolArguments(request);
    result.refusal = composed.refusal;
    std::wstring& line = result.commandLine;
    line = quoted(result.tool) + L' ';
    // A complete list ends with the source and the destination, which are written separately
    // below; a refused list never received them. "/N", "/I", the picture, the source and the
    // destination make 5 arguments, of which 3 are options.
    const std::size_t options = composed.arguments.size() - (composed.refusal ? 0 : 2);
    for (std::size_t i = 0; i < options; ++i) {
        const ToolArgument& argument = composed.arguments[i];
        line += (argument.path ? quoted(argument.text) : argument.text) + L' ';
    }
    if (composed.refusal) return result;
    // The source stands apart from the options by a second space, as the window has always written it.
    line += L' ' + quoted(request.source) + L' ' + quoted(request.destination);
    return result;
}

PatchRequest readPatchRequest(const Controls& controls, const std::wstring& programFolder) {
    // Only state 1 counts: an indeterminate box (2) is read as not ticked.
    const auto ticked = [&](Control box) { return controls.checkState(box) == 1; };
    // The fields are filled by position, and neighbours share a type, so swapping two of them
    // would still compile.
    return {programFolder,
            ticked(Control::chkntsc),
            ticked(Control::chkdelay),
            ticked(Control::chkposition),
            ticked(Control::chkbmp),
            ticked(Control::chkfont),
            controls.text(Control::txtxhex),
            controls.text(Control::txtyhex),
            controls.text(Control::txtbmp),
            controls.text(Control::txtfont),
            controls.text(Control::txtsource),
            controls.text(Control::txtdestination)};
}

}  // namespace quenbar
