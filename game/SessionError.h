#pragma once

#include <stdexcept>
#include <string>

namespace FloeRunner {

/// A game session that cannot open or close as asked: a bad file or argument, no display, no
/// drawing. what() is one line that names the file or the argument and what is wrong.
class SessionError : public std::runtime_error {
public:
    explicit SessionError(const std::string& message, bool noDisplay = false)
        : std::runtime_error(message), _noDisplay(noDisplay) {}

    /// The window could not be opened: a headless session would run.
    bool NoDisplay() const { return _noDisplay; }

private:
    bool _noDisplay;
};

}  // namespace FloeRunner
