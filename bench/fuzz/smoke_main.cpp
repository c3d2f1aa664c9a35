// The main of a fuzz target built without libFuzzer (any compiler): runs the target's entry
// point on every file of its corpus, then on inputs made from the corpus by a few random
// edits each, so that `make test` proves every target builds, links and survives its corpus
// and a few thousand near misses. Real fuzzing is run.sh's job (clang, libFuzzer and the
// sanitizers); this one is quick and the same on every run.
//
//   fuzz_NAME [-runs=N] [-max_total_time=S] [-seed=N] [-max_len=N] [-dict=FILE]
//             [-timeout=S] [FILE or FOLDER ...]
//
// -runs: how many made inputs after the corpus (default 5000); -max_total_time: stop making
// them after S seconds (default 10); -timeout: the most one input may take (default 60 s).
// Other libFuzzer options are accepted and ignored, so the same options serve both. A target
// that aborts, crashes or overruns names the input and writes it to smoke-crash-input in the
// current folder, and the program ends by that signal (a failed test).

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *argc, char ***argv);

namespace {

using Bytes = std::vector<uint8_t>;

// What the signal handler reports: the input being run and where it came from.
const Bytes *g_current = nullptr;
char g_origin[512] = "";
const char *const kCrashFile = "smoke-crash-input";

void say(const char *s)
{
    const ssize_t ignored = write(STDERR_FILENO, s, std::strlen(s));
    (void)ignored;
}

void onSignal(int sig)
{
    // Only calls a signal handler may make (write, open, close).
    const char *what = sig == SIGALRM   ? "an input ran past the timeout: "
                       : sig == SIGABRT ? "aborted on "
                       : sig == SIGSEGV ? "segmentation fault on "
                       : sig == SIGBUS  ? "bus error on "
                       : sig == SIGFPE  ? "arithmetic exception on "
                                        : "illegal instruction on ";
    say("\nfuzz smoke: ");
    say(what);
    say(g_origin);
    if (g_current) {
        const int fd = open(kCrashFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            const ssize_t ignored = write(fd, g_current->data(), g_current->size());
            (void)ignored;
            close(fd);
            say("\nthe input is in ");
            say(kCrashFile);
            say(" (run the target with that file to see it again)");
        }
    }
    say("\n");
    const int ending = sig == SIGALRM ? SIGABRT : sig;
    std::signal(ending, SIG_DFL);
    std::raise(ending);
}

bool readFile(const std::filesystem::path &path, Bytes &out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// A dictionary file: one "token" a line, optionally name="token", with \\, \" and \xNN.
std::vector<Bytes> readDictionary(const std::string &path)
{
    std::vector<Bytes> tokens;
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "fuzz smoke: cannot read the dictionary %s\n", path.c_str());
        std::exit(2);
    }
    std::string line;
    while (std::getline(in, line)) {
        const size_t open = line.find('"');
        const size_t close = line.rfind('"');
        if (line.empty() || line[0] == '#' || open == std::string::npos || close <= open)
            continue;
        Bytes token;
        for (size_t i = open + 1; i < close; ++i) {
            if (line[i] != '\\' || i + 1 >= close) {
                token.push_back(uint8_t(line[i]));
            } else if (line[i + 1] == 'x' && i + 3 < close) {
                token.push_back(uint8_t(std::stoi(line.substr(i + 2, 2), nullptr, 16)));
                i += 3;
            } else {
                token.push_back(uint8_t(line[++i]));
            }
        }
        if (!token.empty())
            tokens.push_back(token);
    }
    return tokens;
}

class Mutator
{
public:
    Mutator(uint64_t seed, std::vector<Bytes> dictionary, size_t maxLen)
        : m_random(seed)
        , m_dictionary(std::move(dictionary))
        , m_maxLen(maxLen)
    {
    }

    Bytes make(const std::vector<Bytes> &corpus)
    {
        Bytes b = corpus.empty() ? Bytes() : corpus[below(corpus.size())];
        const size_t edits = 1 + below(5);
        for (size_t i = 0; i < edits; ++i)
            edit(b, corpus);
        if (b.size() > m_maxLen)
            b.resize(m_maxLen);
        return b;
    }

private:
    size_t below(size_t n) { return n ? size_t(m_random() % n) : 0; }

    void edit(Bytes &b, const std::vector<Bytes> &corpus)
    {
        const size_t at = below(b.size() + 1);
        switch (below(9)) {
        case 0: // one bit flipped
            if (!b.empty())
                b[below(b.size())] ^= uint8_t(1u << below(8));
            break;
        case 1: // one byte anything
            if (!b.empty())
                b[below(b.size())] = uint8_t(m_random());
            break;
        case 2: // a few bytes inserted
            b.insert(b.begin() + std::ptrdiff_t(at), 1 + below(4), uint8_t(m_random()));
            break;
        case 3: // a stretch removed
            if (!b.empty()) {
                const size_t from = below(b.size());
                const size_t n = 1 + below(std::min<size_t>(b.size() - from, 64));
                b.erase(b.begin() + std::ptrdiff_t(from), b.begin() + std::ptrdiff_t(from + n));
            }
            break;
        case 4: // a stretch repeated elsewhere
            if (!b.empty()) {
                const size_t from = below(b.size());
                const size_t n = 1 + below(std::min<size_t>(b.size() - from, 64));
                const Bytes piece(b.begin() + std::ptrdiff_t(from),
                                  b.begin() + std::ptrdiff_t(from + n));
                b.insert(b.begin() + std::ptrdiff_t(at), piece.begin(), piece.end());
            }
            break;
        case 5: // a dictionary word inserted
        case 6:
            if (!m_dictionary.empty()) {
                const Bytes &w = m_dictionary[below(m_dictionary.size())];
                b.insert(b.begin() + std::ptrdiff_t(at), w.begin(), w.end());
            }
            break;
        case 7: { // a number: small, at a limit, or huge
            static const char *const numbers[] = {
                "0",     "-1",    "1",          "255",         "32767",
                "65535", "65536", "2147483647", "-2147483648", "99999999999999999999"};
            const std::string n = numbers[below(std::size(numbers))];
            b.insert(b.begin() + std::ptrdiff_t(at), n.begin(), n.end());
            break;
        }
        default: // the start of this input with the end of another
            if (!corpus.empty()) {
                const Bytes &other = corpus[below(corpus.size())];
                const size_t from = below(other.size() + 1);
                b.resize(at);
                b.insert(b.end(), other.begin() + std::ptrdiff_t(from), other.end());
            }
            break;
        }
    }

    std::mt19937_64 m_random;
    std::vector<Bytes> m_dictionary;
    size_t m_maxLen;
};

void run(const Bytes &input, unsigned timeout)
{
    g_current = &input;
    alarm(timeout);
    LLVMFuzzerTestOneInput(input.data(), input.size());
    alarm(0);
    g_current = nullptr;
}

long option(const std::string &arg, const char *name, long fallback)
{
    const std::string prefix = std::string("-") + name + "=";
    return arg.rfind(prefix, 0) == 0 ? std::stol(arg.substr(prefix.size())) : fallback;
}

} // namespace

int main(int argc, char **argv)
{
    long runs = 5000, seconds = 10, seed = 1, maxLen = 4096, timeout = 60;
    std::string dictionary;
    std::vector<std::filesystem::path> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("-", 0) != 0) {
            paths.emplace_back(arg);
            continue;
        }
        runs = option(arg, "runs", runs);
        seconds = option(arg, "max_total_time", seconds);
        seed = option(arg, "seed", seed);
        maxLen = option(arg, "max_len", maxLen);
        timeout = option(arg, "timeout", timeout);
        if (arg.rfind("-dict=", 0) == 0)
            dictionary = arg.substr(6);
    }

    for (const int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGALRM})
        std::signal(sig, onSignal);
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);

    // The corpus, in name order so that every run is the same.
    std::vector<std::filesystem::path> files;
    for (const auto &path : paths) {
        if (std::filesystem::is_directory(path)) {
            for (const auto &entry : std::filesystem::directory_iterator(path))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
        } else {
            files.push_back(path);
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<Bytes> corpus;
    for (const auto &file : files) {
        Bytes input;
        if (!readFile(file, input)) {
            std::fprintf(stderr, "fuzz smoke: cannot read %s\n", file.c_str());
            return 2;
        }
        std::snprintf(g_origin, sizeof g_origin, "the corpus file %s", file.c_str());
        run(input, unsigned(timeout));
        corpus.push_back(std::move(input));
    }

    Mutator mutator(uint64_t(seed),
                    dictionary.empty() ? std::vector<Bytes>() : readDictionary(dictionary),
                    size_t(std::max(1L, maxLen)));
    const auto start = std::chrono::steady_clock::now();
    long made = 0;
    while (made < runs &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(seconds)) {
        const Bytes input = mutator.make(corpus);
        std::snprintf(g_origin, sizeof g_origin, "made input %ld of seed %ld", made + 1, seed);
        run(input, unsigned(timeout));
        ++made;
    }
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("fuzz smoke: %zu corpus files and %ld made inputs (seed %ld) in %.1f s: no crash\n",
                corpus.size(), made, seed, took);
    return 0;
}
