// soundgen OUTDIR: writes every sound clip of the game as WAV into OUTDIR.
#include <cstdio>
#include <string>

#include "soundgen/SoundSynth.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUTDIR\n");
        return 2;
    }
    std::string error;
    if (!tb::soundgen::writeAllClips(argv[1], error)) {
        std::fprintf(stderr, "soundgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
