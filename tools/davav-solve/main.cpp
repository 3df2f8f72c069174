// davav-solve: runs the solver over a range of deals of one game.
//
//   davav-solve [--ini FILE] --game NAME --deals A-B [--jobs N] [--positions N]
//
// prints for each deal, in order, "DEAL solved MOVES SECONDS", "DEAL unsolvable SECONDS"
// or "DEAL gave-up SECONDS", then one summary line. Deal N is the window's deal N. The
// definition file defaults to the program's own (programdir.h): davav.INI beside this
// program, or in PREFIX/share/davav/ for an installed one. The jobs default to every core.
#include "model/game.h"
#include "model/table.h"
#include "platform/module.h"
#include "programdir.h"
#include "rules/registry.h"
#include "search/solver.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int UsageError = 2;

int Usage(const std::string& message) {
    std::fprintf(stderr,
                 "davav-solve: %s\nusage: davav-solve [--ini FILE] --game NAME --deals A-B "
                 "[--jobs N] [--positions N]\n",
                 message.c_str());
    return UsageError;
}

template <typename T> bool ReadNumber(const char* text, const char* end, T& value) {
    auto [at, error] = std::from_chars(text, end, value);
    return error == std::errc() && at == end && at != text;
}

struct TOutcome {
    TSolveOutcome Outcome = TSolveOutcome::Running;
    size_t Moves = 0, Positions = 0;
    double Seconds = 0;
    bool Done = false;
};

const char* Word(TSolveOutcome outcome) {
    switch (outcome) {
    case TSolveOutcome::Solved:
        return "solved";
    case TSolveOutcome::Unsolvable:
        return "unsolvable";
    default:
        return "gave-up";
    }
}

} // namespace

int main(int argc, char** argv) {
    std::string ini = tools::DefaultDefinitionFile(), game;
    int32_t first = 0, last = -1;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    TSolveOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage("missing value after " + arg);
        const char* value = argv[++i];
        const char* end = value + std::strlen(value);
        if (arg == "--ini") {
            ini = value;
        } else if (arg == "--game") {
            game = value;
        } else if (arg == "--deals") {
            const char* dash = std::strchr(value, '-');
            if (!dash || !ReadNumber(value, dash, first) || !ReadNumber(dash + 1, end, last) ||
                first < 1 || last < first)
                return Usage(std::string("expected deals A-B with 1 <= A <= B near '") + value +
                             "'");
        } else if (arg == "--jobs") {
            if (!ReadNumber(value, end, jobs) || jobs < 1)
                return Usage(std::string("expected a number of jobs near '") + value + "'");
        } else if (arg == "--positions") {
            if (!ReadNumber(value, end, options.MaxPositions) || options.MaxPositions < 1)
                return Usage(std::string("expected a number of positions near '") + value + "'");
        } else {
            return Usage("unknown option " + arg);
        }
    }
    if (game.empty()) return Usage("no --game");
    if (last < first) return Usage("no --deals");

    // The tables are loaded here, one a job; the jobs then share nothing but read-only
    // rule functions.
    std::error_code error;
    SetProgramDirectory(std::filesystem::absolute(ini, error).parent_path().string() + "/");
    TRuleRegistry functions;
    LoadRuleFunctions(functions, ini);
    const std::vector<std::string> files = ReadGameFiles(ini);
    const size_t deals = size_t(last - first) + 1;
    jobs = unsigned(std::min<size_t>(jobs, deals));
    std::vector<std::unique_ptr<TTable>> tables;
    for (unsigned j = 0; j < jobs; ++j) {
        auto table = std::make_unique<TTable>();
        table->Functions = &functions;
        table->SetCardSize(71, 96);
        if (FindGame(*table, ini, files, game.c_str()) == NoGameLoaded) {
            std::fprintf(stderr, "davav-solve: no game '%s' in %s\n", game.c_str(), ini.c_str());
            return UsageError;
        }
        tables.push_back(std::move(table));
    }

    std::vector<TOutcome> outcomes(deals);
    std::mutex lock;
    std::condition_variable done;
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (unsigned j = 0; j < jobs; ++j)
        workers.emplace_back([&, j] {
            TTable& table = *tables[j];
            TSearchGame search(table);
            for (size_t i; (i = next++) < deals;) {
                const auto start = std::chrono::steady_clock::now();
                table.ShuffleDeal(int32_t(first + int32_t(i)));
                table.DealGame();
                const TSolveResult result = Solve(search, options);
                const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
                std::lock_guard<std::mutex> guard(lock);
                outcomes[i] = {result.Outcome, result.Moves.size(), result.Positions, took.count(),
                               true};
                done.notify_all();
            }
        });

    // The lines in deal order, each as soon as it and every deal before it are done.
    size_t counts[3] = {}, positions = 0;
    double seconds = 0;
    std::vector<double> times;
    for (size_t i = 0; i < deals; ++i) {
        std::unique_lock<std::mutex> guard(lock);
        done.wait(guard, [&] { return outcomes[i].Done; });
        const TOutcome o = outcomes[i];
        guard.unlock();
        const int32_t deal = first + int32_t(i);
        if (o.Outcome == TSolveOutcome::Solved)
            std::printf("%d solved %zu %.3f\n", deal, o.Moves, o.Seconds);
        else
            std::printf("%d %s %.3f\n", deal, Word(o.Outcome), o.Seconds);
        std::fflush(stdout);
        ++counts[o.Outcome == TSolveOutcome::Solved       ? 0
                 : o.Outcome == TSolveOutcome::Unsolvable ? 1
                                                          : 2];
        positions += o.Positions;
        seconds += o.Seconds;
        times.push_back(o.Seconds);
    }
    for (std::thread& w : workers) w.join();
    std::sort(times.begin(), times.end());
    const double median =
        deals % 2 ? times[deals / 2] : (times[deals / 2 - 1] + times[deals / 2]) / 2;
    auto percent = [&](size_t n) { return 100.0 * double(n) / double(deals); };
    std::printf("%zu deals: %zu solved (%.1f%%), %zu unsolvable (%.1f%%), %zu gave up (%.1f%%); "
                "median %.3f s; %.0f positions/s\n",
                deals, counts[0], percent(counts[0]), counts[1], percent(counts[1]), counts[2],
                percent(counts[2]), median, seconds > 0 ? double(positions) / seconds : 0.0);
    return 0;
}
