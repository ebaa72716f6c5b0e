// Replays inputs into one fuzz target without libFuzzer:
//   fuzz_replay <target> <folder or file>...
// Every regular file below each folder is one input (a missing folder holds
// none). A faulty input aborts the program as it would under the fuzzer; the
// input's name is printed first, so the failing test names it.
#include "ReplayMain.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: fuzz_replay <target> <folder or file>...\n");
        return 2;
    }
    const FuzzTarget* target = nullptr;
    for (const auto& t : fuzzTargets())
        if (std::strcmp(t.name, argv[1]) == 0) target = &t;
    if (!target) {
        std::fprintf(stderr, "fuzz_replay: no target named %s\n", argv[1]);
        return 2;
    }
    std::vector<fs::path> inputs;
    for (int i = 2; i < argc; i++) {
        fs::path p = fs::absolute(argv[i]);
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) {
            inputs.push_back(p);
        } else if (fs::is_directory(p, ec)) {
            for (const auto& entry : fs::recursive_directory_iterator(p, ec))
                if (entry.is_regular_file(ec)) inputs.push_back(entry.path());
        }
    }
    std::sort(inputs.begin(), inputs.end());
    for (const auto& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.eof() && in.fail()) {
            std::fprintf(stderr, "fuzz_replay: cannot read %s\n", input.c_str());
            return 1;
        }
        std::fprintf(stderr, "%s: %s\n", target->name, input.c_str());
        target->run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("%s: %zu inputs replayed\n", target->name, inputs.size());
    return 0;
}
