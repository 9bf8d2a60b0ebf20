// harrowmark-solve: proves a level winnable by finding an input script that wins it.
#include <iostream>
#include <string>
#include <vector>

#include "solver/solver_command.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return hm::solver::RunSolverCommand(args, std::cout, std::cerr);
}
