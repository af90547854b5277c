// The picture-gen program as the build runs it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "dib_reader.h"

namespace {

namespace fs = std::filesystem;

const fs::path kGenerated = GENERATED_PICTURES_DIR;
const fs::path kSources = PICTURE_SOURCES_DIR;

// A folder of its own for each test, removed afterwards.
class GeneratorRun : public ::testing::Test {
protected:
    // The process id and the test name together keep tests that run at the same time out of each
    // other's folders.
    GeneratorRun()
        : scratch_(fs::temp_directory_path() /
                   ("picture-gen-" + std::to_string(getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::create_directories(scratch_);
    }
    ~GeneratorRun() override { fs::remove_all(scratch_); }

    // The exit status of picture-gen with these arguments; stderr goes to error_path().
    int run(const std::string& arguments) const {
        // Only the program and the error file are quoted here; callers quote the paths inside
        // their arguments themselves.
        const std::string command = "'" PICTURE_GEN "' " + arguments + " 2>'" + error_path().string() + "'";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not an exit code. A run ended by a signal gives -1,
        // which matches none of the codes the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path error_path() const { return scratch_ / "stderr.txt"; }
    // The shell truncates the file on each run, so this is the output of the latest run only.
    std::string errors() const {
        std::ifstream in(error_path());
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path scratch_;
};

TEST_F(GeneratorRun, WritesTheSameBytesAsTheBuildDidEveryTime) {
    for (const std::string name : {"wendlet.ico", "about.ico", "run.bmp", "about.bmp", "exit.bmp"}) {
        const std::string kind = name.ends_with(".ico") ? "icon" : "bitmap";
        const fs::path out = scratch_ / name;
        // Stops at a failed run, since reading the missing output would throw and hide the
        // generator's own message.
        ASSERT_EQ(run(kind + " '" + (kSources / (name + ".txt")).string() + "' '" + out.string() + "'"), 0) << errors();
        EXPECT_EQ(dib::read_file(out), dib::read_file(kGenerated / name)) << name;
    }
}

TEST_F(GeneratorRun, RejectsABadSourceAndWritesNothing) {
    const fs::path source = scratch_ / "bad.txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // generator starts.
    std::ofstream(source) << "# one row short\n" << std::string(32, 'm') << "\n";
    const fs::path out = scratch_ / "bad.bmp";

    EXPECT_EQ(run("bitmap '" + source.string() + "' '" + out.string() + "'"), 1);
    EXPECT_EQ(errors(), "picture-gen: " + source.string() + ":2: 1 rows, expected 16\n");
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(GeneratorRun, RejectsAnUnknownKind) {
    const fs::path out = scratch_ / "out.png";
    // The source is one the build uses, so the kind is the only thing wrong. Status 2 marks wrong
    // usage, against 1 for a bad source.
    EXPECT_EQ(run("png '" + (kSources / "run.bmp.txt").string() + "' '" + out.string() + "'"), 2);
    EXPECT_NE(errors().find("usage: picture-gen icon SOURCE.txt OUT.ico"), std::string::npos) << errors();
    EXPECT_FALSE(fs::exists(out));
}

}  // namespace
