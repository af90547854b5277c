// A second pass that does not read what the first read: bytes that come back
// otherwise from an input made up here, and files changed between reads.
// Either is a failure that names the input, never a result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli_system.h"
#include "filter.h"
#include "filter_run.h"
#include "input.h"
#include "output.h"
#include "system_io.h"

namespace fs = std::filesystem;
using namespace wendlet::cli;

namespace {

constexpr std::size_t kBlock = 4;

// Gives versions[k] once it has been rewound k times out of its block (the
// last version from then on), as held bytes read back wrong would.
class ChangingInput : public Input {
public:
    explicit ChangingInput(std::vector<std::string> versions)
        : Input("the input", kBlock), versions_(std::move(versions)) {}

private:
    std::size_t read_some(char* into, std::size_t room) override {
        const std::string& bytes = versions_[std::min(rewinds_, versions_.size() - 1)];
        std::size_t at = std::min(at_, bytes.size());
        std::size_t n = std::min(room, bytes.size() - at);
        std::memcpy(into, bytes.data() + at, n);
        at_ = at + n;
        return n;
    }
    void reposition(std::uint64_t offset) override {
        ++rewinds_;
        at_ = static_cast<std::size_t>(offset);
    }

    std::vector<std::string> versions_;
    std::size_t rewinds_ = 0;
    std::size_t at_ = 0;
};

struct SecondPassCase {
    const char* what;
    Options options;
    std::vector<std::string> versions;
};

Options options(Mode mode, bool by_line = false, std::optional<std::string> charset = std::nullopt) {
    Options options;
    options.mode = mode;
    options.by_line = by_line;
    options.charset = std::move(charset);
    return options;
}

// The message of the InputChanged that the run ends in, or what it gave instead.
std::string failure_of(const SecondPassCase& c) {
    ChangingInput input(c.versions);
    Charsets charsets;
    if (c.options.charset) charsets.tried.push_back(*open_charset(*c.options.charset, c.options.mode));
    try {
        Outcome outcome = run_filter(input, c.options, charsets, kBlock, Output::kDiscard, [](std::string_view) {})
                              .outcome;
        return "no failure, outcome " + std::to_string(static_cast<int>(outcome));
    } catch (const InputChanged& changed) {
        return changed.what();
    }
}

TEST(FilterSecondPass, BytesThatComeBackOtherwiseFail) {
    const Options decode = options(Mode::decode), decode_lines = options(Mode::decode, true);
    const Options decode_big5 = options(Mode::decode, false, "big5"), encode_big5 = options(Mode::encode, false, "big5");
    // Every mode reads a piece twice, so that the second version is what its second pass meets.
    const SecondPassCase cases[] = {
        {"an escape broken", decode, {"aaaaaaaa%41", "aaaaaaaa%zz"}},
        {"cut within an escape", decode, {"aaaaaaaa%41", "aaaaaaaa%4"}},
        {"shorter", decode, {"aaaaaaaa%41", "aaaaaaaa"}},
        {"longer", decode, {"aaaaaaaa%41", "aaaaaaaa%41b"}},
        {"shorter than the failure the first pass stopped at", decode, {"aaaaaaaa%zz", "aaaaaa"}},
        {"a line that ends sooner", decode_lines, {"aaaaaaaaaa\nb", "aaaa\naaaaa\nb"}},
        {"a decode failure only in the second run", decode_big5, {"aaaa%41aaaa", "aaaa%zzaaaa"}},
        {"a conversion failure only in the second run", decode_big5,
         {"aaaa%A4%A4aaaa", "aaaa%FF%FFaaaa"}},
        {"a shorter second run", encode_big5, {"aaaaaaaaaa", "aaaaa"}},
        {"text that converts only in the first run", encode_big5, {"aaaaaaaaaa", "aaaa\xff" "aaaaa"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(failure_of(c), "the input was read back otherwise than it came");
    }
}

class FileChanges : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = make_temporary_folder("wendlet-cli-changes");
        path_ = folder_ / "input.txt";
    }
    void TearDown() override { fs::remove_all(folder_); }

    void make_file() const { std::ofstream(path_, std::ios::binary) << std::string(16, 'a'); }

    fs::path folder_;
    fs::path path_;
};

// What a pass over all of input gives.
std::string read_through(Input& input) {
    std::string bytes;
    do {
        input.fill();
        bytes += input.unconsumed();
        input.consume(input.unconsumed().size());
    } while (!input.ended());
    return bytes;
}

// Reads the whole input, as a first pass does, changes the file, and reads it
// again: what the second pass gave, or how it failed.
std::string reread_after(Input& input, const std::function<void()>& change) {
    KeptInput kept(input);
    read_through(input);
    change();
    try {
        input.rewind_to(0);
        return read_through(input);
    } catch (const InputChanged& changed) {
        return changed.what();
    }
}

TEST_F(FileChanges, FileReadAgainIsHeldToItsBytes) {
    const std::string unchanged(16, 'a');
    const std::string named_changed = "'" + path_.string() + "' changed while it was read";
    struct Change {
        const char* what;
        std::function<void()> make;
        // What the named file's second pass gives; standard input's names itself.
        std::string second_pass;
    };
    const Change changes[] = {
        {"nothing", [] {}, unchanged},
        // The first pass met the end before the bytes came.
        {"appended", [&] { std::ofstream(path_, std::ios::binary | std::ios::app) << "%zz"; }, unchanged},
        {"truncated", [&] { fs::resize_file(path_, 10); }, named_changed},
        {"rewritten in place, its time set back",
         [&] {
             auto modified = fs::last_write_time(path_);
             std::fstream(path_, std::ios::binary | std::ios::in | std::ios::out).seekp(12) << "b";
             fs::last_write_time(path_, modified);
         },
         named_changed},
        {"rewritten with the same bytes", [&] { std::ofstream(path_, std::ios::binary) << unchanged; }, unchanged},
    };
    const std::string path = path_.string();
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        make_file();
        auto named = open_input(path, kBlock);
        EXPECT_EQ(reread_after(*named, change.make), change.second_pass);

        make_file();
        InputDescriptor file{open_for_reading(path.c_str()), true};
        ASSERT_GE(file.fd, 0);
        auto standard = open_input(std::nullopt, kBlock, file.fd);
        std::string expected = change.second_pass == named_changed ? "standard input changed while it was read"
                                                                     : change.second_pass;
        EXPECT_EQ(reread_after(*standard, change.make), expected);
    }
}

}  // namespace
