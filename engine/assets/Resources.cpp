/*
 * Maps resource paths such as "Prefabs/Penguin" to files under two roots and keeps the templates
 * parsed from them. PathFault vets the text of a path, Find turns it into a file, trying the
 * overlay before the built-in root, and LoadTemplate parses that file and caches the result by
 * path. Loading may be entered again while a parse is running, so the paths in progress are
 * tracked to stop cycles and deep nesting. The functions share one process-wide state, and
 * changing the roots empties the cache.
 */
#include "engine/assets/Resources.h"

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "engine/assets/AssetError.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateParser.h"
#include "engine/core/Log.h"

namespace engine::assets {

namespace fs = std::filesystem;

namespace {

struct State {
    fs::path builtIn = "assets";
    fs::path overlay;
    // The transparent std::less<> lets a string_view be looked up without first building a string.
    std::map<std::string, std::unique_ptr<Template>, std::less<>> templates;
    std::set<std::string, std::less<>> loading;
};

State& TheState() {
    static State state;
    return state;
}

bool Inside(const fs::path& root, const fs::path& file) {
    std::error_code ec;
    const fs::path r = fs::weakly_canonical(root, ec);
    const fs::path f = fs::weakly_canonical(file, ec);
    if (ec) {
        return false;
    }
    // Compares whole elements of the resolved paths, so a root /data/assets does not hold
    // /data/assets2/x: the walk stops at "assets2" before the root is used up.
    auto [rootEnd, fileIt] = std::mismatch(r.begin(), r.end(), f.begin(), f.end());
    return rootEnd == r.end();
}

// What a file that is there but is not a regular file is, for Find's reason.
std::string NotRegular(const fs::file_status& status, const std::error_code& ec) {
    switch (status.type()) {
        case fs::file_type::directory:
            return "a folder";
        case fs::file_type::fifo:
            return "a FIFO";
        case fs::file_type::character:
        case fs::file_type::block:
            return "a device";
        case fs::file_type::socket:
            return "a socket";
        case fs::file_type::not_found:
            return "a link to nothing";
        default:
            return "something that cannot be examined" + (ec ? " (" + ec.message() + ")" : "");
    }
}

}  // namespace

std::string Resources::PathFault(std::string_view path) {
    if (path.empty()) {
        return "empty resource path";
    }
    if (path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos || path.find(':') != std::string_view::npos) {
        return "resource path \"" + std::string(path) + "\" must be relative and use '/'";
    }
    std::string_view rest = path;
    while (true) {
        const auto slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        // Splitting at '/' turns a trailing or doubled slash into an empty part, so "a/" and
        // "a//b" are refused just like "a/../b".
        if (part.empty() || part == "." || part == "..") {
            return "resource path \"" + std::string(path) + "\" leaves its root or has empty parts";
        }
        if (slash == std::string_view::npos) {
            return {};
        }
        rest = rest.substr(slash + 1);
    }
}

void Resources::SetRoots(fs::path builtIn, fs::path overlay) {
    TheState().builtIn = std::move(builtIn);
    TheState().overlay = std::move(overlay);
    // Cached templates are keyed by path alone, so those read from the old roots must go.
    ClearCache();
}

const fs::path& Resources::BuiltInRoot() {
    return TheState().builtIn;
}
const fs::path& Resources::OverlayRoot() {
    return TheState().overlay;
}

fs::path Resources::Find(std::string_view path, std::string_view extension, std::string* why) {
    std::string fault = PathFault(path);
    if (fault.empty()) {
        for (const fs::path* root : {&TheState().overlay, &TheState().builtIn}) {
            if (root->empty()) {
                continue;
            }
            // The extension is appended, not substituted: "Maps/a.b" with ".json" looks for
            // "Maps/a.b.json".
            const fs::path file = *root / (std::string(path) + std::string(extension));
            std::error_code ec;
            const fs::file_status status = fs::status(file, ec);
            if (status.type() == fs::file_type::not_found) {
                // A link to nothing is there, and as wrong as a folder; nothing at all is absent.
                if (!fs::is_symlink(fs::symlink_status(file, ec))) {
                    continue;
                }
            }
            if (!fs::is_regular_file(status)) {
                // A candidate that is there but cannot be read whole is refused, not passed over
                // for the next root's file: the one meant to be read is this one.
                fault = "resource \"" + std::string(path) + "\" is " + NotRegular(status, ec) +
                        ", not a regular file: " + file.string();
                break;
            }
            if (!Inside(*root, file)) {
                fault = "resource \"" + std::string(path) + "\" leads out of its root";
                break;
            }
            return file;
        }
        if (fault.empty()) {
            fault = "no resource \"" + std::string(path) + "\"";
        }
    }
    // The reason is written on failure alone; a found file returns above and leaves the caller's
    // string as it was.
    if (why) {
        *why = fault;
    }
    return {};
}

std::vector<std::string> Resources::ListTemplates(std::string_view folder) {
    if (std::string fault = PathFault(folder); !fault.empty()) {
        throw AssetError(std::string(folder), "", fault);
    }
    const std::string prefix = std::string(folder) + "/";
    std::set<std::string> names;  // sorted, and a name in both roots once
    for (const fs::path* root : {&TheState().overlay, &TheState().builtIn}) {
        if (root->empty()) {
            continue;
        }
        const fs::path dir = *root / std::string(folder);
        std::error_code ec;
        // A folder missing from one root is skipped; missing from both, it gives an empty list
        // rather than an error.
        if (!fs::is_directory(dir, ec) || !Inside(*root, dir)) {  // one that leads out is not read
            continue;
        }
        // Starts afresh for each root and counts entries that are not templates too. Exactly
        // kMaxFolderEntries entries pass; one more throws.
        std::size_t read = 0;
        // increment(ec) reports a failure through ec instead of throwing, which ends the loop. The
        // test after the loop covers that and a failed opening alike.
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            // Counted before anything is kept, so a huge folder costs neither time nor memory.
            if (++read > kMaxFolderEntries) {
                throw AssetError(dir.string(), "",
                                 "folder \"" + std::string(folder) + "\" holds more than " +
                                     std::to_string(kMaxFolderEntries) + " entries");
            }
            const std::string name = it->path().filename().string();
            constexpr std::string_view kJson = ".json";
            // The <= also drops a file called just ".json", which would leave an empty name.
            // "Penguin.json" keeps its first 12 - 5 = 7 characters.
            if (name.size() <= kJson.size() ||
                name.compare(name.size() - kJson.size(), kJson.size(), kJson) != 0) {
                continue;
            }
            std::string path = prefix + name.substr(0, name.size() - kJson.size());
            // A file name may hold characters that resource paths forbid, such as ':', and
            // LoadTemplate would refuse it.
            if (PathFault(path).empty()) {
                names.insert(std::move(path));
            }
        }
        if (ec) {
            throw AssetError(
                dir.string(), "",
                "folder \"" + std::string(folder) + "\" cannot be read: " + ec.message());
        }
    }
    // Find decides, as for loading: regular files only, overlay first, confined to the root.
    std::vector<std::string> found;
    for (const std::string& path : names) {
        if (!Find(path, ".json").empty()) {
            found.push_back(path);
        }
    }
    return found;
}

const Template& Resources::LoadTemplate(std::string_view path) {
    State& state = TheState();
    if (auto it = state.templates.find(path); it != state.templates.end()) {
        return *it->second;
    }
    std::string why;
    const fs::path file = Find(path, ".json", &why);
    if (file.empty()) {
        throw AssetError(std::string(path), "", why);
    }
    // If parsing A requests B and parsing B requests A, the second request for A finds it in
    // progress and not yet cached, so it ends here instead of recursing.
    if (state.loading.count(path)) {
        throw AssetError(file.string(), "",
                         "template \"" + std::string(path) + "\" contains itself");
    }
    // The set holds the files whose parsing has not finished, so with kMaxNesting of them open the
    // next one is refused.
    if (state.loading.size() >= kMaxNesting) {
        throw AssetError(file.string(), "",
                         "templates placed inside each other nest deeper than " +
                             std::to_string(kMaxNesting) + " files");
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        throw AssetError(file.string(), "", "cannot be read");
    }
    state.loading.insert(std::string(path));
    try {
        TemplateParser parser(ComponentRegistry::Global(), file.string());
        auto loaded = std::make_unique<Template>(parser.ParseText(text.str(), std::string(path)));
        state.loading.erase(state.loading.find(path));
        return *state.templates.emplace(std::string(path), std::move(loaded)).first->second;
    } catch (...) {
        // A failed parse is not cached; with its path removed from the set, a later call reads the
        // file again.
        state.loading.erase(state.loading.find(path));
        throw;
    }
}

// Suits callers that can go on without the template: an AssetError is logged and becomes null,
// while other exceptions pass through.
const Template* Resources::Load(std::string_view path) {
    try {
        return &LoadTemplate(path);
    } catch (const AssetError& e) {
        core::Log::Error(e.what());
        return nullptr;
    }
}

// Destroys the templates, so references and pointers obtained from LoadTemplate and Load must not
// be used afterwards. The set of paths in progress is left alone.
void Resources::ClearCache() {
    TheState().templates.clear();
}

}  // namespace engine::assets
