#include "app/App.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    const floerunner::ParsedCommandLine parsed = floerunner::CommandLine::Parse(argc, argv);
    if (!parsed.options) {
        return parsed.exitCode;
    }
    return floerunner::App(*parsed.options).Run();
}
