/*
 * Loads and checks the named levels one by one, going on after a bad one so that a single run
 * reports on them all.
 */
#include "level_tools/validate_command.hpp"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "level_tools/level_validator.hpp"
#include "platform/assets/scene_loader.hpp"

namespace hm {
namespace {

SceneLoadResult LoadLevel(const std::string& file) {
    std::error_code ec;
    // The error_code overload keeps the check from throwing; any failure sends the name on to
    // LoadSceneFile.
    if (!std::filesystem::is_regular_file(file, ec)) return LoadSceneFile(file);
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A failed open leaves this stream failed; an empty file does not, and goes on as empty text.
    if (!in) return {nullptr, file + ": cannot read the file"};
    return LoadSceneText(text.str(), file);
}

}  // namespace

int ValidateLevelFiles(const std::vector<std::string>& files) {
    int code = 0;
    for (const std::string& file : files) {
        SceneLoadResult loaded = LoadLevel(file);
        if (!loaded.scene) {
            std::cout << loaded.error << "\n";
            code = 1;
            continue;
        }
        std::vector<LevelProblem> problems = ValidateLevel(*loaded.scene);
        for (const LevelProblem& p : problems) std::cout << p.Line(file) << "\n";
        if (problems.empty())
            std::cout << file << ": ok\n";
        else
            code = 1;
    }
    std::cout.flush();
    return code;
}

}  // namespace hm
