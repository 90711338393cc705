/*
 * Moves whole files between disk and byte vectors for the tests.
 */
#include "tests/support/file_bytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace korvel::test {

Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes what is still buffered, so a failure at that late point also shows in the
    // stream's state tested next.
    out.close();
    if (!out) ADD_FAILURE() << "cannot write " << path;
}

}  // namespace korvel::test
