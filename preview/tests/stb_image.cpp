// The decoder for the tests' own checks of the PNG files.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
