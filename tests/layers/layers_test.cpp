// Each folder of src/ may include only the folders below it. The table is the agreed order of
// the layers; an include against it fails here, with the file and the line that made it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A folder (with "/ui" for its widgets) and the folders it may include besides itself.
const std::map<std::string, std::set<std::string>>& allowedIncludes() {
    static const std::map<std::string, std::set<std::string>> table{
        {"core", {}},
        {"settings", {"core"}},
        {"settings/ui", {"settings", "core"}},
        {"data", {"settings", "core"}},
        {"align", {"core"}},
        {"features", {"data", "settings", "core"}},
        {"oscilloscope", {"features", "data", "settings", "core"}},
        {"recording", {"oscilloscope", "features", "data", "settings", "core"}},
        {"alarms", {"recording", "data", "settings", "core"}},
        {"review", {"recording", "oscilloscope", "features", "data", "settings", "core"}},
        {"display", {"oscilloscope", "features", "align", "data", "settings", "core"}},
        {"editing", {"display", "align", "features", "data", "settings", "core"}},
        {"link", {"core"}},
        {"transport", {"core"}},
        {"protocol", {"link", "features", "data", "settings", "core"}},
        {"shell", {"alarms", "oscilloscope", "features", "data", "settings", "core"}},
        {"session",
         {"shell", "protocol", "link", "transport", "features", "data", "settings", "core"}},
        {"display/ui",
         {"editing", "display", "align", "features", "protocol", "shell", "settings/ui", "data",
          "settings", "core"}},
        {"editing/ui",
         {"display/ui", "editing", "display", "align", "features", "protocol", "shell",
          "settings/ui", "data", "settings", "core"}},
        {"layouts", {"display", "shell", "core"}},
        {"shell/ui", {"editing/ui", "display/ui", "shell", "settings/ui", "settings", "core"}},
        {"session/ui", {"shell/ui", "session", "shell", "settings/ui"}},
        {"features/ui",
         {"shell/ui", "editing/ui", "display/ui", "display", "features", "shell", "settings/ui",
          "data"}},
        {"oscilloscope/ui",
         {"shell/ui", "display", "oscilloscope", "shell", "settings/ui", "data", "settings"}},
        {"layouts/ui",
         {"shell/ui", "layouts", "display", "shell", "settings/ui", "data", "settings", "core"}},
        {"review/ui",
         {"review", "shell/ui", "shell", "settings/ui", "oscilloscope", "data", "settings",
          "core"}},
        {"alarms/ui",
         {"shell/ui", "display/ui", "display", "alarms", "shell", "settings/ui", "data", "settings",
          "core"}},
        {"app",
         {"alarms/ui",  "review/ui", "review",   "layouts/ui",   "oscilloscope/ui", "features/ui",
          "session/ui", "shell/ui",  "layouts",  "session",      "shell",           "editing/ui",
          "display/ui", "editing",   "display",  "oscilloscope", "recording",       "alarms",
          "align",      "features",  "protocol", "link",         "transport",       "settings/ui",
          "data",       "settings",  "core"}},
    };
    return table;
}

// "display/ui/elements.h" -> "display/ui"; "display/rendering.h" -> "display".
std::string layerOf(const std::string& relative) {
    const auto first = relative.find('/');
    // A path without a folder, such as "version.h", belongs to no layer and gives an empty name.
    if (first == std::string::npos)
        return {};
    const std::string folder = relative.substr(0, first);
    // The slash is part of the comparison, so "display/ui/a.h" is a widget file while
    // "display/uint.h" stays in "display". Folders nested deeper count as their first folder.
    if (relative.compare(first + 1, 3, "ui/") == 0)
        return folder + "/ui";
    return folder;
}

// Walks the sources, derives a layer from each file and from each quoted include, and looks the
// pair up in the table. Faults are gathered first, so one run names them all.
TEST(Layers, EveryIncludeInSourcesFollowsTheAllowedDirection) {
    const fs::path src(VODASH_SRC_DIR);
    // Matches quoted includes only, with the path as its group; those in angle brackets are left
    // to the widget test. The anchor at the line start skips an include behind a // comment.
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    const auto& table = allowedIncludes();
    std::vector<std::string> faults;
    std::set<std::string> unknownFolders;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        ++files;
        const std::string relative = fs::relative(entry.path(), src).generic_string();
        const std::string from = layerOf(relative);
        const auto allowed = table.find(from);
        // A file in a folder without a row cannot be judged, so its includes are skipped and the
        // folder is reported at the end. The set names each such folder once, however many files
        // it holds.
        if (allowed == table.end()) {
            unknownFolders.insert(from);
            continue;
        }
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, include))
                continue;
            const std::string to = layerOf(m[1].str());
            // Includes without a folder and those within the same layer are always accepted;
            // everything else needs an entry in the row. For "link", whose row is only "core", an
            // include of "data/x.h" becomes the fault "link -> data".
            if (to.empty() || to == from || allowed->second.count(to))
                continue;
            faults.push_back(relative + ":" + std::to_string(number) + ": " + from + " -> " + to);
        }
    }
    // Guards against a wrong source path: with no files read there would be no faults and the test
    // would pass without checking anything.
    EXPECT_GT(files, 50) << "no sources found under " << src;
    // The message is evaluated only when the expectation fails, so begin() is read only from a set
    // that has an element.
    EXPECT_TRUE(unknownFolders.empty())
        << "folders missing from the layer table: " << *unknownFolders.begin();
    for (const auto& fault : faults)
        ADD_FAILURE() << "include against the layers: " << fault;
}

// Folders whose classes are models: they may use QtCore and QtGui, never a widget.
bool widgetFolder(const std::string& layer) {
    // The length test comes first, because size() - 3 would wrap around for a shorter name. "app"
    // holds widgets without the suffix and is named separately.
    return layer == "app" || (layer.size() > 3 && layer.compare(layer.size() - 3, 3, "/ui") == 0);
}

// Every source file under src/ with its path relative to it, and its lines.
void forEachSourceLine(
    const std::function<void(const std::string& relative, int number, const std::string&)>& f) {
    const fs::path src(VODASH_SRC_DIR);
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const auto ext = entry.path().extension();
        // The same selection as in the include test: regular files ending in .h or .cpp.
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        const std::string relative = fs::relative(entry.path(), src).generic_string();
        std::ifstream in(entry.path());
        std::string line;
        // Numbers start at 1, to match what an editor shows.
        for (int number = 1; std::getline(in, line); ++number)
            f(relative, number, line);
    }
}

TEST(Layers, ModelFoldersIncludeNoWidgetHeader) {
    // The folder of installed widget headers decides what a widget is, so no list of class names
    // has to be kept here. If it were missing, no lookup would find a header and the test would
    // pass, hence the hard stop on QWidget.
    const fs::path widgets(VODASH_WIDGET_HEADERS);
    ASSERT_TRUE(fs::exists(widgets / "QWidget")) << "widget headers not found: " << widgets;
    // Takes the class name from <QLabel>, <QtWidgets/QLabel> or <QLabel.h>; in each case the group
    // holds "QLabel".
    const std::regex include(R"re(^\s*#\s*include\s*<(?:QtWidgets/)?(Q\w+)(?:\.h)?>)re");
    int checked = 0;
    forEachSourceLine([&](const std::string& relative, int number, const std::string& line) {
        std::smatch m;
        const std::string layer = layerOf(relative);
        if (widgetFolder(layer) || !std::regex_search(line, m, include))
            return;
        // Counts the Qt includes looked up, not the files, so the closing check also fails if the
        // pattern stops matching.
        ++checked;
        if (fs::exists(widgets / m[1].str()))
            ADD_FAILURE() << "widget header in a model folder: " << relative << ":" << number
                          << ": <" << m[1].str() << ">";
    });
    EXPECT_GT(checked, 50);
}

// A logging category is a symbol of the library that defines it: a folder that declares one
// defined elsewhere links against that folder, which the table must allow.
TEST(Layers, LoggingCategoriesComeFromAllowedFolders) {
    // Cannot match a declaration as well: in Q_DECLARE_LOGGING_CATEGORY the text
    // "Q_LOGGING_CATEGORY" does not occur.
    const std::regex defined(R"re(Q_LOGGING_CATEGORY\(\s*(\w+)\s*,)re");
    const std::regex declared(R"re(Q_DECLARE_LOGGING_CATEGORY\(\s*(\w+)\s*\))re");
    // Both lists are filled by one walk and compared only afterwards, since the walk has no fixed
    // order and may meet a declaration before its definition.
    std::map<std::string, std::string> definedIn;                        // category -> folder
    std::vector<std::tuple<std::string, std::string, std::string>> uses; // where, folder, name
    forEachSourceLine([&](const std::string& relative, int number, const std::string& line) {
        std::smatch m;
        if (std::regex_search(line, m, defined))
            definedIn[m[1].str()] = layerOf(relative);
        else if (std::regex_search(line, m, declared))
            uses.emplace_back(relative + ":" + std::to_string(number), layerOf(relative),
                              m[1].str());
    });
    const auto& table = allowedIncludes();
    // A folder's widgets ("display/ui") and its models ("display") are one library.
    auto library = [](const std::string& layer) {
        // Cuts the three characters of "/ui", turning "display/ui" into "display". "app" counts as
        // a widget folder but has no suffix to cut, so it is kept whole.
        return widgetFolder(layer) && layer != "app" ? layer.substr(0, layer.size() - 3) : layer;
    };
    for (const auto& [where, folder, name] : uses) {
        const auto it = definedIn.find(name);
        // Stops the test here, because the owner is read through this iterator next.
        ASSERT_NE(it, definedIn.end()) << where << ": " << name << " is defined nowhere";
        const std::string& owner = it->second;
        const auto allowed = table.find(folder);
        // A use is accepted within one folder, within one library, or where the table allows the
        // owner's folder.
        const bool ok = owner == folder || library(owner) == library(folder) ||
                        (allowed != table.end() && allowed->second.count(owner));
        EXPECT_TRUE(ok) << where << ": " << folder << " uses " << name << " of " << owner;
    }
}

TEST(Layers, TheTableHasNoCycle) {
    const auto& table = allowedIncludes();
    // A layer may only name layers that are themselves in the table and never reach back.
    std::map<std::string, int> state; // 0 new, 1 on the path, 2 done
    // A depth-first walk that reports whether the layer can reach itself or a cycle further down.
    // It is a std::function because a lambda cannot call itself by its own name.
    std::function<bool(const std::string&)> cyclic = [&](const std::string& layer) {
        // Meeting a layer that is still on the path means the walk has come back to it. With a ->
        // b -> a, the second visit to a finds 1 here.
        if (state[layer] == 1)
            return true;
        if (state[layer] == 2)
            return false;
        state[layer] = 1;
        const auto it = table.find(layer);
        if (it != table.end())
            for (const auto& below : it->second)
                if (cyclic(below))
                    return true;
        // Marked done only after everything below it has proved free of cycles, so later walks can
        // stop here. When a cycle is found the layers on the path keep 1, and later starts that
        // reach them report it too.
        state[layer] = 2;
        return false;
    };
    for (const auto& [layer, below] : table) {
        // A misspelt name has no row and would look like a layer without dependencies to the walk,
        // so it is checked separately.
        for (const auto& name : below)
            EXPECT_TRUE(table.count(name)) << layer << " names unknown layer " << name;
        EXPECT_FALSE(cyclic(layer)) << "cycle through " << layer;
    }
}

} // namespace
