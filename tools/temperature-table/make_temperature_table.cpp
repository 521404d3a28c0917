// Writes the sample temperature table that is installed beside the program: one signed 16-bit
// little-endian temperature in tenths of a degree for every 10-bit reading of the controller's
// temperature inputs, from the same sensor curve the controller simulator uses.
#include "ecu-sim/engine_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.dat\n", argv[0]);
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out)
        return 1;
    for (int reading = 0; reading < 1024; ++reading) {
        const double tenths = std::round(vodash::sim::ntcCelsius(reading) * 10.0);
        const int v = int(std::clamp(tenths, -400.0, 1500.0));
        const unsigned char le[2] = {static_cast<unsigned char>(v & 0xFF),
                                     static_cast<unsigned char>((v >> 8) & 0xFF)};
        std::fwrite(le, 1, 2, out);
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
