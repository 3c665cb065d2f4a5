// Stands in for libFuzzer's main: feeds each file named on the command line, and every file below
// each folder named there, to the fuzz target once, in path order.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::filesystem::path> Inputs(int argc, char** argv) {
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        if (!std::filesystem::is_directory(path)) {
            inputs.push_back(path);
            continue;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
            if (entry.is_regular_file()) {
                inputs.push_back(entry.path());
            }
        }
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

std::vector<std::uint8_t> Contents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::vector<std::filesystem::path> inputs = Inputs(argc, argv);
        // An empty or mistyped corpus path must not pass as a clean replay.
        if (inputs.empty()) {
            std::cerr << "no inputs to replay\n";
            return 1;
        }
        for (const std::filesystem::path& input : inputs) {
            std::cerr << "replaying " << input.string() << '\n';
            const std::vector<std::uint8_t> data = Contents(input);
            LLVMFuzzerTestOneInput(data.data(), data.size());
        }
        std::cout << "replayed " << inputs.size() << " inputs\n";
        return 0;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
