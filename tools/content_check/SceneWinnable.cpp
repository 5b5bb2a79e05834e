/*
 * Checks whether a scene can be won and reports each reason it cannot, as a list of WinFault
 * entries. WinFaults first takes the loader's stuck tasks, then reads the root's units, tasks, bag
 * tools and placed objects in two passes, works out which placed objects are tools a click picks
 * up, and matches every use of a tool task to its own copy of a tool through ToolMatch. Tasks with
 * no fitting copy, or with uses left over after matching, become faults. Last, each listed object
 * and lying tool is checked against the picture bounds through the caller's frameOf lookup.
 */
#include "SceneWinnable.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>

#include "ContentFiles.h"
#include "SceneActions.h"
#include "scene/LevelEvents.h"
#include "scene/PlayFieldLoader.h"
#include "scene/PlayFieldPointer.h"
#include "scene/SceneKind.h"

namespace contenttest {

namespace {

using Element = XMLDocument::XMLElement;

// Bounds of the scene picture that every clickable object's drawn box must stay inside.
const float kPictureW = 1024.0f, kPictureH = 768.0f;

struct ToolTask {
    std::string name, tool;
    size_t targets = 0;
    // A task that gives its tool back makes no uses in ToolMatch, so it never consumes a copy.
    bool givesBack = false;  // its click waits for its mini-game: the tool goes back into the bag
};

struct Placed {
    std::string name, resource;
    bool animation = false;
    float x = 0, y = 0;
};

// The task's click waits for its mini-game when its condition's first action
// left after the load is a game the field plays there (SceneActions), and the
// task is neither And nor Or.
bool WaitsForItsMiniGame(const std::vector<SceneAction>& actions, const std::string& task, const std::string& type) {
    // And and Or tasks never wait, whatever their actions say.
    if (type == "And" || type == "Or") return false;
    return std::any_of(actions.begin(), actions.end(), [&](const SceneAction& a) {
        // Commas are added on both sides of the list and the task name so only whole entries
        // match: a when of "a,bc" matches task "bc" but not "b".
        return a.stand == Stand::ToolTask && a.type == LevelEvents::kMiniGame && a.actor == "field" &&
               ("," + a.when + ",").find("," + task + ",") != std::string::npos;
    });
}

// Tool tasks' uses matched to copies of tools (one use, one copy), as many as can be.
class ToolMatch {
public:
    // Each target of a task that keeps its tool is one use, so a task with three targets needs
    // three copies. Uses are then matched one by one with augmenting paths, which gives the
    // largest possible matching.
    ToolMatch(const std::vector<ToolTask>& tasks, const std::vector<std::string>& held)
        : copies(held), holder(held.size(), -1) {
        for (size_t t = 0; t < tasks.size(); ++t)
            for (size_t i = 0; i < (tasks[t].givesBack ? 0 : tasks[t].targets); ++i) uses.push_back(t);
        for (size_t u = 0; u < uses.size(); ++u) {
            // Each use starts with fresh marks, so one search visits each copy at most once.
            std::vector<bool> seen(copies.size(), false);
            Augment(tasks, u, seen);
        }
    }
    // Uses of the task left without a copy.
    size_t Unmatched(size_t task) const {
        size_t left = 0;
        for (size_t u = 0; u < uses.size(); ++u)
            left += uses[u] == task && std::find(holder.begin(), holder.end(), long(u)) == holder.end();
        return left;
    }

private:
    // A copy fits a use when the copy's name occurs anywhere in the task's tool text. A fitting
    // copy that is already held is freed only if its holder can be moved to another copy. For
    // example, two one-target tasks and one copy: the second use finds the copy held, the first
    // use has nowhere else to go, and the second stays unmatched.
    bool Augment(const std::vector<ToolTask>& tasks, size_t use, std::vector<bool>& seen) {
        for (size_t c = 0; c < copies.size(); ++c) {
            if (seen[c] || tasks[uses[use]].tool.find(copies[c]) == std::string::npos) continue;
            seen[c] = true;
            if (holder[c] < 0 || Augment(tasks, size_t(holder[c]), seen)) {
                holder[c] = long(use);
                return true;
            }
        }
        return false;
    }

    // This is a reference to the caller's list, which must outlive the match.
    const std::vector<std::string>& copies;
    std::vector<size_t> uses;  // the task of each use
    std::vector<long> holder;  // the use each copy went to, -1 for none
};

// Joins names as "a", "b" for the fault texts.
std::string Quoted(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) text += (text.empty() ? "\"" : ", \"") + n + "\"";
    return text;
}

}  // namespace

// frameOf must fill f with the size and hot spot of a sprite or animation and return false when
// the resource is unknown.
std::vector<WinFault> WinFaults(const Element& root, const std::string& file, const FrameOf& frameOf) {
    std::vector<WinFault> faults;
    const PlayFieldLoader loader(root, file);
    const std::vector<SceneAction> actions = ReadSceneActions(root);
    for (const StuckTask& stuck : loader.StuckTasks())
        faults.push_back(stuck.noTask ? WinFault{"the scene", "it lists no task, so the game never wins it"}
                                      : WinFault{"task \"" + stuck.task + "\"",
                                                 stuck.noItem ? "it lists no item, so it can never count down"
                                                              : "its item \"" + stuck.item +
                                                                    "\" names no object placed in the scene, so it "
                                                                    "can never count down"});

    // Ids are keyed by their atoi value written back out, so "07" and "7" name the same unit and
    // an id that is not a number becomes "0".
    std::map<std::string, std::pair<std::string, bool>> units;  // id: resource, animation
    std::vector<Placed> placed;
    std::vector<ToolTask> toolTasks;
    std::set<std::string> listed, wholeTools;
    std::vector<std::string> copies;  // one name per copy of a tool the player can hold
    bool measure = false;
    for (const auto& e : root.GetChildren()) {
        if (e->GetName() == "unit") {
            const std::string sprite = ChildText(*e, "sprite");
            const std::string resource = sprite.empty() ? ChildText(*e, "animation") : sprite;
            units[std::to_string(std::atoi(ChildText(*e, "id").c_str()))] = {resource, sprite.empty()};
            // A scene with the measuring unit among its units lets its measuring tool tasks pass
            // without a copy.
            measure = measure || resource == PlayFieldPointer::kMeasuringUnit;
        } else if (e->GetName() == "task") {
            for (const auto& item : e->GetChildren()) listed.insert(item->GetStringAttribute("name"));
            const std::string tool = e->GetStringAttribute("tool_to_find");
            if (tool.empty()) continue;
            const std::string name = e->GetStringAttribute("name"), type = e->GetStringAttribute("type");
            // The target count is the task's number of child items.
            toolTasks.push_back({name, tool, e->GetChildren().size(), WaitsForItsMiniGame(actions, name, type)});
            wholeTools.insert(tool);
        } else if (e->GetName() == "tool") {
            // Tools in the bag at the start, one entry per copy, so duplicates count separately.
            copies.push_back(e->GetStringAttribute("obj_name"));
        }
    }
    for (const auto& e : root.GetChildren()) {
        if (e->GetName() != "object") continue;
        // Ids are normalised the same way as the unit keys.
        const auto unit = units.find(std::to_string(std::atoi(ChildText(*e, "id").c_str())));
        if (unit == units.end()) continue;  // the loader skips it
        placed.push_back({ChildText(*e, "name"), unit->second.first, unit->second.second,
                          float(std::atof(ChildText(*e, "x").c_str())), float(std::atof(ChildText(*e, "y").c_str()))});
    }

    // Tools lying in the scene that a click takes up.
    const bool split = loader.ReadKind()->IsSplit();
    std::set<std::string> lyingTools;
    for (const Placed& p : placed) {
        const bool tool = !p.name.empty() && std::any_of(toolTasks.begin(), toolTasks.end(), [&](const ToolTask& t) {
            return t.tool.find(p.name) != std::string::npos;
        });
        // A placed object counts as a tool lying in the scene only if some tool task names it and
        // the scene is split, or a task lists it, or it is a task's whole tool text.
        if (tool && (split || listed.count(p.name) || wholeTools.count(p.name))) {
            copies.push_back(p.name);
            lyingTools.insert(p.name);
        }
    }
    // The measure wins the scene: its tool task needs no copy.
    toolTasks.erase(std::remove_if(toolTasks.begin(), toolTasks.end(),
                                   [&](const ToolTask& t) {
                                       return measure &&
                                              t.tool.find(PlayFieldPointer::kMeasuringUnit) != std::string::npos;
                                   }),
                    toolTasks.end());

    // copies now holds both the bag tools and the lying tools.
    const ToolMatch match(toolTasks, copies);
    for (size_t t = 0; t < toolTasks.size(); ++t) {
        const ToolTask& task = toolTasks[t];
        std::vector<std::string> names;
        // These are the distinct copy names that could serve this task, used for both fault
        // messages.
        for (const std::string& c : copies)
            if (task.tool.find(c) != std::string::npos && std::find(names.begin(), names.end(), c) == names.end())
                names.push_back(c);
        if (names.empty()) {
            faults.push_back({"task \"" + task.name + "\"",
                              "it waits for the tool \"" + task.tool +
                                  "\", which is neither a tool lying in the scene for a click to take up nor in "
                                  "the bag at the start"});
            continue;
        }
        const size_t left = match.Unmatched(t);
        if (left == 0) continue;
        std::vector<std::string> users;
        size_t uses = 0, held = 0;
        // The message sums the targets of every task that keeps any of these tools, to show how
        // many copies are wanted overall.
        for (const ToolTask& other : toolTasks)
            if (!other.givesBack && std::any_of(names.begin(), names.end(), [&](const std::string& n) {
                    return other.tool.find(n) != std::string::npos;
                })) {
                users.push_back(other.name);
                uses += other.targets;
            }
        // This counts every copy with one of these names, duplicates included.
        for (const std::string& c : copies) held += std::find(names.begin(), names.end(), c) != names.end();
        faults.push_back({"task \"" + task.name + "\"",
                          "no copy of the tool " + Quoted(names) + " is left for " + std::to_string(left) +
                              " of its targets: the tool tasks " + Quoted(users) + " use up " + std::to_string(uses) +
                              " (one a target), and the scene holds " + std::to_string(held)});
    }

    // Only objects a task lists or a tool lying in the scene need a click, so only they are
    // checked.
    for (const Placed& p : placed) {
        if (!listed.count(p.name) && !lyingTools.count(p.name)) continue;
        Frame f;
        if (!frameOf(p.resource, p.animation, f)) {
            faults.push_back({"object \"" + p.name + "\"", "its picture \"" + p.resource + "\" is no resource, so "
                                                           "nothing of it takes a click"});
            continue;
        }
        // The box is placed from the hot spot: x 1000, hot spot 20 and width 60 give 980 to 1040,
        // which reaches beyond 1024.
        const float left = p.x - f.hotX, top = p.y - f.hotY, right = left + f.w, bottom = top + f.h;
        if (left >= 0 && top >= 0 && right <= kPictureW && bottom <= kPictureH) continue;
        // Wholly outside means no part overlaps; touching an edge, as with right equal to 0,
        // counts as outside.
        const bool wholly = right <= 0 || bottom <= 0 || left >= kPictureW || top >= kPictureH;
        char box[96];
        std::snprintf(box, sizeof box, "(%g, %g)-(%g, %g)", double(left), double(top), double(right), double(bottom));
        faults.push_back({"object \"" + p.name + "\"", std::string("its drawn box ") + box +
                                                           (wholly ? " lies outside" : " reaches beyond") +
                                                           " the 1024 x 768 picture"});
    }
    return faults;
}

}  // namespace contenttest
