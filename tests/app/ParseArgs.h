#pragma once

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace floerunner::testing {

/// The command line `floerunner ARGS...` read as the program reads it.
inline ParsedCommandLine ParseArgs(std::vector<std::string> args) {
    args.insert(args.begin(), "floerunner");
    std::vector<const char*> argv;
    for (const auto& a : args) {
        argv.push_back(a.c_str());
    }
    return CommandLine::Parse(static_cast<int>(argv.size()), argv.data());
}

}  // namespace floerunner::testing
