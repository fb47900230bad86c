// The report: its exit code and the plain lines it prints.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tools/level_check/LevelCheck.h"

namespace floerunner::testing {
namespace {

using tools::LevelCheck;
using tools::LevelFault;
using tools::LevelReport;

// Every play value is filled in and no fault is added, so a test changes just the part it is
// about. The hits are set for lost runs too. 152.26 has two decimals to show the rounding: it must
// print as 152.3.
LevelReport Played(bool won, bool ended = true) {
    LevelReport report;
    report.file = "my/Level.json";
    report.instantiated = true;
    report.play.ended = ended;
    report.play.won = won;
    report.play.stars = won ? 3 : 0;
    report.play.crowdAtFinish = won ? 84 : 0;
    report.play.seconds = 152.26;
    report.play.hits = {"iceberg \"Berg 1\"", "geyser \"Geyser 2\""};
    return report;
}

std::string Printed(const LevelReport& report) {
    std::ostringstream out;
    LevelCheck::Print(report, out);
    return out.str();
}

// Faults outrank the run: a won play gives 0 on its own, but 2 as soon as one fault is listed.
TEST(LevelReport, ExitCodeSaysFaultsThenTheBotsRun) {
    EXPECT_EQ(Played(true).ExitCode(), 0);
    EXPECT_EQ(Played(false).ExitCode(), 1);
    // A run marked won that never ended still counts as not won, so the code is 1.
    EXPECT_EQ(Played(true, false).ExitCode(), 1);
    LevelReport faulty = Played(true);
    faulty.faults.push_back(LevelFault{"/children/3/position", "off the track"});
    EXPECT_EQ(faulty.ExitCode(), 2);
    LevelReport unplaced;
    unplaced.faults.push_back(LevelFault{"", "no such file"});
    EXPECT_EQ(unplaced.ExitCode(), 2);
}

TEST(LevelReport, PrintsEachFaultThenThePlay) {
    LevelReport report = Played(true);
    report.faults.push_back(
        LevelFault{"/children/3/components/0/_multiplierValue", "expected a whole number"});
    // With an empty pointer the line goes straight from the file name to the message, without a
    // second colon.
    report.faults.push_back(LevelFault{"", "more than 100 faults; the rest are not listed"});
    EXPECT_EQ(Printed(report),
              "my/Level.json: /children/3/components/0/_multiplierValue: expected a whole number\n"
              "my/Level.json: more than 100 faults; the rest are not listed\n"
              "won, 3 stars, 84 penguins at the finish, 152.3 s; hit by: iceberg \"Berg 1\", "
              "geyser \"Geyser 2\"\n");
}

TEST(LevelReport, PrintsLostUnfinishedAndUnplayedRuns) {
    EXPECT_EQ(Printed(Played(false)),
              "lost, 152.3 s; hit by: iceberg \"Berg 1\", geyser \"Geyser 2\"\n");
    LevelReport unfinished = Played(false, false);
    unfinished.play.hits.clear();
    EXPECT_EQ(Printed(unfinished),
              "not finished: no end window after 152.3 s; nothing hit the ship\n");
    // A count of exactly 1 drops the plural "s", for stars and penguins alike.
    LevelReport single = Played(true);
    single.play.stars = 1;
    single.play.crowdAtFinish = 1;
    single.play.hits.clear();
    EXPECT_EQ(Printed(single),
              "won, 1 star, 1 penguin at the finish, 152.3 s; nothing hit the ship\n");
    // Nothing sets instantiated here, so the report must end after the fault with the "not played"
    // line and print no play.
    LevelReport unplayed;
    unplayed.file = "x.json";
    unplayed.faults.push_back(LevelFault{"", "no such file"});
    EXPECT_EQ(Printed(unplayed),
              "x.json: no such file\nnot played: the game cannot place the level\n");
}

// Line breaks inside the pointer and the message must come out as the two characters \n. The
// faults go into the report directly, not through a FaultList, so Print gets the long message
// uncut.
TEST(LevelReport, KeepsEachFaultOnOneLine) {
    LevelReport report;
    report.file = "x.json";
    report.faults.push_back(
        LevelFault{"/a\nb", "unknown key \"k\n\x01\"" + std::string(5000, 'k')});
    const std::string printed = Printed(report);
    // The first line is taken with its line break. What follows must be exactly the closing line,
    // which shows that no raw break got through.
    const std::string first = printed.substr(0, printed.find('\n') + 1);
    EXPECT_EQ(printed.substr(first.size()), "not played: the game cannot place the level\n");
    EXPECT_EQ(first.rfind("x.json: /a\\nb: unknown key \"k\\n\\x01\"kkk", 0), 0u) << first;
}

}  // namespace
}  // namespace floerunner::testing
