// The levels the suite holds proofs for: every level of the build list that belongs to an
// environment (port or forest), then the two level templates; each once, and again as a
// straight-shots-only proof where one is stored. Where each proof and its report are kept.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/game_binary.hpp"

namespace hm::test {

inline const std::filesystem::path kProofAssets = std::filesystem::path(HARROWMARK_TEST_DIR) / ".." / "assets";
inline const std::filesystem::path kSolutions = std::filesystem::path(HARROWMARK_TEST_DIR) / "levels" / "solutions";

struct ProvenLevel {
    std::string level;                  // as the game names it: "scenes/levels/port_01.json"
    std::filesystem::path solutionDir;  // where <stem>.json and <stem>.report.json are kept
    bool linearOnly = false;

    std::string Stem() const {
        return std::filesystem::path(level).stem().string() + (linearOnly ? ".linear" : "");
    }
    std::filesystem::path Script() const { return solutionDir / (Stem() + ".json"); }
    std::filesystem::path Report() const { return solutionDir / (Stem() + ".report.json"); }
};

// A proof's script and report as stored; complete when both read and the report gives its
// frame count (what every replay of it needs).
struct StoredProof {
    Json script;
    Json report;
    bool complete() const {
        return script.is_array() && report.is_object() && report.value("frames", Json()).is_number_integer();
    }
};

inline StoredProof ReadStoredProof(const ProvenLevel& proof) {
    return {ReadJsonFile(proof.Script().string()), ReadJsonFile(proof.Report().string())};
}

inline void PrintTo(const ProvenLevel& proof, std::ostream* out) {
    *out << proof.level << (proof.linearOnly ? " (straight shots only)" : "");
}

inline std::vector<ProvenLevel> ProvenLevels() {
    namespace fs = std::filesystem;
    std::vector<ProvenLevel> levels;
    const Json index = ReadJsonFile((kProofAssets / "scenes" / "index.json").string());
    if (index.is_object()) {
        for (auto it = index.begin(); it != index.end(); ++it) {
            if (!it->is_object() || !it->contains("file") || !(*it)["file"].is_string()) continue;
            const Json& environment = it->value("environment", Json(""));
            if (environment != "port" && environment != "forest") continue;
            levels.push_back({"scenes/" + (*it)["file"].get<std::string>(), kSolutions});
        }
    }
    for (const char* kit : {"port", "forest"})
        levels.push_back({std::string("scenes/templates/") + kit + "_level.json", kSolutions / "templates"});
    const std::size_t proofs = levels.size();
    for (std::size_t i = 0; i < proofs; ++i) {
        ProvenLevel linear = levels[i];
        linear.linearOnly = true;
        if (fs::exists(linear.Script())) levels.push_back(linear);
    }
    return levels;
}

// A test name for the proof: "levels_port_07", "templates_port_level_linear".
inline std::string ProofTestName(const ProvenLevel& proof) {
    namespace fs = std::filesystem;
    std::string name = fs::path(proof.level).parent_path().filename().string() + "_" +
                       fs::path(proof.level).stem().string() + (proof.linearOnly ? "_linear" : "");
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

}  // namespace hm::test
