/*
 * Declares every option with CLI11, checks the values and yields either a filled Options or an
 * exit code. The helpers at the top are validators in CLI11's form: they return an empty string to
 * accept a value and a message to refuse it. Parse binds the options to a local Options, lets
 * CLI11 fill it, and then handles what validators on a single value cannot: recording in a
 * headless run, and splitting the size into width and height.
 */
#include "app/CommandLine.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <string_view>
#include <system_error>

#include <CLI/CLI.hpp>

#include "engine/assets/Resources.h"

namespace floerunner {

namespace {

namespace fs = std::filesystem;

// Files are read and written whole: a FIFO or a device would block or never end.
std::string RegularFile(const std::string& path) {
    // The error_code overload keeps a failed lookup from throwing; the failure shows in the status
    // instead.
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) {
        return "no such file: " + path;
    }
    return fs::is_regular_file(status) ? std::string() : "not a regular file: " + path;
}

// For files the program writes: a missing one is fine, since it will be created, but something
// else under that name is refused.
std::string AbsentOrRegularFile(const std::string& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    return !fs::exists(status) || fs::is_regular_file(status) ? std::string()
                                                              : "not a regular file: " + path;
}

// A frame time is a finite number of seconds; CLI11's Range lets NaN through.
std::string FrameTime(const std::string& text) {
    float dt = 0.0f;
    // NaN makes both range comparisons false, so only the isfinite test stops it.
    if (!CLI::detail::lexical_cast(text, dt) || !std::isfinite(dt) || dt < 0.0001f || dt > 1.0f) {
        return "expected a frame time from 0.0001 to 1 seconds, got \"" + text + "\"";
    }
    return {};
}

// A whole number from `least` to `most`. CLI11's own ranges print the largest double in full
// (hundreds of digits); this says the range in words. The text is read as CLI11 reads an integer.
std::function<std::string(const std::string&)> WholeNumber(std::int64_t least, std::int64_t most) {
    // The bounds are captured by value because the returned function outlives this call. Reading
    // into 64 bits lets the seed's upper bound fit and keeps a negative number negative, so -1 is
    // refused instead of wrapping round.
    return [least, most](const std::string& text) -> std::string {
        std::int64_t n = 0;
        if (CLI::detail::lexical_cast(text, n) && n >= least && n <= most) {
            return {};
        }
        return "must be a whole number from " + std::to_string(least) + " to " +
               std::to_string(most) + ", got \"" + text + "\"";
    };
}

// A resource path, named without its ".json"; whether the scene is there, and whether it loads,
// the session says.
std::string ScenePath(const std::string& text) {
    if (std::string fault = engine::assets::Resources::PathFault(text); !fault.empty()) {
        return fault;
    }
    constexpr std::string_view kJson = ".json";
    // For "scenes/Main.json", 16 characters, the comparison starts at 11 and the message suggests
    // "scenes/Main". The size test keeps the subtraction from wrapping on short text.
    if (text.size() > kJson.size() &&
        text.compare(text.size() - kJson.size(), kJson.size(), kJson) == 0) {
        return "a resource path names no file extension: use \"" +
               text.substr(0, text.size() - kJson.size()) + "\", not \"" + text + "\"";
    }
    return {};
}

}  // namespace

// CLI11 keeps references to the fields of `o`, so `o` must live until parsing is done, and an
// option not given leaves the default from Options. On every early return `options` stays empty,
// which tells the caller to exit with exitCode.
ParsedCommandLine CommandLine::Parse(int argc, const char* const* argv) {
    Options o;
    CLI::App cli{"FloeRunner: sail the frozen sea, break the ice, bring the penguins home.",
                 "floerunner"};
    cli.add_option("--scene", o.scene, "resource path of the scene to load (default scenes/Main)")
        ->check(ScenePath);
    cli.add_flag("--headless", o.headless, "run without a window or sound device");
    std::string size;
    cli.add_option("--size", size, "screen size in pixels, WxH (default 540x960)")
        ->check([](const std::string& text) -> std::string {
            int w = 0;
            int h = 0;
            char x = 0;
            char rest = 0;
            // The trailing %c catches leftover text: "540x960" converts 3 items and passes,
            // "540x960p" converts 4 and "540x" only 2, so both are refused.
            const bool parsed = std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) == 3;
            if (!parsed || x != 'x' || w < 16 || h < 16 || w > 8192 || h > 8192) {
                return "expected WIDTHxHEIGHT, each from 16 to 8192, got \"" + text + "\"";
            }
            return {};
        });
    cli.add_option("--screenshot", o.screenshot, "write the last frame as a PNG file")
        ->check(AbsentOrRegularFile);
    cli.add_option("--frames", o.frames, "run this many frames, then quit the normal way")
        ->check(WholeNumber(0, std::numeric_limits<int>::max()));
    cli.add_option("--dt", o.dt,
                   "fixed frame time in seconds (default: the clock in a window, 1/60 headless)")
        ->check(FrameTime);
    cli.add_option("--seed", o.seed, "seed of the random generator, for a repeatable run")
        ->check(WholeNumber(0, std::numeric_limits<unsigned>::max()));
    cli.add_option("--data-dir", o.dataDir, "folder of the stored settings (default: user data)");
    cli.add_option("--assets-overlay", o.assetsOverlay,
                   "folder searched for resources before the built-in assets")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--input", o.input, "play this input script")->check(RegularFile);
    cli.add_option("--record", o.record, "write the input of live play as an input script")
        ->check(AbsentOrRegularFile);
    cli.add_option("--dump-state", o.dumpState, "write the scene's state as JSON at exit")
        ->check(AbsentOrRegularFile);
    // The pointer is kept so that --trace-every can require this option.
    auto* trace = cli.add_option("--trace", o.trace, "write the scene's state as JSON lines")
                      ->check(AbsentOrRegularFile);
    cli.add_option("--trace-every", o.traceEvery, "frames between trace lines")
        ->check(WholeNumber(1, std::numeric_limits<int>::max()))
        ->needs(trace);
    cli.add_option("--level", o.level, "start at this level (stored as the progress)")
        ->check(WholeNumber(0, std::numeric_limits<int>::max()));
    auto* autoplay = cli.add_flag("--autoplay", o.autoplay,
                                  "the bot plays: taps, steers, presses NEXT and RETRY");
    // A name given as text is looked up at once, so --input has to be added before this line; the
    // same holds for --record below.
    autoplay->excludes("--input");
    auto* benchmark = cli.add_flag(
        "--benchmark", o.benchmark,
        "play one level headless with the bot and print what it cost as JSON (docs/cli.md)");
    // The bot supplies the input in a benchmark, so other sources of input are refused.
    benchmark->excludes(autoplay)->excludes("--input")->excludes("--record");
    cli.add_flag("--draw", o.draw, "with --benchmark: draw every frame offscreen")
        ->needs(benchmark);
    cli.add_option("--repeats", o.repeats,
                   "with --benchmark: play the level this many times (default 3)")
        ->check(WholeNumber(1, 100))
        ->needs(benchmark);
    // Excluding the other two modes means that the caller's choice of mode never has to settle a
    // conflict.
    auto* checkLevel =
        cli.add_option("--check-level", o.checkLevel,
                       "check a level file, then play it with the bot; exit 0 when it can be won, "
                       "1 when the bot cannot win it, 2 when it has faults")
            ->check(RegularFile)
            ->excludes(benchmark)
            ->excludes(autoplay);
    // The least accepted value is 1, because the default 0 stands for no ramp.
    cli.add_option("--ramp", o.ramp,
                   "with --check-level: also play the level without steering and N times "
                   "steered at random, and say how many of those were won")
        ->check(WholeNumber(1, 1000))
        ->needs(checkLevel);

    ParsedCommandLine result;
    try {
        // CallForHelp derives from ParseError, so it must be caught first; otherwise --help would
        // end as an error with code 2.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::fputs(cli.help().c_str(), stdout);
        return result;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "floerunner: %s\n", e.what());
        result.exitCode = 2;
        return result;
    }
    if (!o.record.empty() && o.headless) {
        std::fprintf(stderr,
                     "floerunner: --record: there is no live input to record with --headless\n");
        result.exitCode = 2;
        return result;
    }
    if (!size.empty()) {
        // The validator has already accepted this text, so both numbers convert; without --size
        // the defaults remain.
        std::sscanf(size.c_str(), "%dx%d", &o.width, &o.height);
    }
    result.options = o;
    return result;
}

}  // namespace floerunner
