// Where the temporary folder holds no unnamed files, the filter keeps a
// pipe's bytes in a named file whose name it removes at once, so that none is
// left behind, neither when the filter ends nor when a signal kills it. The
// preloaded refuse_unnamed_files.cpp makes this folder such a one.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "cli_cases.h"
#include "cli_system.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// The memory holds four blocks of this size, so that a few dozen bytes spill.
constexpr const char* kBlock = "8";

[[noreturn]] void fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

// Killed and reaped when a failed assertion leaves the test early.
struct Child {
    pid_t pid;
    bool reaped = false;
    ~Child() {
        if (reaped) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
};

// wendlet-cli decode, reading from in, its output and messages thrown away.
pid_t start_decoding(int in) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = WENDLET_CLI_PATH;
    std::string mode = "decode";
    char* argv[] = {program.data(), mode.data(), nullptr};
    pid_t pid;
    int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw std::system_error(error, std::generic_category(), "posix_spawn");
    return pid;
}

// The process's state letter in /proc: S while it sleeps, as in a read of an empty pipe.
char state_of(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::size_t after_name = line.rfind(')');
    return after_name == std::string::npos || after_name + 2 >= line.size() ? '?' : line[after_name + 2];
}

// What a descriptor of the process into folder links to, if it has one.
std::optional<std::string> descriptor_into(pid_t pid, const fs::path& folder) {
    std::error_code gone;
    for (const fs::directory_entry& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", gone)) {
        std::string target = fs::read_symlink(fd.path(), gone).string();
        if (target.starts_with(folder.string() + "/")) return target;
    }
    return std::nullopt;
}

std::size_t unread_bytes(int pipe_end) {
    int unread = 0;
    if (ioctl(pipe_end, FIONREAD, &unread) != 0) fail("ioctl FIONREAD");
    return static_cast<std::size_t>(unread);
}

class CliNamedTemporaryFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = make_temporary_folder("wendlet-cli-named");
        set_environment("TMPDIR", folder_.c_str());
        set_environment("WENDLET_CLI_BLOCK_SIZE", kBlock);
        set_environment("LD_PRELOAD", WENDLET_REFUSE_UNNAMED_FILES);
    }
    void TearDown() override {
        unset_environment("LD_PRELOAD");
        unset_environment("WENDLET_CLI_BLOCK_SIZE");
        unset_environment("TMPDIR");
        fs::remove_all(folder_);
    }

    fs::path folder_;
};

TEST_F(CliNamedTemporaryFile, NoNameIsLeftWhenTheFilterEnds) {
    std::string held;
    std::string decoded;
    for (int k = 0; k < 30; ++k) {
        held += "%41b+";
        decoded += "Ab ";
    }
    expect_program_runs({
        {{"decode"}, held, decoded, "", 0},
        {{"decode", "-c", "big5"}, held + "%A4%A4", decoded + "中", "", 0},
    });
    EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(CliNamedTemporaryFile, NoNameIsLeftWhenASignalKillsTheFilterHoldingIt) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) fail("pipe2");
    Child filter{start_decoding(ends[0])};
    close(ends[0]);
    // Beyond the memory's four blocks; the pipe stays open, so the filter
    // holds its file and waits for more.
    std::string input(100, 'a');
    ASSERT_EQ(write(ends[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));

    // Asleep with the pipe empty, the filter waits in its read, past
    // whatever it did with the bytes before, the file's making among them.
    std::optional<std::string> held;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto waits_holding = [&] {
        return unread_bytes(ends[1]) == 0 && state_of(filter.pid) == 'S' && (held = descriptor_into(filter.pid, folder_));
    };
    while (!waits_holding()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the filter never waited holding a file";
        ASSERT_NE(state_of(filter.pid), 'Z') << "the filter ended before its input did";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A name of the filter's own, not an unnamed file's "#inode".
    EXPECT_TRUE(held->starts_with((folder_ / "wendlet-cli-").string())) << *held;

    ASSERT_EQ(kill(filter.pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(filter.pid, &status, 0), filter.pid);
    filter.reaped = true;
    close(ends[1]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_TRUE(fs::is_empty(folder_));
}

}  // namespace
