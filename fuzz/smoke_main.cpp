// Runs the fuzz target over deterministic pseudo-random inputs, so that the ordinary build
// (without libFuzzer) exercises it too. Usage: conversation_fuzz_smoke [count] [seed]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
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
