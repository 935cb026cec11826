#pragma once
// The main of the benchmarks that need the program's application object:
// Qt's offscreen platform, then every benchmark the command line selects.

int RunWindowBenchmarks(int argc, char** argv);
