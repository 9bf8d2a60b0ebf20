// The game installed like a Linux game into a prefix of its own: the binary in bin/, the
// assets in share/harrowmark, a desktop entry and the icon theme's sizes of its icon; the
// installed binary finds its own assets and starts a level headless, quietly.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/render/image.hpp"

namespace hm {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened yields an empty string, so a caller cannot tell it from an empty
// file.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// std::system returns a wait status, not the exit code: on Linux a command that exits with 3 gives
// 768, which is unpacked to 3. A command that did not exit normally gives -1.
int RunCommand(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Installs the build afresh for each test. If the installation fails, the assertion in SetUp keeps
// the test body from running, but TearDown still clears the folder.
class Installed : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(prefix_);
        // The folder must exist before the command runs, because the shell opens the log inside it
        // first.
        fs::create_directories(prefix_);
        const fs::path log = prefix_ / "install.log";
        ASSERT_EQ(RunCommand(std::string(HARROWMARK_CMAKE) + " --install " + HARROWMARK_BUILD_DIR + " --prefix " + prefix_.string() +
                      " > " + log.string() + " 2>&1"),
                  0)
            << ReadFile(log);
    }
    void TearDown() override { fs::remove_all(prefix_); }

    // The process id keeps test programs running at the same time apart. Tests within one process
    // share the path, which is why it is emptied before and after each.
    const fs::path prefix_ = fs::path(::testing::TempDir()) / ("harrowmark_install_" + std::to_string(getpid()));
};

TEST_F(Installed, PutsEveryFileWhereTheDesktopLooks) {
    EXPECT_EQ(access((prefix_ / "bin" / "harrowmark").c_str(), X_OK), 0) << "an executable game";
    EXPECT_TRUE(fs::is_regular_file(prefix_ / "share" / "harrowmark" / "scenes" / "index.json"));
    EXPECT_TRUE(fs::is_regular_file(prefix_ / "share" / "harrowmark" / "settings" / "profile_keys.json"));

    const std::string entry = ReadFile(prefix_ / "share" / "applications" / "harrowmark.desktop");
    // A newline on both sides demands the whole line, so "Name=Harrowmark 2" would not pass.
    // Categories has none at its end and may list more after Game.
    for (const char* line : {"[Desktop Entry]", "\nType=Application\n", "\nName=Harrowmark\n", "\nExec=harrowmark\n",
                             "\nIcon=harrowmark\n", "\nCategories=Game;"})
        EXPECT_NE(entry.find(line), std::string::npos) << line << " in\n" << entry;

    for (int size : {32, 48, 64, 128, 256}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        // Reads the image itself, so a picture of the wrong size in the right folder is caught.
        Image icon = ReadImageFile((prefix_ / "share" / "icons" / "hicolor" / folder / "apps" / "harrowmark.png").string());
        EXPECT_EQ(icon.width, size) << folder;
        EXPECT_EQ(icon.height, size) << folder;
    }
    // The window's own icon is the 256-pixel one, found in the installed assets.
    EXPECT_EQ(ReadImageFile((prefix_ / "share" / "harrowmark" / "icons" / "harrowmark.png").string()).width, 256);
}

TEST_F(Installed, TheInstalledGameStartsALevelHeadlessOnItsOwnAssets) {
    // All three files lie inside the prefix, so TearDown removes them with the installation.
    const fs::path out = prefix_ / "run.out", err = prefix_ / "run.err", log = prefix_ / "run.log";
    const std::string command = (prefix_ / "bin" / "harrowmark").string() +
                                " --headless --scene-file scenes/sandbox.json --frames 30 --profile " +
                                (prefix_ / "profile.sqlite").string() + " --log " + log.string() + " > " + out.string() +
                                " 2> " + err.string();
    ASSERT_EQ(RunCommand(command), 0) << ReadFile(err);
    // Anything on the error stream fails the test, even when the exit code is 0.
    EXPECT_EQ(ReadFile(err), "");
    EXPECT_NE(ReadFile(out).find(R"("scene":"Sandbox")"), std::string::npos) << ReadFile(out);
    // The newline closes the path, so a longer one that merely begins with the installed folder
    // does not match.
    EXPECT_NE(ReadFile(log).find("assets: " + (prefix_ / "share" / "harrowmark").string() + "\n"), std::string::npos)
        << ReadFile(log);
}

}  // namespace
}  // namespace hm
