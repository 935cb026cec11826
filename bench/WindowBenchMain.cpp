/*
 * Sets the platform variable before constructing the application, because Qt reads it then; the
 * benchmarks run while that object lives.
 */
#include "WindowBenchMain.h"

#include "platform/Application.h"

#include <benchmark/benchmark.h>

int RunWindowBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
