#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/ProgramIdentity.h"

namespace {

// Shows the runs through the reporter the flags chose and notes whether any of them
// failed, so that a benchmark that could not take the path it names fails the whole
// run instead of leaving only a line among the figures.
class FailureWatch final : public benchmark::BenchmarkReporter {
public:
    explicit FailureWatch(benchmark::BenchmarkReporter* shown) : _shown(shown) {}

    bool ReportContext(const Context& context) override { return _shown->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& run : runs) {
            _failed = _failed || run.error_occurred;
        }
        _shown->ReportRuns(runs);
    }
    void Finalize() override { _shown->Finalize(); }
    bool Failed() const { return _failed; }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> _shown;
    bool _failed = false;
};

} // namespace

// Every benchmark starts as the program does: with its identity handed to the platform.
int main(int argc, char** argv)
{
    ProgramIdentity::HandIn();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    FailureWatch watch(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&watch);
    benchmark::Shutdown();
    return watch.Failed() ? 1 : 0;
}
