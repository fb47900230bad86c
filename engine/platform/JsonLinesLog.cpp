#include "engine/platform/JsonLinesLog.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine::platform {

void JsonLinesLog::Open(const std::filesystem::path& file) {
    Close();
    if (file.empty()) {
        return;
    }
    _out.open(file, std::ios::trunc);
    if (!_out) {
        core::Log::Warning("cannot write the " + _what + " " + file.string());
        Close();
        return;
    }
    _file = file;
}

void JsonLinesLog::Close() {
    _out.close();
    _out.clear();
    _file.clear();
}

void JsonLinesLog::Write(std::string_view line) {
    if (!_out.is_open()) {
        return;
    }
    _out.write(line.data(), static_cast<std::streamsize>(line.size()));
    _out.put('\n');
    _out.flush();
    if (!_out) {
        // A full disk or a file taken away: said once, then the log stops.
        core::Log::Warning("cannot write the " + _what + " " + _file.string());
        Close();
    }
}

void JsonLinesLog::WriteStamped(nlohmann::ordered_json line) {
    if (!IsOpen()) {
        return;
    }
    line["frame"] = core::Time::FrameCount();
    // Names come from the game; a broken one is written, not refused.
    Write(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

}  // namespace engine::platform
