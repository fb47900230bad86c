#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine::platform {

/// The stand-in of the outside social network service whose app events the game reports its
/// won levels to. There is no service here: it records every call it was asked (tests read
/// `Calls()`) and writes one JSON line per call to a log file when given one (a run's is
/// "social.jsonl" in its data folder):
///
///     {"call":"initialize","ok":true,"frame":0}
///     {"call":"activate","frame":0}
///     {"call":"event","event":"level_achieved","parameters":{"to":1},"frame":250}
///
/// Initialising succeeds unless a test says otherwise (SetInitializeSucceeds). Nothing it does
/// can fail toward its caller: a log that cannot be written is a warning.
class SocialService {
public:
    SocialService() = delete;

    /// The standard app event the service publishes for a level the player achieved.
    static constexpr std::string_view kAchievedLevelEvent = "level_achieved";

    /// Parameters of an app event: string keys to whole numbers.
    using Parameters = std::map<std::string, int, std::less<>>;

    /// One call the service was asked, as recorded.
    struct Call {
        enum class Kind : unsigned char { Initialize, ActivateApp, LogAppEvent };
        Kind kind = Kind::Initialize;
        /// Whether the initialisation succeeded (Initialize only).
        bool succeeded = false;
        /// The app event's name and parameters (LogAppEvent only).
        std::string eventName;
        Parameters parameters;

        bool operator==(const Call&) const = default;
    };

    /// Whether an initialisation has succeeded since the start or the last Reset.
    static bool IsInitialized();
    /// Initialises the service, then calls `onInitComplete` (when given) whether or not it
    /// succeeded: the callback asks IsInitialized. The stand-in completes at once.
    static void Initialize(const std::function<void()>& onInitComplete);
    /// Tells the service that the app was activated (started or brought back).
    static void ActivateApp();
    /// An app event named `eventName` with `parameters`.
    static void LogAppEvent(std::string_view eventName, const Parameters& parameters);

    /// Every call since the start or the last Reset, in order.
    static const std::vector<Call>& Calls();
    /// Forgets the calls and the initialisation, as a new process would start (the log file and
    /// the test switch are kept).
    static void Reset();

    /// Test switch: whether Initialize succeeds while the service is not yet initialised (true by
    /// default). It lasts until set again.
    static void SetInitializeSucceeds(bool succeeds);
    static bool InitializeSucceeds();

    /// Starts the JSON lines log afresh in `file` (an empty path stops logging); a file that
    /// cannot be written is reported with a warning and nothing is logged.
    static void SetLogFile(const std::filesystem::path& file);
};

}  // namespace engine::platform
