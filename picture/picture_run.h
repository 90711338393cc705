// korvel_picture's command line: korvel_picture [--fit cover|contain|stretch] [--no-dither] INPUT OUTPUT.bmp
#pragma once

#include <string>
#include <vector>

namespace korvel::picture {

// Runs the program on the arguments after its name: prints its lines and gives its exit status.
int runPicture(const std::vector<std::string>& arguments);

}  // namespace korvel::picture
