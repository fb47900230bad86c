#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine::platform {

/// The stand-in of the outside analytics service the game reports its levels to. There is no
/// service here: it records every call it was asked (tests read `Calls()`) and writes one JSON
/// line per call to a log file when given one (a run's is "analytics.jsonl" in its data folder):
///
///     {"call":"initialize","frame":0}
///     {"call":"design","event":"LevelStart0","frame":12}
///     {"call":"progression","status":"start","progression1":"0.1.0","progression2":"0000","frame":12}
///
/// Nothing it does can fail toward its caller: a log that cannot be written is a warning.
class AnalyticsService {
public:
    AnalyticsService() = delete;

    /// The progression statuses of a progression event.
    enum class ProgressionStatus : unsigned char { Start, Complete, Fail };

    /// One call the service was asked, as recorded.
    struct Call {
        enum class Kind : unsigned char { Initialize, Design, Progression };
        Kind kind = Kind::Initialize;
        /// The design event's name (Design only).
        std::string eventName;
        /// The progression's status and two strings (Progression only).
        ProgressionStatus status = ProgressionStatus::Start;
        std::string progression1;
        std::string progression2;

        bool operator==(const Call&) const = default;
    };

    /// Starts the service; later events count as initialised ones.
    static void Initialize();
    /// Whether Initialize was called since the start or the last Reset.
    static bool IsInitialized();
    /// A design event named `eventName` ("LevelWin12").
    static void NewDesignEvent(std::string_view eventName);
    /// A progression event: `status` of the progression named by its two strings.
    static void NewProgressionEvent(ProgressionStatus status, std::string_view progression1,
                                    std::string_view progression2);

    /// Every call since the start or the last Reset, in order.
    static const std::vector<Call>& Calls();
    /// Forgets the calls and the initialisation, as a new process would start (the log file is
    /// kept).
    static void Reset();

    /// Starts the JSON lines log afresh in `file` (an empty path stops logging); a file that
    /// cannot be written is reported with a warning and nothing is logged.
    static void SetLogFile(const std::filesystem::path& file);

    /// The status as the log writes it ("start", "complete", "fail").
    static const char* Name(ProgressionStatus status);
};

}  // namespace engine::platform
