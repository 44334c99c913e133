// VELKORA: a 2D flight-shooter. Arguments are ignored.
#include "app/Game.hpp"

int main(int /*argc*/, char** /*argv*/) {
    return RunGame();
}
