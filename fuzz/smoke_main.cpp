// Runs the fuzz target over deterministic pseudo-random inputs, so that the ordinary build
// (without libFuzzer) exercises it too. Usage: conversation_fuzz_smoke [count] [seed], or
// with files: each file is one input (a corpus entry, a real file to start from).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    std::FILE* first = argc > 1 ? std::fopen(argv[1], "rb") : nullptr;
    if (first) {
        std::fclose(first);
        for (int i = 1; i < argc; ++i) {
            std::FILE* f = std::fopen(argv[i], "rb");
            if (!f)
                continue;
            std::vector<uint8_t> input;
            for (int c; (c = std::fgetc(f)) != EOF;)
                input.push_back(uint8_t(c));
            std::fclose(f);
            LLVMFuzzerTestOneInput(input.data(), input.size());
        }
        std::printf("%d files, no crash\n", argc - 1);
        return 0;
    }
    const long count = argc > 1 ? std::atol(argv[1]) : 2000;
    std::mt19937 rng(argc > 2 ? unsigned(std::atol(argv[2])) : 12345u);
    std::vector<uint8_t> input;
    for (long n = 0; n < count; ++n) {
        input.resize(rng() % 4096);
        for (uint8_t& b : input)
            b = uint8_t(rng());
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("%ld inputs, no crash\n", count);
    return 0;
}
