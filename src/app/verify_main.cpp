// velkora-verify: replays replay files with no window, sound or assets (simulation/RunVerifier).
#include "simulation/RunVerifier.hpp"

int main(int argc, char** argv) {
    return RunVerifierCommand(argc, argv);
}
