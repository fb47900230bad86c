#include "engine/assets/JsonReader.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/assets/AssetError.h"
#include "engine/assets/JsonPath.h"

namespace engine::assets {

namespace {

using Json = nlohmann::json;

// nlohmann's what() is "[json.exception.parse_error.101] parse error at line 1, column 9: syntax
// error while parsing ..."; the pointer says where, so only the fault itself is kept.
std::string ReasonOf(const std::exception& e) {
    const std::string what = e.what();
    const auto syntax = what.find("syntax error");
    if (syntax != std::string::npos) {
        return what.substr(syntax);
    }
    const auto front = what.find("] ");
    return front == std::string::npos ? what : what.substr(front + 2);
}

// Builds the document with nlohmann's own builder while it follows the path of the element being
// read, so that a fault can name its pointer. After a finished element the fault lies in the
// next one: the next index of an array, or the object itself (a key is missing or malformed).
class TrackingReader final : public nlohmann::json_sax<Json> {
public:
    explicit TrackingReader(Json& document) : _builder(document, false) {}

    /// Where reading stopped and why.
    const std::string& FaultPointer() const { return _pointer; }
    const std::string& FaultReason() const { return _reason; }
    /// Records a fault at the element being read.
    void Stop(std::string reason) {
        _reason = std::move(reason);
        _pointer = CurrentPath().String();
    }

    bool null() override {
        Value();
        return _builder.null();
    }
    bool boolean(bool v) override {
        Value();
        return _builder.boolean(v);
    }
    bool number_integer(number_integer_t v) override {
        Value();
        return _builder.number_integer(v);
    }
    bool number_unsigned(number_unsigned_t v) override {
        Value();
        return _builder.number_unsigned(v);
    }
    bool number_float(number_float_t v, const string_t& s) override {
        Value();
        return _builder.number_float(v, s);
    }
    bool string(string_t& v) override {
        Value();
        return _builder.string(v);
    }
    bool binary(binary_t& v) override {
        Value();
        return _builder.binary(v);
    }
    bool start_object(std::size_t n) override { return Open(false) && _builder.start_object(n); }
    bool key(string_t& k) override {
        Level& level = _levels.back();
        level.key = k;
        level.hasKey = true;
        level.finished = false;
        return _builder.key(k);
    }
    bool end_object() override {
        Close();
        return _builder.end_object();
    }
    bool start_array(std::size_t n) override { return Open(true) && _builder.start_array(n); }
    bool end_array() override {
        Close();
        return _builder.end_array();
    }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& e) override {
        Stop(ReasonOf(e));
        return false;
    }

private:
    struct Level {
        bool isArray = false;
        std::size_t begun = 0;  // elements of an array begun so far
        std::string key;
        bool hasKey = false;
        bool finished = false;  // the last element begun is read
    };

    JsonPath CurrentPath() const {
        JsonPath path;
        for (const Level& l : _levels) {
            if (l.isArray) {
                path = path.Index(l.finished || l.begun == 0 ? l.begun : l.begun - 1);
            } else if (l.hasKey && !l.finished) {
                path = path.Key(l.key);
            }
        }
        return path;
    }
    void Begin() {
        if (!_levels.empty() && _levels.back().isArray) {
            ++_levels.back().begun;
            _levels.back().finished = false;
        }
    }
    void Finish() {
        if (!_levels.empty()) {
            _levels.back().finished = true;
        }
    }
    void Value() {
        Begin();
        Finish();
    }
    // Stops before the element that would nest too deep, so the depth of what is kept (and of
    // everything that later walks it) stays bounded.
    bool Open(bool isArray) {
        Begin();
        if (_levels.size() >= static_cast<std::size_t>(JsonReader::kMaxDepth)) {
            Stop("nested deeper than " + std::to_string(JsonReader::kMaxDepth) + " levels");
            return false;
        }
        Level level;
        level.isArray = isArray;
        _levels.push_back(level);
        return true;
    }
    void Close() {
        _levels.pop_back();
        Finish();
    }

    nlohmann::detail::json_sax_dom_parser<Json> _builder;
    std::vector<Level> _levels;
    std::string _pointer;
    std::string _reason;
};

}  // namespace

Json JsonReader::Read(std::string_view text, const std::string& file) {
    Json document;
    TrackingReader reader(document);
    try {
        if (Json::sax_parse(text, &reader)) {
            return document;
        }
    } catch (const Json::exception& e) {
        reader.Stop(ReasonOf(e));
    }
    throw AssetError(file, reader.FaultPointer(), reader.FaultReason());
}

}  // namespace engine::assets
