#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine::assets {

class Template;

/// Finds and loads resources by path ("Levels/Level_3") from the asset roots: an overlay root
/// (mods, tests), searched first, and the built-in root. A resource path is relative, uses '/',
/// and cannot leave its root ("..", absolute paths and links out of the root are refused).
class Resources {
public:
    /// Most templates that may be loading at once, each placed inside the one before: the
    /// nesting of files, which costs stack while they load. Real ones nest two or three deep.
    static constexpr std::size_t kMaxNesting = 16;

    /// Empty when `path` is a well-formed resource path (relative, '/' between names, no empty,
    /// "." or ".." parts), else what is wrong with it.
    static std::string PathFault(std::string_view path);

    /// Sets the roots and forgets every loaded template. An empty overlay means none.
    static void SetRoots(std::filesystem::path builtIn, std::filesystem::path overlay = {});
    static const std::filesystem::path& BuiltInRoot();
    static const std::filesystem::path& OverlayRoot();

    /// The file of a resource, overlay first; empty when there is none, with the reason in `why`.
    static std::filesystem::path Find(std::string_view path, std::string_view extension,
                                      std::string* why = nullptr);

    /// The template at `path` (file `path` + ".json"), loaded once and kept. Throws AssetError,
    /// also when the template contains itself or templates nest deeper than kMaxNesting.
    static const Template& LoadTemplate(std::string_view path);
    /// As LoadTemplate, but logs the error and returns null.
    static const Template* Load(std::string_view path);

    /// Most entries ListTemplates reads from one folder of a root; real folders hold dozens.
    static constexpr std::size_t kMaxFolderEntries = 10000;

    /// The resource paths ("Levels/Level_0") of the templates directly inside `folder`, the
    /// overlay's and the built-in root's together, each once, in byte order: those that
    /// LoadTemplate would find (a regular ".json" file inside its root; a name whose overlay
    /// file leads out of its root is left out). A folder missing from a root adds nothing.
    /// Throws AssetError naming the folder when its path is malformed, when it cannot be read, or
    /// when a root's folder holds more than kMaxFolderEntries entries. Reads the disk every time.
    static std::vector<std::string> ListTemplates(std::string_view folder);

    /// Forgets every loaded template (references to them become invalid).
    static void ClearCache();
};

}  // namespace engine::assets
