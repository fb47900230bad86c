/*
 * Turns a level file into a report and prints it. Check reads the text, passes it to Faults for
 * the static checks, and lets LevelPlay run it only if those say that it can be placed; extra runs
 * for the ramp follow only after a first play that was placed. Each step that fails returns the
 * report as filled so far, so Print looks at instantiated before it touches the play. Text that
 * comes from the level file is escaped on printing, which keeps each fault on a single line.
 */
#include "tools/level_check/LevelCheck.h"

#include <fstream>
#include <iomanip>
#include <optional>
#include <ostream>
#include <sstream>

#include "engine/assets/Resources.h"
#include "engine/assets/TemplateParser.h"
#include "engine/audio/RegisterAudioComponents.h"
#include "engine/physics/RegisterPhysicsComponents.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/ui/RegisterUiComponents.h"
#include "game/RegisterGameComponents.h"
#include "tools/level_check/FaultList.h"
#include "tools/level_check/LevelPlay.h"
#include "tools/level_check/LevelRules.h"
#include "tools/level_check/Shortened.h"
#include "tools/level_check/TemplateFaults.h"

namespace floerunner::tools {

namespace {

namespace fs = std::filesystem;
using engine::assets::Resources;

// Bytes of the list of what hit the ship that the report shows: names come from the file.
constexpr std::size_t kMostHits = 4000;

// Every component a level can hold, as a run registers them.
void RegisterComponents() {
    engine::physics::RegisterPhysicsComponents();
    engine::render::RegisterRenderComponents();
    engine::audio::RegisterAudioComponents();
    engine::ui::RegisterUiComponents();
    FloeRunner::RegisterGameComponents();
}

// The built-in assets as the only root while the level is looked at; the roots found are put
// back afterwards.
class CheckRoots {
public:
    // Both current roots are copied in the initializer list, before the body replaces them.
    // Restoring in the destructor covers every way out of the scope, exceptions included.
    explicit CheckRoots(const fs::path& builtInAssets)
        : _builtIn(Resources::BuiltInRoot()), _overlay(Resources::OverlayRoot()) {
        Resources::SetRoots(builtInAssets);
    }
    ~CheckRoots() { Resources::SetRoots(_builtIn, _overlay); }
    CheckRoots(const CheckRoots&) = delete;
    CheckRoots& operator=(const CheckRoots&) = delete;

private:
    fs::path _builtIn;
    fs::path _overlay;
};

// The file's text; none, with the fault added, when it cannot be read. No more is read than a
// template may be, and one byte to tell that it is larger.
std::optional<std::string> ReadLevel(const fs::path& file, std::vector<LevelFault>& faults) {
    // With an error code the call does not throw. A missing file gives a status that is not a
    // regular file either, so the branch below tells the two apart.
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (!fs::is_regular_file(status)) {
        faults.push_back(
            LevelFault{"", fs::exists(status) ? "not a regular file" : "no such file"});
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) {
        faults.push_back(LevelFault{"", "cannot be read"});
        return std::nullopt;
    }
    std::string text;
    char chunk[1 << 16];
    // The last read usually comes up short and sets the fail state, yet gcount still gives its
    // bytes, so the loop tests the count and not the stream. Size is tested before each read: an
    // oversized file ends up over the limit by at most one chunk, and stays recognizable as too
    // large.
    while (text.size() <= engine::assets::TemplateParser::kMaxExpandedBytes &&
           in.read(chunk, sizeof chunk).gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    // Reaching the end of the file does not set the bad state, so this catches real read errors
    // only.
    if (in.bad()) {
        faults.push_back(LevelFault{"", "cannot be read"});
        return std::nullopt;
    }
    return text;
}

// `text` on one line, its control characters written as escapes.
std::string OneLine(std::string_view text) {
    std::string line;
    for (const char c : text) {
        // Where char is signed, bytes of UTF-8 text from 0x80 up are negative and would pass as
        // below 0x20. The cast keeps them out of the escapes.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n') {
            line += "\\n";
        } else if (c == '\t') {
            line += "\\t";
        } else if (u < 0x20 || u == 0x7F) {
            static const char* const kHex = "0123456789abcdef";
            line += "\\x";
            // High half first, then low: byte 0x1B becomes \x1b.
            line += kHex[u >> 4];
            line += kHex[u & 0xF];
        } else {
            line += c;
        }
    }
    return line;
}

std::string Counted(int count, const char* what) {
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

// One line: how the run ended and what hit the ship.
void PrintRun(const bot::RunResult& run, std::ostream& out) {
    // A stream of its own keeps the fixed one-decimal format from sticking to the caller's stream.
    std::ostringstream seconds;
    seconds << std::fixed << std::setprecision(1) << run.seconds << " s";
    // Whether the run ended is asked first, so a win flag on an unfinished run is not printed as a
    // win.
    if (!run.ended) {
        out << "not finished: no end window after " << seconds.str();
    } else if (run.won) {
        out << "won, " << Counted(run.stars, "star") << ", "
            << Counted(run.crowdAtFinish, "penguin") << " at the finish, " << seconds.str();
    } else {
        out << "lost, " << seconds.str();
    }
    if (run.hits.empty()) {
        out << "; nothing hit the ship\n";
        return;
    }
    std::string hits;
    for (const std::string& hit : run.hits) {
        hits += (hits.empty() ? "" : ", ") + hit;
    }
    // The cut comes before the escaping, so the limit counts raw bytes; one control byte can still
    // grow to four characters in the output.
    out << "; hit by: " << OneLine(Shortened(hits, kMostHits)) << '\n';
}

}  // namespace

LevelReport LevelCheck::Check(const fs::path& file, const fs::path& builtInAssets,
                              std::uint32_t seed, int randomRuns) {
    LevelReport report;
    report.file = file;
    const std::optional<std::string> text = ReadLevel(file, report.faults);
    if (!text) {
        return report;
    }
    bool placeable = false;
    // Nothing is lost by the assignment: ReadLevel adds a fault only when it returns no text.
    report.faults = Faults(*text, file.string(), builtInAssets, &placeable);
    // The placeable flag decides, not an empty fault list, so a level with faults can still be
    // played.
    if (!placeable) {
        return report;
    }
    LevelPlay::Outcome outcome = LevelPlay::Play(*text, file.string(), builtInAssets, seed);
    // The play can refuse a level that Faults let through, such as one that places itself under
    // the name it has in the play. The reason then becomes the last fault, and instantiated stays
    // false.
    if (!outcome.placed) {
        report.faults.push_back(LevelFault{"", outcome.refusal});
        return report;
    }
    report.instantiated = true;
    report.play = std::move(outcome.run);
    if (randomRuns > 0) {
        LevelReport::Ramp ramp;
        ramp.unsteered =
            LevelPlay::Play(*text, file.string(), builtInAssets, seed, bot::Bot::Steering::None)
                .run;
        ramp.randomRuns = randomRuns;
        for (int run = 0; run < randomRuns; ++run) {
            // Three runs steer with seeds 1, 2 and 3 while the level's own seed stays the same, so
            // the runs differ by steering alone and a repeated check uses the same seeds.
            const auto steeringSeed = static_cast<std::uint32_t>(run + 1);
            const LevelPlay::Outcome random =
                LevelPlay::Play(*text, file.string(), builtInAssets, seed,
                                bot::Bot::Steering::Random, steeringSeed);
            ramp.randomWins += random.run.won ? 1 : 0;
        }
        report.ramp = std::move(ramp);
    }
    return report;
}

std::vector<LevelFault> LevelCheck::Faults(std::string_view text, const std::string& file,
                                           const fs::path& builtInAssets, bool* placeable) {
    RegisterComponents();
    // Declared before the level, so it is destroyed after it: the built-in root holds for as long
    // as the level is in use, and the old roots are back when the caller goes on to the play.
    const CheckRoots roots(builtInAssets);
    FaultList faults;
    const TemplateFaults level(text, file, faults);
    // The order matters: the rules run only on a loaded level, and before Clean is asked, so a
    // level that is not clean still gets its rule faults listed.
    const bool placed = level.Loaded() && LevelRules::Check(level, faults) && level.Clean();
    if (placeable) {
        *placeable = placed;
    }
    return faults.Take();
}

void LevelCheck::Print(const LevelReport& report, std::ostream& out) {
    const std::string file = OneLine(report.file.string());
    for (const LevelFault& fault : report.faults) {
        out << file << ": " << (fault.pointer.empty() ? "" : OneLine(fault.pointer) + ": ")
            << OneLine(fault.message) << '\n';
    }
    // The ramp needs no check of its own here, since Check fills it only after setting
    // instantiated.
    if (!report.instantiated) {
        out << "not played: the game cannot place the level\n";
        return;
    }
    PrintRun(report.play, out);
    if (report.ramp) {
        out << "without steering: ";
        PrintRun(report.ramp->unsteered, out);
        out << "random steering: won " << report.ramp->randomWins << " of "
            << report.ramp->randomRuns << '\n';
    }
}

}  // namespace floerunner::tools
