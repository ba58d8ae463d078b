#pragma once

// The main of a benchmark program: a Qt application for the event loop the tasks run on, then
// Google Benchmark with the command line.

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace bench {

inline int run(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
