// The files a run writes on the player's say-so: a fifo nobody reads, a device, a folder or a
// full disk is refused or reported, never waited on and never passed off as written.
#include "platform/core/output_file.hpp"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/profile_store.hpp"

namespace hm {
namespace {

namespace fs = std::filesystem;

// Writes real files in a temporary directory and reads them back to see what reached the disk.
// CheckOutputPath and WriteOutputFile return an empty string on success and a reason otherwise,
// while OutputFile reports through a bool and an error string. ReadAll opens in binary mode so
// bytes compare exactly, and it gives an empty string for a file it cannot open.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class OutputFileTest : public ::testing::Test {
protected:
    testing::TemporaryDirectory directory_;
};

TEST_F(OutputFileTest, ARegularFileIsReplacedAndANewOneCreated) {
    const std::string existing = directory_.File("dump.json");
    // The unnamed stream closes at the end of this statement, so the text is on file before the
    // check. It is longer than the replacement, so a write that failed to truncate would leave a
    // visible tail.
    std::ofstream(existing) << "an older and much longer dump";
    EXPECT_EQ(CheckOutputPath(existing), "");
    EXPECT_EQ(WriteOutputFile(existing, "{}"), "");
    EXPECT_EQ(ReadAll(existing), "{}");
    const std::string fresh = directory_.File("new.json");
    EXPECT_EQ(CheckOutputPath(fresh), "");
    EXPECT_EQ(WriteOutputFile(fresh, "[]"), "");
    EXPECT_EQ(ReadAll(fresh), "[]");
}

TEST_F(OutputFileTest, AnAppendedFileKeepsWhatItHeld) {
    const std::string log = directory_.File("run.log");
    std::ofstream(log) << "first\n";
    OutputFile file;
    std::string error;
    ASSERT_TRUE(file.Open(log, OutputFile::Mode::Append, error)) << error;
    EXPECT_TRUE(file.Write("second\n"));
    EXPECT_TRUE(file.Close(error)) << error;
    EXPECT_EQ(ReadAll(log), "first\nsecond\n");
}

// The path is built by a function because the directory exists only once the fixture does. A plain
// function pointer is enough as long as the lambdas capture nothing.
struct NotAFile {
    const char* name;
    std::string (*make)(const testing::TemporaryDirectory& directory);
    const char* why;
};

const NotAFile kNotFiles[] = {
    {"FifoWithoutReader",
     [](const testing::TemporaryDirectory& d) {
         const std::string fifo = d.File("fifo");
         // Opening a fifo for writing normally blocks until a reader appears, so code that waited
         // would hang the test here.
         mkfifo(fifo.c_str(), 0644);
         return fifo;
     },
     "is a fifo, not a regular file"},
    {"Device", [](const testing::TemporaryDirectory&) { return std::string("/dev/full"); }, "is a device, not a regular file"},
    {"Folder", [](const testing::TemporaryDirectory& d) { return d.Path().string(); }, "is a folder, not a regular file"},
    {"InAMissingFolder", [](const testing::TemporaryDirectory& d) { return d.File("missing/dump.json"); },
     "its folder does not exist"},
};

// Deriving from both gives each case the temporary directory and its table entry.
class NotAFileTest : public OutputFileTest, public ::testing::WithParamInterface<NotAFile> {};

TEST_P(NotAFileTest, IsRefusedBeforeAndWhenOpening) {
    const std::string path = GetParam().make(directory_);
    // Only the reason is searched for, so the message may carry other text around it.
    EXPECT_NE(CheckOutputPath(path).find(GetParam().why), std::string::npos) << CheckOutputPath(path);
    EXPECT_NE(WriteOutputFile(path, "{}"), "");
    OutputFile file;
    std::string error;
    EXPECT_FALSE(file.Open(path, OutputFile::Mode::Append, error));
    EXPECT_FALSE(error.empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotAFileTest, ::testing::ValuesIn(kNotFiles),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// A real full disk: a small memory file system. Needs the right to mount one.
TEST_F(OutputFileTest, AFullDiskSaysDiskFull) {
    const fs::path small = directory_.Path() / "small";
    fs::create_directory(small);
    if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "cannot mount a small file system";
    // The text is 1,048,576 bytes, sixteen times the 64 KiB the file system holds.
    const std::string error = WriteOutputFile((small / "dump.json").string(), std::string(1 << 20, 'x'));
    // Unmounting comes before the fixture removes its directory, since a mount point in use cannot
    // be deleted.
    umount(small.c_str());
    EXPECT_EQ(error, "disk full");
}

}  // namespace
}  // namespace hm
