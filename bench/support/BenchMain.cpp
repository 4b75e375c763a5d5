#include <benchmark/benchmark.h>

#include "app/ProgramIdentity.h"

// Every benchmark starts as the program does: with its identity handed to the platform.
int main(int argc, char** argv)
{
    ProgramIdentity::HandIn();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
