// Harrowmark: a cover shooter for touch screens.
#include <string>
#include <vector>

#include "platform/app/shell.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return hm::RunGame(args);
}
