// Every example of the README prints what the README says it prints. Each shell block of game
// commands that is followed by the summary line it prints (a JSON block) is run as written,
// headless, from the checkout, with its /tmp files and dumps moved to a folder of the test's
// own; the last command's summary must equal the README's, and a JSON block of dump entries
// ("level_buttons": [...]) must begin the run's dump. The caught sandbox, quoted in the text,
// must end as the text says.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/assets/json_fields.hpp"
#include "support/game_binary.hpp"

namespace hm {
namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::path(HARROWMARK_TEST_DIR).parent_path();
constexpr std::string_view kGame = "build/release/harrowmark";

struct Block {
    std::string language;
    std::string text;
};

std::vector<Block> FencedBlocks(const std::string& markdown) {
    std::vector<Block> blocks;
    std::istringstream in(markdown);
    std::string line;
    Block* open = nullptr;
    while (std::getline(in, line)) {
        if (line.rfind("```", 0) == 0) {
            if (open) {
                open = nullptr;
            } else {
                blocks.push_back({line.substr(3), ""});
                open = &blocks.back();
            }
        } else if (open) {
            open->text += line + "\n";
        }
    }
    return blocks;
}

// The block's game commands, continuation lines joined.
std::vector<std::string> Commands(const std::string& shell) {
    std::vector<std::string> commands;
    std::istringstream in(shell);
    std::string line, joined;
    while (std::getline(in, line)) {
        const bool continues = !line.empty() && line.back() == '\\';
        joined += continues ? line.substr(0, line.size() - 1) : line;
        if (continues) continue;
        if (joined.rfind(kGame, 0) == 0) commands.push_back(joined);
        joined.clear();
    }
    return commands;
}

// The command's arguments as the test runs them: the checkout's files by their full paths,
// /tmp and the files it writes in the test's folder.
std::string Arguments(const std::string& command, const std::string& scratch) {
    std::istringstream in(command.substr(kGame.size()));
    std::string word, args, previous;
    while (in >> word) {
        if (word.rfind("/tmp/", 0) == 0) word = scratch + "/" + word.substr(5);
        else if (previous == "--dump" || previous == "--screenshot") word = scratch + "/" + word;
        else if (word.rfind("tests/", 0) == 0 || word.rfind("docs/", 0) == 0) word = (kRoot / word).string();
        args += " " + word;
        previous = word;
    }
    return args;
}

bool IsSummary(const Json& json) { return json.is_object() && json.contains("frames") && json.contains("scene"); }

class ReadmeExamples : public ::testing::Test {
protected:
    void SetUp() override {
        scratch_ = testing::TempDir() + "/readme_" + std::to_string(::getpid());
        fs::remove_all(scratch_);
        fs::create_directories(scratch_);
        std::ifstream in(kRoot / "README.md");
        std::stringstream text;
        text << in.rdbuf();
        readme_ = text.str();
    }
    void TearDown() override { fs::remove_all(scratch_); }

    // Runs a block's commands in order; the last one's run.
    test::GameRun Run(const std::vector<std::string>& commands) {
        test::GameRun run;
        for (const std::string& command : commands) {
            std::string args = Arguments(command, scratch_);
            if (args.find("--profile") == std::string::npos) args += " --profile " + scratch_ + "/own.sqlite";
            run = test::RunGameBinary(args, "/dev/null");
        }
        return run;
    }

    std::string scratch_;
    std::string readme_;
};

TEST_F(ReadmeExamples, EachHeadlessExamplePrintsTheSummaryTheReadmeShows) {
    const std::vector<Block> blocks = FencedBlocks(readme_);
    int checked = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i].language != "sh") continue;
        const std::vector<std::string> commands = Commands(blocks[i].text);
        if (commands.empty() || commands.back().find("--headless") == std::string::npos) continue;
        // The JSON blocks up to the next shell block: the summary, then dump entries.
        Json summary;
        std::vector<Json> dumpEntries;
        for (std::size_t j = i + 1; j < blocks.size() && blocks[j].language != "sh"; ++j) {
            if (blocks[j].language != "json") continue;
            const Json parsed = Json::parse(blocks[j].text, nullptr, false);
            if (IsSummary(parsed)) summary = parsed;
            const Json wrapped = Json::parse("{" + blocks[j].text + "}", nullptr, false);
            if (!parsed.is_discarded() || wrapped.is_discarded()) continue;
            dumpEntries.push_back(wrapped);
        }
        if (summary.is_null()) continue;
        SCOPED_TRACE(commands.back());
        fs::remove_all(scratch_);
        fs::create_directories(scratch_);
        const test::GameRun run = Run(commands);
        ASSERT_EQ(run.exitCode, 0) << run.out;
        EXPECT_EQ(run.summary, summary)
            << "the README shows\n" << summary.dump() << "\nthe game prints\n" << run.summary.dump();
        for (const Json& entries : dumpEntries) {
            std::string dumpFile;
            for (const auto& file : fs::directory_iterator(scratch_))
                if (file.path().extension() == ".json") dumpFile = file.path().string();
            ASSERT_FALSE(dumpFile.empty()) << "the example writes no dump";
            const Json dump = test::ReadJsonFile(dumpFile);
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                ASSERT_TRUE(dump.contains(it.key())) << it.key();
                const Json& written = dump[it.key()];
                ASSERT_TRUE(it->is_array() && written.is_array()) << it.key();
                ASSERT_GE(written.size(), it->size()) << it.key();
                for (std::size_t k = 0; k < it->size(); ++k)
                    EXPECT_EQ(written[k], (*it)[k]) << it.key() << "[" << k << "]";
            }
        }
        ++checked;
    }
    EXPECT_GE(checked, 2) << "the README's headless examples with summaries were not found";
}

TEST_F(ReadmeExamples, TheCaughtSandboxEndsAsTheTextSays) {
    const std::string fixture = "tests/e2e/fixtures/caught_sandbox.json";
    const std::size_t at = readme_.find(std::string("`") + std::string(kGame) + " --scene-file scenes/sandbox.json");
    ASSERT_NE(at, std::string::npos);
    const std::size_t end = readme_.find('`', at + 1);
    const std::string command = readme_.substr(at + 1, end - at - 1);
    ASSERT_NE(command.find(fixture), std::string::npos) << command;
    EXPECT_NE(readme_.find("`\"outcome\":\"lost\"`, `\"player_state\":\"Surrender\"`"), std::string::npos);
    const test::GameRun run = Run({command + " --headless"});
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.summary.value("outcome", ""), "lost") << command << ": " << run.summary.dump();
    EXPECT_EQ(run.summary.value("player_state", ""), "Surrender") << command << ": " << run.summary.dump();
}

}  // namespace
}  // namespace hm
