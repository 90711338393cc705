/* The floor of a full run, timed beside the tool by scripts/benchmark.sh: it reads the ELF, the picture, the
 * font picture and its widths into static buffers of the tool's sizes and writes the ELF, with no patching,
 * no checks and no safe save. No run that reads and writes those files can take less.
 *   korvel_floor ELF PICTURE FONT WIDTHS OUTPUT */
#include <stdio.h>

static unsigned char image[572256], input[246880];

static void readInto(const char* path, unsigned char* buffer, size_t size) {
    FILE* file = fopen(path, "rb");
    if (!file) return;
    size_t ignored = fread(buffer, 1, size, file);
    (void)ignored;
    fclose(file);
}

int main(int argc, char** argv) {
    if (argc != 6) return 2;
    readInto(argv[1], image, sizeof image);
    readInto(argv[2], input, sizeof input);
    readInto(argv[3], input, sizeof input - 256);
    readInto(argv[4], input + sizeof input - 256, 256);
    FILE* out = fopen(argv[5], "wb");
    if (!out) return 1;
    fwrite(image, 1, sizeof image, out);
    return fclose(out) != 0;
}
