#include "whole_process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "child_process.h"
#include "inputs.h"
#include "url_codec.h"

namespace fs = std::filesystem;

namespace bench {
namespace {

constexpr std::size_t kFileSize = std::size_t{64} << 20;
// Decoding from a pipe against decoding the same file: 1 GiB, as many copies
// of the 64 MiB encoded prose, far beyond any block the filter keeps.
constexpr int kPipedCopies = 16;
constexpr int kPipedRounds = 3;
// At most this many times the time of decoding the file.
constexpr double kPipeGoal = 3.0;
// Each program runs once a round, the rounds one after another, so that a
// busy spell of the machine falls on all of them alike.
constexpr int kRounds = 5;
// The goals: at most this share of PHP's time and this many times cat's,
// and peak resident memory within this many KiB.
constexpr double kPhpGoal = 10.0;
constexpr double kCatGoal = 4.0;
constexpr long kMemoryGoalKiB = 16 << 10;
// Lenient decoding from a pipe at most this many times encoding's time.
constexpr double kLenientPipeGoal = 1.2;
// Against another build: at most this many times its time, over this many
// rounds, an even number so that each build goes first in half of them.
constexpr double kBaselineGoal = 1.03;
constexpr int kBaselineRounds = 8;

class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (fs::temp_directory_path() / "wendlet-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~TemporaryFolder() { fs::remove_all(path_); }
    std::string file_holding(const std::string& name, const std::string& bytes, int copies = 1) const {
        fs::path path = path_ / name;
        std::ofstream file(path, std::ios::binary);
        for (int k = 0; k < copies; ++k) file << bytes;
        if (!file.flush()) throw std::runtime_error("cannot write " + path.string());
        return path.string();
    }

private:
    fs::path path_;
};

// A descriptor of /dev/null, for reading or for writing.
struct Null {
    explicit Null(int flags) : fd(::open("/dev/null", flags | O_CLOEXEC)) {
        if (fd < 0) throw std::runtime_error("cannot open /dev/null");
    }
    ~Null() { ::close(fd); }
    int fd;
};

// Prose encoded, cut to size without cutting an escape.
std::string encoded_prose(std::size_t size) {
    std::string encoded = wendlet::url_encode(english_prose(size));
    encoded.resize(size);
    // A "%" among the last two bytes starts an escape, and the ones before it are whole.
    std::size_t escape = encoded.find('%', size - 2);
    if (escape != std::string::npos) encoded.resize(escape);
    return encoded;
}

struct Work {
    const char* name;
    const char* mode;
    const char* php_function;
    std::string file;
};

struct Contender {
    const char* name;
    std::vector<std::string> (*command)(const std::string& cli, const Work& work);
};

const Contender kContenders[] = {
    {"ours", [](const std::string& cli, const Work& work) { return std::vector<std::string>{cli, work.mode, work.file}; }},
    {"php",
     [](const std::string&, const Work& work) {
         std::string code = std::string("echo ") + work.php_function + "(file_get_contents($argv[1]));";
         return std::vector<std::string>{"php", "-d", "memory_limit=-1", "-r", code, work.file};
     }},
    {"cat", [](const std::string&, const Work& work) { return std::vector<std::string>{"cat", work.file}; }},
};

void expect_success(const std::vector<std::string>& command, int status, int expected = 0) {
    if (status != expected) throw std::runtime_error(command.front() + " exited with status " + std::to_string(status));
}

// Seconds from start to exit, output to /dev/null; expected: the exit status
// of a run whose input holds lines that do not convert.
double seconds_of(const std::vector<std::string>& command, int expected = 0) {
    Null in(O_RDONLY), out(O_WRONLY);
    auto started = std::chrono::steady_clock::now();
    int status = wait_for(start(command, {in.fd, out.fd, STDERR_FILENO}));
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    expect_success(command, status, expected);
    return took.count();
}

// How many lines come through fd until it ends.
std::size_t lines_read(int fd) {
    std::size_t lines = 0;
    char block[1 << 16];
    for (;;) {
        ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw std::runtime_error("cannot read a child's messages");
        if (got == 0) return lines;
        lines += static_cast<std::size_t>(std::count(block, block + got, '\n'));
    }
}

// seconds_of a run whose input has lines that do not convert; its messages
// counted in messages, not shown.
double seconds_counting_messages(const std::vector<std::string>& command, int expected, std::size_t& messages) {
    Null in(O_RDONLY), out(O_WRONLY);
    Pipe err;
    auto started = std::chrono::steady_clock::now();
    int pid = start(command, {in.fd, out.fd, err.write_end});
    err.close_write();
    messages = lines_read(err.read_end);
    int status = wait_for(pid);
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    expect_success(command, status, expected);
    return took.count();
}

double median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

// Peak resident memory in KiB, as /usr/bin/time reports it, with in as standard input.
long peak_kib(const std::vector<std::string>& command, int in) {
    std::vector<std::string> timed{"/usr/bin/time", "-f", "%M"};
    timed.insert(timed.end(), command.begin(), command.end());
    Null out(O_WRONLY);
    Pipe err;
    int pid = start(timed, {in, out.fd, err.write_end});
    err.close_write();
    std::string report = read_all(err.read_end);
    expect_success(timed, wait_for(pid));
    // The figure is the last line; anything before it came from the program.
    report.erase(report.find_last_not_of('\n') + 1);
    return std::strtol(report.c_str() + report.find_last_of('\n') + 1, nullptr, 10);
}

// cat file, through a pipe, as standard input of command; output to /dev/null.
struct Fed {
    Fed(const std::vector<std::string>& command, const std::string& file) {
        Null nothing(O_RDONLY), out(O_WRONLY);
        Pipe feed;
        cat = start({"cat", file}, {nothing.fd, feed.write_end, STDERR_FILENO});
        fed = start(command, {feed.read_end, out.fd, STDERR_FILENO});
    }
    // The status of command, once cat too has ended well.
    int wait() const {
        int status = wait_for(fed);
        expect_success({"cat"}, wait_for(cat));
        return status;
    }
    int cat;
    int fed;
};

// Seconds from the start of cat until command, fed by it, exits.
double seconds_fed(const std::vector<std::string>& command, const std::string& file) {
    auto started = std::chrono::steady_clock::now();
    int status = Fed(command, file).wait();
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    expect_success(command, status);
    return took.count();
}

// peak_kib of command with file fed to it by cat.
long peak_kib_fed(const std::vector<std::string>& command, const std::string& file) {
    Null nothing(O_RDONLY);
    Pipe feed;
    int cat = start({"cat", file}, {nothing.fd, feed.write_end, STDERR_FILENO});
    feed.close_write();
    long kib = peak_kib(command, feed.read_end);
    expect_success({"cat"}, wait_for(cat));
    return kib;
}

const char* verdict(bool met) { return met ? "met" : "MISS"; }

void print_times(const std::string& cli, const std::vector<Work>& works) {
    std::vector<std::vector<std::vector<double>>> seconds(works.size(), std::vector<std::vector<double>>(std::size(kContenders)));
    for (int round = 0; round < kRounds; ++round)
        for (std::size_t w = 0; w < works.size(); ++w)
            for (std::size_t c = 0; c < std::size(kContenders); ++c)
                seconds[w][c].push_back(seconds_of(kContenders[c].command(cli, works[w])));

    std::printf("\nwendlet-cli as a whole process on 64 MiB files, output to /dev/null; medians of %d rounds\n"
                "%-24s %9s %9s %9s   php/ours(>=%.0f)  ours/cat(<=%.0f)\n",
                kRounds, "", "ours, s", "php, s", "cat, s", kPhpGoal, kCatGoal);
    for (std::size_t w = 0; w < works.size(); ++w) {
        double ours = median(seconds[w][0]), php = median(seconds[w][1]), cat = median(seconds[w][2]);
        std::printf("%-24s %9.3f %9.3f %9.3f   %8.1f %-5s    %8.2f %-5s\n", works[w].name, ours, php, cat, php / ours,
                    verdict(php / ours >= kPhpGoal), ours / cat, verdict(ours / cat <= kCatGoal));
    }
}

void print_memory(const std::string& cli, const std::string& prose, const std::string& encoded) {
    Null nothing(O_RDONLY);
    struct Case {
        const char* name;
        long kib;
    };
    std::vector<Case> cases = {
        {"encode FILE", peak_kib({cli, "encode", prose}, nothing.fd)},
        {"decode FILE", peak_kib({cli, "decode", encoded}, nothing.fd)},
        {"decode --lines FILE", peak_kib({cli, "decode", "--lines", encoded}, nothing.fd)},
    };
    cases.push_back({"cat FILE | encode", peak_kib_fed({cli, "encode"}, prose)});

    std::printf("\nPeak resident memory of wendlet-cli (/usr/bin/time -f %%M), 64 MiB inputs (encoded prose is one line)\n");
    for (const Case& c : cases)
        std::printf("%-24s %7ld KiB   %s (<= %ld KiB)\n", c.name, c.kib, verdict(c.kib <= kMemoryGoalKiB), kMemoryGoalKiB);
}

// Input from a pipe must be held for decoding, where a file is read twice.
void print_pipe_decoding(const std::string& cli, const std::string& file) {
    std::vector<double> from_file, from_pipe;
    for (int round = 0; round < kPipedRounds; ++round) {
        from_file.push_back(seconds_of({cli, "decode", file}));
        from_pipe.push_back(seconds_fed({cli, "decode"}, file));
    }
    Null nothing(O_RDONLY);
    long file_kib = peak_kib({cli, "decode", file}, nothing.fd);
    long pipe_kib = peak_kib_fed({cli, "decode"}, file);
    double file_s = median(from_file), pipe_s = median(from_pipe);
    std::printf("\nwendlet-cli decoding 1 GiB (the encoded prose %d times), output to /dev/null; medians of %d rounds\n"
                "%-24s %9s %10s\n",
                kPipedCopies, kPipedRounds, "", "time, s", "peak, KiB");
    std::printf("%-24s %9.3f %10ld   %s (<= %ld KiB)\n", "decode FILE", file_s, file_kib,
                verdict(file_kib <= kMemoryGoalKiB), kMemoryGoalKiB);
    std::printf("%-24s %9.3f %10ld   %s (<= %ld KiB)   pipe/file %.2f %s (<= %.0f)\n", "cat FILE | decode", pipe_s,
                pipe_kib, verdict(pipe_kib <= kMemoryGoalKiB), kMemoryGoalKiB, pipe_s / file_s,
                verdict(pipe_s / file_s <= kPipeGoal), kPipeGoal);
}

// A log of short lines whose queries are escaped UTF-8 on three lines in
// five and GBK on the others, as search engines' logs hold them.
std::string mixed_charset_log(std::size_t size) {
    static const char* const kQueries[][2] = {
        {"%E6%90%9C%E7%B4%A2", "%CB%D1%CB%F7"},                  // 搜索
        {"%E5%A4%A9%E6%B0%94", "%CC%EC%C6%F8"},                  // 天气
        {"%E4%B8%AD%E6%96%87+%E6%96%B0%E9%97%BB", "%D6%D0%CE%C4+%D0%C2%CE%C5"},  // 中文 新闻
    };
    std::string log;
    for (unsigned line = 0; log.size() < size; ++line) {
        bool gbk = line % 5 >= 3;
        log += "10.0." + std::to_string(line % 251) + ".7 - - [18/Dec/2026:01:00:00 +0800] \"GET /s?wd=" +
               kQueries[line % 3][gbk] + (gbk ? "&ie=gbk" : "&ie=utf-8") + " HTTP/1.1\" 200 " +
               std::to_string(1000 + line % 9000) + "\n";
    }
    log.resize(log.rfind('\n', size) + 1);
    return log;
}

// Lines tried in UTF-8 and then in GBK, and recoded to UTF-8, against
// lines decoded in GBK alone; and their memory on 1 GiB of the log.
void print_charset_lists(const std::string& cli, const std::string& log, const std::string& log_1gib) {
    constexpr double kListGoal = 1.3;
    constexpr double kRecodeGoal = 1.5;
    // GBK alone fails on the UTF-8 lines that are no GBK, which exit with status 1.
    const struct {
        const char* name;
        std::vector<std::string> command;
        int status;
    } runs[] = {
        {"decode -l -c gbk", {cli, "decode", "-l", "-c", "gbk", log}, 1},
        {"decode -l -c utf-8,gbk", {cli, "decode", "-l", "-c", "utf-8,gbk", log}, 0},
        {"recode -l utf-8,gbk>utf-8", {cli, "recode", "-l", "--from=utf-8,gbk", "--to=utf-8", log}, 0},
    };
    std::vector<std::vector<double>> seconds(std::size(runs));
    // Each run's messages, the same in every round: the failing lines' of GBK alone.
    std::vector<std::size_t> messages(std::size(runs));
    for (int round = 0; round < kRounds; ++round)
        for (std::size_t k = 0; k < std::size(runs); ++k)
            seconds[k].push_back(seconds_counting_messages(runs[k].command, runs[k].status, messages[k]));
    double gbk = median(seconds[0]), list = median(seconds[1]), recode = median(seconds[2]);
    std::printf("\nwendlet-cli on a 64 MiB web log, 60%% of its queries UTF-8 and 40%% GBK; medians of %d rounds\n", kRounds);
    std::printf("%-28s %9.3f s   (%zu lines do not convert; their messages counted, not shown)\n", runs[0].name, gbk,
                messages[0]);
    std::printf("%-28s %9.3f s   list/gbk %.2f %s (<= %.1f)\n", runs[1].name, list, list / gbk,
                verdict(list / gbk <= kListGoal), kListGoal);
    std::printf("%-28s %9.3f s   recode/list %.2f %s (<= %.1f)\n", runs[2].name, recode, recode / list,
                verdict(recode / list <= kRecodeGoal), kRecodeGoal);
    Null nothing(O_RDONLY);
    for (std::size_t k = 1; k < std::size(runs); ++k) {
        std::vector<std::string> command = runs[k].command;
        command.back() = log_1gib;
        long kib = peak_kib(command, nothing.fd);
        std::printf("%-28s %7ld KiB on 1 GiB   %s (<= %ld KiB)\n", runs[k].name, kib, verdict(kib <= kMemoryGoalKiB),
                    kMemoryGoalKiB);
    }
}

// Lenient decoding from a pipe streams as encoding does: no temporary file,
// and about encoding's time on input of the same size.
void print_lenient_pipe(const std::string& cli, const std::string& prose, const std::string& encoded) {
    std::vector<double> encoding, decoding;
    for (int round = 0; round < kRounds; ++round) {
        encoding.push_back(seconds_fed({cli, "encode"}, prose));
        decoding.push_back(seconds_fed({cli, "decode", "--lenient"}, encoded));
    }
    long encode_kib = peak_kib_fed({cli, "encode"}, prose);
    long decode_kib = peak_kib_fed({cli, "decode", "--lenient"}, encoded);
    double encode_s = median(encoding), decode_s = median(decoding);
    std::printf("\nwendlet-cli from a pipe, 64 MiB inputs, output to /dev/null; medians of %d rounds\n"
                "%-32s %9s %10s\n",
                kRounds, "", "time, s", "peak, KiB");
    std::printf("%-32s %9.3f %10ld   %s (<= %ld KiB)\n", "cat prose | encode", encode_s, encode_kib,
                verdict(encode_kib <= kMemoryGoalKiB), kMemoryGoalKiB);
    std::printf("%-32s %9.3f %10ld   %s (<= %ld KiB)   over encode %.2f %s (<= %.1f)\n", "cat encoded | decode --lenient",
                decode_s, decode_kib, verdict(decode_kib <= kMemoryGoalKiB), kMemoryGoalKiB, decode_s / encode_s,
                verdict(decode_s / encode_s <= kLenientPipeGoal), kLenientPipeGoal);
}

// The medians of one row's rounds, ours against the other build's.
void print_against_baseline_row(const char* name, const std::vector<double>& ours, const std::vector<double>& theirs) {
    double mine = median(ours), base = median(theirs);
    std::printf("%-24s %9.3f %11.3f   %8.3f %s\n", name, mine, base, mine / base, verdict(mine / base <= kBaselineGoal));
}

// One round of a row against another build: both once, the other build
// first in every other round, so that what a run leaves behind (a
// temporary file being freed, a cache or core that the one before warmed)
// falls on either build alike. time(program) runs the row with program.
template <typename Time>
void time_both(int round, const std::string& cli, const std::string& baseline, std::vector<double>& ours,
               std::vector<double>& theirs, Time time) {
    if (round % 2 == 0) theirs.push_back(time(baseline));
    ours.push_back(time(cli));
    if (round % 2 == 1) theirs.push_back(time(baseline));
}

// Against another build of wendlet-cli, such as the one before a change, in
// alternating rounds: the default dialect must not have slowed down.
void print_against_baseline(const std::string& cli, const std::string& baseline, const std::vector<Work>& works) {
    std::vector<std::vector<double>> ours(works.size()), theirs(works.size());
    for (int round = 0; round < kBaselineRounds; ++round) {
        for (std::size_t w = 0; w < works.size(); ++w) {
            time_both(round, cli, baseline, ours[w], theirs[w],
                      [&](const std::string& program) { return seconds_of({program, works[w].mode, works[w].file}); });
        }
    }
    std::printf("\nwendlet-cli against %s, 64 MiB files, output to /dev/null; alternating rounds, medians of %d\n"
                "%-24s %9s %11s   ours/baseline(<=%.2f)\n",
                baseline.c_str(), kBaselineRounds, "", "ours, s", "baseline, s", kBaselineGoal);
    for (std::size_t w = 0; w < works.size(); ++w) print_against_baseline_row(works[w].name, ours[w], theirs[w]);
}


// Every other mode against the same build, from files and through pipes,
// and with the same goal: --lines on a log of short lines, a charset both
// ways, and plain encoding and decoding fed by cat.
void print_modes_against_baseline(const std::string& cli, const std::string& baseline, const TemporaryFolder& folder,
                                  const std::string& prose, const std::string& encoded) {
    const std::string log = folder.file_holding("modes-web.log", web_log(kFileSize));
    const std::string traditional_text = traditional_utf8(kFileSize);
    const std::string traditional = folder.file_holding("modes-traditional.txt", traditional_text);
    const std::string big5_encoded =
        folder.file_holding("modes-big5-encoded.txt", wendlet::url_encode(in_code_page(traditional_text, "BIG5")));
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string file;
        bool piped;
    } rows[] = {
        {"cat prose | encode", {"encode"}, prose, true},
        {"cat encoded | decode", {"decode"}, encoded, true},
        {"encode -l web log", {"encode", "-l"}, log, false},
        {"decode -l web log", {"decode", "-l"}, log, false},
        {"cat web log | decode -l", {"decode", "-l"}, log, true},
        {"encode -c big5", {"encode", "-c", "big5"}, traditional, false},
        {"decode -c big5", {"decode", "-c", "big5"}, big5_encoded, false},
        {"cat | decode -c big5", {"decode", "-c", "big5"}, big5_encoded, true},
    };
    auto seconds = [](const std::string& program, const auto& row) {
        std::vector<std::string> command{program};
        command.insert(command.end(), row.arguments.begin(), row.arguments.end());
        if (row.piped) return seconds_fed(command, row.file);
        command.push_back(row.file);
        return seconds_of(command);
    };
    std::vector<std::vector<double>> ours(std::size(rows)), theirs(std::size(rows));
    for (int round = 0; round < kBaselineRounds; ++round) {
        for (std::size_t r = 0; r < std::size(rows); ++r) {
            time_both(round, cli, baseline, ours[r], theirs[r],
                      [&](const std::string& program) { return seconds(program, rows[r]); });
        }
    }
    std::printf("\nwendlet-cli against %s in every mode, 64 MiB inputs, output to /dev/null; alternating rounds, medians of %d\n"
                "%-24s %9s %11s   ours/baseline(<=%.2f)\n",
                baseline.c_str(), kBaselineRounds, "", "ours, s", "baseline, s", kBaselineGoal);
    for (std::size_t r = 0; r < std::size(rows); ++r) print_against_baseline_row(rows[r].name, ours[r], theirs[r]);
}

// The web log and the Chinese texts: each command against the same mode
// without what it adds, and peak memory on about 1 GiB.
constexpr std::size_t kLogSize = std::size_t{200} << 20;
constexpr int kLogCopies = 5;
constexpr int kEncodedTextCopies = 5;

struct Ratio {
    const char* name;
    std::vector<std::string> command;
    std::vector<std::string> against;
    double goal;
};

// User and system seconds of the children waited for so far.
double children_cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Wall and processor seconds, since on a busy machine the wall clock also
// counts the time that others held the core.
struct Timing {
    std::vector<double> wall;
    std::vector<double> cpu;
    // Output to /dev/null; no line fails, so a message tells why the bench stops.
    void add(const std::vector<std::string>& command) {
        Null in(O_RDONLY), out(O_WRONLY);
        double cpu_before = children_cpu_seconds();
        auto started = std::chrono::steady_clock::now();
        int status = wait_for(start(command, {in.fd, out.fd, STDERR_FILENO}));
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        expect_success(command, status);
        wall.push_back(took.count());
        cpu.push_back(children_cpu_seconds() - cpu_before);
    }
};

void print_ratios(const char* title, const std::vector<Ratio>& ratios) {
    std::vector<Timing> command_s(ratios.size()), against_s(ratios.size());
    for (int round = 0; round < kRounds; ++round) {
        for (std::size_t r = 0; r < ratios.size(); ++r) {
            command_s[r].add(ratios[r].command);
            against_s[r].add(ratios[r].against);
        }
    }
    std::printf("\n%s, output to /dev/null; medians of %d rounds, wall and user+system seconds\n"
                "%-32s %8s %8s %7s   %8s %8s %7s\n",
                title, kRounds, "", "wall, s", "against", "ratio", "cpu, s", "against", "ratio");
    for (std::size_t r = 0; r < ratios.size(); ++r) {
        double wall = median(command_s[r].wall), wall_against = median(against_s[r].wall);
        double cpu = median(command_s[r].cpu), cpu_against = median(against_s[r].cpu);
        std::printf("%-32s %8.3f %8.3f %6.2fx   %8.3f %8.3f %6.2fx  %s (<= %.1fx)\n", ratios[r].name, wall, wall_against,
                    wall / wall_against, cpu, cpu_against, cpu / cpu_against, verdict(wall / wall_against <= ratios[r].goal),
                    ratios[r].goal);
    }
}

void print_peaks(const char* title, const std::vector<std::pair<const char*, std::vector<std::string>>>& commands) {
    Null nothing(O_RDONLY);
    std::printf("\n%s\n", title);
    for (const auto& [name, command] : commands) {
        long kib = peak_kib(command, nothing.fd);
        std::printf("%-44s %7ld KiB   %s (<= %ld KiB)\n", name, kib, verdict(kib <= kMemoryGoalKiB), kMemoryGoalKiB);
    }
}

void print_chinese(const std::string& cli, const TemporaryFolder& folder) {
    std::string log_text = web_log(kLogSize);
    std::string log = folder.file_holding("web.log", log_text);
    auto run = [&cli](std::vector<std::string> arguments, const std::string& file) {
        arguments.insert(arguments.begin(), cli);
        arguments.push_back(file);
        return arguments;
    };
    print_ratios("wendlet-cli on a web log of 200 MiB, queries escaped in UTF-8 and GBK",
                 {{"decode -l / decode", run({"decode", "-l"}, log), run({"decode"}, log), 1.5},
                  {"encode -l / encode", run({"encode", "-l"}, log), run({"encode"}, log), 1.3},
                  {"encode -c big5 / encode", run({"encode", "-c", "big5"}, log), run({"encode"}, log), 1.5},
                  {"encode -c gbk / encode", run({"encode", "-c", "gbk"}, log), run({"encode"}, log), 1.5},
                  {"encode -l -c gbk / encode -l", run({"encode", "-l", "-c", "gbk"}, log), run({"encode", "-l"}, log), 1.5}});

    // Each charset on a log that is all in it, so that no line takes the failure path.
    std::string big5_log = folder.file_holding("web-big5.log", big5_web_log(kLogSize));
    std::string gbk_log_text = gbk_web_log(kLogSize);
    std::string gbk_log = folder.file_holding("web-gbk.log", gbk_log_text);
    print_ratios("wendlet-cli on web logs of 200 MiB, queries escaped in Big5 alone and in GBK alone",
                 {{"decode -l -c big5 / decode -l", run({"decode", "-l", "-c", "big5"}, big5_log), run({"decode", "-l"}, big5_log), 1.5},
                  {"decode -l -c gbk / decode -l", run({"decode", "-l", "-c", "gbk"}, gbk_log), run({"decode", "-l"}, gbk_log), 1.5}});

    std::string traditional_text = traditional_utf8(kFileSize);
    std::string simplified_text = simplified_utf8(kFileSize);
    std::string traditional = folder.file_holding("traditional.txt", traditional_text);
    std::string simplified = folder.file_holding("simplified.txt", simplified_text);
    std::string big5_encoded_text = wendlet::url_encode(in_code_page(traditional_text, "BIG5"));
    std::string gbk_encoded_text = wendlet::url_encode(in_code_page(simplified_text, "GBK"));
    std::string big5_encoded = folder.file_holding("big5-encoded.txt", big5_encoded_text);
    std::string gbk_encoded = folder.file_holding("gbk-encoded.txt", gbk_encoded_text);
    print_ratios("wendlet-cli on 64 MiB of Chinese text in UTF-8, and its Big5 and GBK escaped",
                 {{"encode -c big5 / encode", run({"encode", "-c", "big5"}, traditional), run({"encode"}, traditional), 3},
                  {"encode -c gbk / encode", run({"encode", "-c", "gbk"}, simplified), run({"encode"}, simplified), 3},
                  {"decode -c big5 / decode", run({"decode", "-c", "big5"}, big5_encoded), run({"decode"}, big5_encoded), 3},
                  {"decode -c gbk / decode", run({"decode", "-c", "gbk"}, gbk_encoded), run({"decode"}, gbk_encoded), 3}});

    std::string big_log = folder.file_holding("web-1GiB.log", log_text, kLogCopies);
    std::string big_gbk = folder.file_holding("gbk-encoded-1GiB.txt", gbk_encoded_text, kEncodedTextCopies);
    std::string big_gbk_log = folder.file_holding("web-gbk-1GiB.log", gbk_log_text, kLogCopies);
    print_peaks("Peak resident memory of wendlet-cli (/usr/bin/time -f %M), about 1 GiB of web log or escaped GBK",
                {{"decode -l (web log)", run({"decode", "-l"}, big_log)},
                 {"encode -l -c gbk (web log)", run({"encode", "-l", "-c", "gbk"}, big_log)},
                 {"decode -c gbk (escaped GBK)", run({"decode", "-c", "gbk"}, big_gbk)},
                 {"decode -l -c gbk (web log in GBK)", run({"decode", "-l", "-c", "gbk"}, big_gbk_log)}});
}

}  // namespace

void print_whole_process(const std::string& cli_path) {
    TemporaryFolder folder;
    std::string prose = folder.file_holding("prose.txt", english_prose(kFileSize));
    std::string big5 = folder.file_holding("big5.txt", big5_text(kFileSize));
    std::string encoded_text = encoded_prose(kFileSize);
    std::string encoded = folder.file_holding("encoded.txt", encoded_text);
    const std::vector<Work> works = {{"encode English prose", "encode", "urlencode", prose},
                                     {"encode Big5 text", "encode", "urlencode", big5},
                                     {"decode encoded prose", "decode", "urldecode", encoded}};
    print_times(cli_path, works);
    print_memory(cli_path, prose, encoded);
    print_lenient_pipe(cli_path, prose, encoded);
    if (const char* baseline = std::getenv("WENDLET_BENCH_BASELINE_CLI")) print_against_baseline(cli_path, baseline, works);
    if (const char* baseline = std::getenv("WENDLET_BENCH_BASELINE_CLI"))
        print_modes_against_baseline(cli_path, baseline, folder, prose, encoded);
    print_pipe_decoding(cli_path, folder.file_holding("encoded-1GiB.txt", encoded_text, kPipedCopies));
    std::string log_text = mixed_charset_log(kFileSize);
    print_charset_lists(cli_path, folder.file_holding("mixed.log", log_text),
                        folder.file_holding("mixed-1GiB.log", log_text, kPipedCopies));
    print_chinese(cli_path, folder);
}

}  // namespace bench
