/*
 * Reads the command line, then hands the options to one mode, the level check, the benchmark or
 * else a plain run, and returns that mode's exit code to the shell.
 */
#include <iostream>

#include "app/App.h"
#include "app/BenchmarkRun.h"
#include "app/CommandLine.h"
#include "app/LevelCheckRun.h"

int main(int argc, char** argv) {
    const floerunner::ParsedCommandLine parsed = floerunner::CommandLine::Parse(argc, argv);
    if (!parsed.options) {
        return parsed.exitCode;
    }
    const floerunner::Options& options = *parsed.options;
    if (!options.checkLevel.empty()) {
        return floerunner::LevelCheckRun(options).Run(std::cout);
    }
    if (options.benchmark) {
        return floerunner::BenchmarkRun(options).Run(std::cout);
    }
    return floerunner::App(options).Run();
}
