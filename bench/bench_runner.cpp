// The runner's own cost per command, on the tours: every line of every tour in
// tools/runner/tours run by one Runner in this process (the demo service
// in-process, real time, the runner's default options, as a person's run), the
// wall time of each command (execute(): the command, the settling, the screen
// printed) taken. What the app itself asks to wait for is taken out where it is
// known: the seconds of a `wait` line. The fades, delayed pops and other one-shot
// timers a command waits for stay in, so the figure is an upper bound of the
// runner's overhead.
//
// Counters (milliseconds, over the commands of all tours but `wait` lines' own seconds):
//   step_ms, step_p90_ms, step_max_ms   per command: median, 90th percentile, most
//   steps                               commands timed per pass
//   within_20ms                         share of commands that took at most 20 ms
#include <benchmark/benchmark.h>
#include "SourcePaths.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Runner.h"
#include "foundation/Log.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> tours() {
    std::vector<fs::path> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(fs::path(LC_RESOURCE_DIR).parent_path() / "tools" / "runner" / "tours", ec))
        if (e.path().extension() == ".txt") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

void BM_RunnerStepOnTheTours(benchmark::State& state) {
    std::vector<double> steps;
    for (auto _ : state) {
        for (const auto& tour : tours()) {
            const fs::path data = fs::temp_directory_path() / ("lc-bench-runner-" + std::to_string(::getpid()));
            fs::remove_all(data);
            std::ostringstream out;
            Runner::Options o;
            o.dataDir = data.string();
            o.quietLog = true;
            o.echo = true;
            Runner runner(o, out);
            if (!runner.start()) {
                state.SkipWithError("the runner did not start");
                return;
            }
            std::ifstream file(tour);
            std::string line;
            while (std::getline(file, line)) {
                const RunnerCommand c = RunnerCommand::parse(line);
                const double start = bench::wallMicros();
                const bool goOn = runner.execute(line);
                double ms = (bench::wallMicros() - start) / 1000.0;
                if (c.kind == RunnerCommand::Kind::Nothing) continue;
                if (c.kind == RunnerCommand::Kind::Wait) ms -= c.seconds * 1000.0;
                steps.push_back(ms);
                if (!goOn) break;
            }
            runner.stop();
            fs::remove_all(data);
        }
    }
    std::vector<double> sorted = steps;
    std::sort(sorted.begin(), sorted.end());
    const auto within = std::count_if(steps.begin(), steps.end(), [](double ms) { return ms <= 20.0; });
    state.counters["step_ms"] = bench::median(steps);
    state.counters["step_p90_ms"] = sorted.empty() ? 0 : sorted[sorted.size() * 9 / 10];
    state.counters["step_max_ms"] = sorted.empty() ? 0 : sorted.back();
    state.counters["steps"] = double(steps.size()) / double(state.iterations());
    state.counters["within_20ms"] = steps.empty() ? 0 : double(within) / double(steps.size());
}
BENCHMARK(BM_RunnerStepOnTheTours)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
