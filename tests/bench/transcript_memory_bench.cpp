// Peak memory of the real program with standard output a file: the worked
// example, against a million refused answers at the system menu, each of
// which scrolls the screen. Prints figures only; the program is run as a
// child, its peak resident size read from wait4().
#include "worked_example.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Run {
    long peak_kib = 0;
    int status = -1;
    double seconds = 0;
    std::uintmax_t output_bytes = 0;
};

// Runs mirlapp in `dir` with standard input the file `input` and standard
// output a file.
Run run(const std::filesystem::path& dir, const std::string& input) {
    const auto in_path = dir / "input";
    const auto out_path = dir / "output";
    {
        std::FILE* file = std::fopen(in_path.c_str(), "wb");
        std::fwrite(input.data(), 1, input.size(), file);
        std::fclose(file);
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(dir.c_str()) != 0) {
            ::_exit(127);
        }
        const int in = ::open(in_path.c_str(), O_RDONLY);
        const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(in, STDIN_FILENO);
        ::dup2(out, STDOUT_FILENO);
        ::execl(MIRLAPP_BINARY, MIRLAPP_BINARY, nullptr);
        ::_exit(127);
    }
    Run result;
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.peak_kib = usage.ru_maxrss;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.output_bytes = std::filesystem::file_size(out_path);
    return result;
}

#ifdef MIRL_SANITIZED
// The sanitizers hold freed memory back and slow every key down: their
// figures say nothing about the program, so a short run only shows it works.
constexpr long default_refusals = 20000;
#else
constexpr long default_refusals = 1000000;
#endif

} // namespace

int main(int argc, char** argv) {
    const long refusals = argc > 1 ? std::atol(argv[1]) : default_refusals;
    char pattern[] = "/tmp/mirl-memory-XXXXXX";
    const std::filesystem::path dir = ::mkdtemp(pattern);

    const Run example = run(dir, std::string(mirl::test::worked_example_answers) + "y\r");
    std::string refused = "Harbor Light BBS\r312\r555\r0147\rSam Example\r";
    refused.reserve(refused.size() + 2 * static_cast<std::size_t>(refusals) + 1);
    for (long i = 0; i < refusals; ++i) {
        refused += "x\r";
    }
    refused += '\x03';
    const Run many = run(dir, refused);
    std::filesystem::remove_all(dir);

    std::printf("Peak memory with standard output a file (ru_maxrss)\n");
    std::printf("  %-34s %8s %7s %12s %8s\n", "run", "peak KiB", "status", "output bytes",
                "seconds");
    std::printf("  %-34s %8ld %7d %12ju %8.2f\n", "worked example", example.peak_kib,
                example.status, example.output_bytes, example.seconds);
    const std::string name = std::to_string(refusals) + " refused answers";
    std::printf("  %-34s %8ld %7d %12ju %8.2f\n", name.c_str(), many.peak_kib, many.status,
                many.output_bytes, many.seconds);
    std::printf("  ratio %.2f\n", example.peak_kib > 0 ? static_cast<double>(many.peak_kib) /
                                                             static_cast<double>(example.peak_kib)
                                                       : 0.0);
    return 0;
}
