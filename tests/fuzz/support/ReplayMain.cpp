// Runs the fuzz targets over their corpora as libFuzzer replays one, so that
// the ordinary sanitized build checks every input that once broke a reader:
//   fuzz_replay CORPUS_ROOT [TARGET...]
// Each target (every one, or those named) is set up once and then given the
// files of CORPUS_ROOT/<target>/ in name order. Exits 1 when a corpus or an
// input cannot be read or a target is unknown; a sanitizer report aborts the
// run.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

struct FuzzTarget {
    const char* name;
    int (*testOneInput)(const uint8_t* data, size_t size);
    int (*initialize)(int* argc, char*** argv);  // null when the target has none
};

}  // namespace

#include "FuzzTargets.inc"

namespace {

namespace fs = std::filesystem;

// The corpus's files in name order; false when the folder cannot be listed.
bool ListInputs(const fs::path& folder, std::vector<fs::path>* inputs)
{
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        return false;
    }
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        if (e.is_regular_file()) {
            inputs->push_back(e.path());
        }
    }
    std::sort(inputs->begin(), inputs->end());
    return !ec;
}

bool Replay(const FuzzTarget& target, const fs::path& root, char* program)
{
    std::vector<fs::path> inputs;
    if (!ListInputs(root / target.name, &inputs)) {
        std::fprintf(stderr, "replay: no corpus folder %s\n", (root / target.name).c_str());
        return false;
    }
    if (target.initialize) {
        int argc = 1;
        char* args[] = {program, nullptr};
        char** argv = args;
        target.initialize(&argc, &argv);
    }
    for (const fs::path& p : inputs) {
        std::ifstream in(p, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "replay: cannot read %s\n", p.c_str());
            return false;
        }
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::fprintf(stderr, "replay: %s %s (%zu bytes)\n", target.name, p.filename().c_str(), bytes.size());
        // A copy of exactly the input's size, so reads past the end are caught.
        std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size()]);
        std::copy(bytes.begin(), bytes.end(), copy.get());
        target.testOneInput(copy.get(), bytes.size());
    }
    std::fprintf(stderr, "replay: %s: %zu inputs\n", target.name, inputs.size());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: fuzz_replay CORPUS_ROOT [TARGET...]\n");
        return 2;
    }
    const fs::path root = argv[1];
    std::vector<const FuzzTarget*> chosen;
    for (int i = 2; i < argc; ++i) {
        const auto it = std::find_if(std::begin(kTargets), std::end(kTargets),
                                     [&](const FuzzTarget& t) { return std::strcmp(t.name, argv[i]) == 0; });
        if (it == std::end(kTargets)) {
            std::fprintf(stderr, "replay: no target %s\n", argv[i]);
            return 1;
        }
        chosen.push_back(&*it);
    }
    if (chosen.empty()) {
        for (const FuzzTarget& t : kTargets) {
            chosen.push_back(&t);
        }
    }
    for (const FuzzTarget* t : chosen) {
        if (!Replay(*t, root, argv[0])) {
            return 1;
        }
    }
    std::fprintf(stderr, "replay: %zu targets\n", chosen.size());
    return 0;
}
