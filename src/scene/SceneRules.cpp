/*
 * Runs a scene's rules on the records of SceneRecords.h: a click is matched against the open
 * tasks, the tasks it finishes run their conditions, and items flying to the bag or to the cigars
 * count down per-task counters when they arrive. Click leads through TakeTasks, TakeTask,
 * FinishClick and RunTaskConditions, and reports back through the ClickPlay callbacks and the
 * Events sink. The tasks, conditions, counters and the delayed-task queue are shared by all
 * methods and changed in place, and conditions are erased as they run. A tool task that waits for
 * a mini-game sits as a locking entry in delayedTasks until MiniGameDone clears the queue. The
 * held-back clicks are then replayed through ClicksToReplay and ClaimReplay.
 */
#include "scene/SceneRules.h"
#include "scene/LevelEvents.h"

#include <algorithm>
#include <locale>
#include <sstream>

#include "scene/NameList.h"

using NameList::Contains;

namespace {

// Removes only the first match, so a name listed twice stays once; an absent name changes nothing.
void EraseFirst(std::vector<std::string>& names, const std::string& name) {
    const auto it = std::find(names.begin(), names.end(), name);
    if (it != names.end()) names.erase(it);
}

// Text as a whole number: 0 when it starts with none, the limit past the range.
int ReadInt(const std::string& text) {
    std::istringstream stream(text);
    // The classic locale keeps the reading independent of the global locale, for example of its
    // digit grouping.
    stream.imbue(std::locale::classic());
    int value = 0;
    // Reading stops at the first character that is not part of the number, so "12abc" gives 12.
    stream >> value;
    return value;
}

// AllTaken uses this to let tasks whose conditions add cigars stay open.
bool Grants(const ConditionRecord& condition) {
    return std::any_of(condition.actions.begin(), condition.actions.end(),
                       [](const ActionRecord& a) { return a.event == "AddCigars"; });
}

}  // namespace

// ---- loading

void SceneRules::AddTask(const TaskRecord& task) {
    // The objects of a tool task go into a set, so an object listed by several such tasks is kept
    // once.
    if (!task.toolToFind.empty()) toolTargets.insert(task.objectNames.begin(), task.objectNames.end());
    tasks.push_back(task);
    // hadTasks tells a scene whose tasks are all gone from one that never loaded any; AllTaken is
    // false for the latter.
    hadTasks = true;
}

// Removing every placeholder entry while still setting hadTasks lets AllTaken, and so the win,
// hold with an empty task list.
void SceneRules::EndOnPlaceholder() {
    tasks.erase(std::remove_if(tasks.begin(), tasks.end(), [](const TaskRecord& t) { return t.name == kDummyTask; }),
                tasks.end());
    hadTasks = true;
}

void SceneRules::AddCondition(const ConditionRecord& condition) { conditions.push_back(condition); }

void SceneRules::FinishLoading() {
    // IgnoreAdding and IgnoreHinting actions are markers, not events for the level: the task names
    // of their conditions go into the set and the marker itself is removed.
    for (auto* names : {&ignoreAdding, &ignoreHinting}) {
        const char* event = names == &ignoreAdding ? "IgnoreAdding" : "IgnoreHinting";
        for (auto it = conditions.begin(); it != conditions.end();) {
            auto action = it->actions.begin();
            while (action != it->actions.end() && action->event != event) ++action;
            if (action == it->actions.end()) {
                ++it;
                continue;
            }
            names->insert(it->conditions.begin(), it->conditions.end());
            it->actions.erase(action);
            // A condition left with no actions is erased, and erase returns the next one. Only the
            // first marker of a condition is removed in each pass.
            it = it->actions.empty() ? conditions.erase(it) : it + 1;
        }
    }
    // Counters already set before this call are kept, not rebuilt.
    if (counters.empty()) {
        for (const TaskRecord& task : tasks) {
            // Only plain "And" tasks get a counter; tool tasks, tasks marked IgnoreAdding and
            // other types get none. Example: an "And" task with three objects starts at 3.
            if (!task.toolToFind.empty() || ignoreAdding.count(task.name) || task.type != "And") continue;
            counters[task.name] = {int(task.objectNames.size()), task.textSingular, task.textPlural};
        }
    }
}

// ---- a click

void SceneRules::Click(SceneObject* object, const std::string& objectName, const std::string* heldItem,
                       Events& events, ClickPlay& play) {
    // The click is announced before any task changes, even when it finds nothing.
    events.Send(LevelEvents::kOnObjectClick, objectName);
    const TaskPass pass = TakeTasks(object, objectName, heldItem);
    if (pass.toolUsed) {
        // The held item leaves the hand before the level hears of the game:
        // the level pauses the field for it, and a pause puts down what is in
        // the hand.
        play.ToolUsed(object, pass);
        if (!pass.miniGame.empty()) events.Send(LevelEvents::kMiniGame, pass.miniGame);
        return;
    }
    // The panel hears how many tasks the click took before any item flies.
    play.TasksTaken(object, pass.tasksTaken);
    std::string picture;
    float bagScale = 1.0f;
    // ToolToBag fills picture and bagScale, which FinishClick stores in the new tool record.
    if (pass.isTool) play.ToolToBag(object, pass, picture, bagScale);
    const ClickOutcome outcome = FinishClick(pass, objectName, picture, bagScale, events);
    // stop is set only when a condition started a mini-game; the taken tasks were put back and the
    // click gets no outcome.
    if (!outcome.stop) play.Outcome(object, outcome);
}

SceneRules::TaskPass SceneRules::TakeTasks(SceneObject* object, const std::string& objectName,
                                           const std::string* heldItem) {
    TaskPass pass;
    for (size_t i = 0; i < tasks.size();) {
        const TaskRecord& task = tasks[i];
        // The held item fits when its name occurs anywhere in toolToFind, so one text can accept
        // several items.
        const bool toolFits = task.toolToFind.empty() ||
                              (heldItem && task.toolToFind.find(*heldItem) != std::string::npos);
        if (!Contains(task.objectNames, objectName) || !toolFits) {
            ++i;
            continue;
        }
        // When TakeTask erases a finished task the indices shift, so the scan restarts from 0;
        // otherwise it moves to the next task.
        const size_t before = tasks.size();
        // A tool use ends the scan at once.
        if (TakeTask(i, object, objectName, pass)) return pass;
        i = tasks.size() < before ? 0 : i + 1;
    }
    // A tool lying in the scene.
    for (const TaskRecord& task : tasks)
        if (!task.toolToFind.empty() && task.toolToFind.find(objectName) != std::string::npos) {
            pass.isTool = true;
            pass.toolName = task.toolSprite;
            break;
        }
    // With a pick-up, the first "And" task taken is the one whose delayed entry FinishClick
    // removes when the item leaves for the bag.
    if (pass.isTool && !pass.andList.empty()) pass.bagTaskName = pass.andList.front().name;
    return pass;
}

bool SceneRules::TakeTask(size_t i, SceneObject* object, const std::string& objectName, TaskPass& pass) {
    // A copy, because tasks[i] may be erased below while the pass still needs the task.
    const TaskRecord task = tasks[i];
    ++pass.tasksTaken;
    if (task.type == "And") {
        pass.andList.push_back(task);
        pass.andTouched = true;
    } else if (task.type == "Or") {
        pass.orList.push_back(task);
    } else if (!task.toolToFind.empty()) {
        // ConditionsFor returns copies. Only a condition whose first action is MiniGame holds the
        // task back, and its queue entry is pushed with locking set.
        for (const ConditionRecord& condition : ConditionsFor(task.name)) {
            if (condition.actions.empty() || condition.actions.front().event != "MiniGame") continue;
            currentMiniGame = condition.actions.front().value;
            pass.miniGame = currentMiniGame;
            DelayedTaskRecord waiting;
            static_cast<TaskRecord&>(waiting) = task;
            waiting.sceneObject = object;
            waiting.locking = true;
            delayedTasks.push_back(waiting);
            pass.heldBack = true;
            break;
        }
        // Without such a condition the tool task completes at once and the pass asks for a win
        // check.
        if (!pass.heldBack) pass.winCheck = true;
    }
    // While the last entry is locking, the click is not queued and the object stays in its task,
    // so the task remains open until the mini-game ends.
    if (delayedTasks.empty() || !delayedTasks.back().locking) {
        DelayedTaskRecord taken;
        static_cast<TaskRecord&>(taken) = task;
        taken.sceneObject = object;
        delayedTasks.push_back(taken);
        EraseFirst(tasks[i].objectNames, objectName);
    }
    // A task whose last object was removed is erased; a held-back task still lists its object and
    // stays.
    if (tasks[i].objectNames.empty()) tasks.erase(tasks.begin() + long(i));
    if (task.toolToFind.empty()) return false;
    // Found with the held item: the click ends here.
    pass.toolUsed = true;
    pass.toolTask = task;
    // When no mini-game holds the task, the entry pushed above is dropped again at once: a tool
    // use needs no replay.
    const bool locked = !delayedTasks.empty() && delayedTasks.back().locking;
    if (!locked) RemoveDelayedTask(task.name);
    // Using the tool turns hinting back on for the tasks its conditions name in EnableHinting
    // actions.
    for (const ConditionRecord& condition : ConditionsFor(task.name))
        for (const ActionRecord& action : condition.actions)
            if (action.event == "EnableHinting") ignoreHinting.erase(action.value);
    return true;
}

SceneRules::ClickOutcome SceneRules::FinishClick(const TaskPass& pass, const std::string& objectName,
                                                 const std::string& resource, float bagScale, Events& events) {
    ClickOutcome out;
    if (pass.isTool) {
        // The record describes the flight into the bag until ArrivedInBag removes the matching
        // one.
        toolRecords.push_back({resource, objectName, pass.toolName, bagScale});
        if (!pass.bagTaskName.empty()) RemoveDelayedTask(pass.bagTaskName);
    }
    // The tasks this click finishes run their conditions. A tool's task runs
    // them too (a tutorial on the inventory, say), but its object flies to
    // the bag, so cigars it would grant are left out, and so is a mini-game:
    // no click waits for it.
    Granted grants;
    grants.toolPickUp = pass.isTool;
    out.stop = true;
    for (const TaskRecord& task : pass.orList)
        if (!RunTaskConditions(task, false, grants, events)) return out;
    for (const TaskRecord& task : pass.andList) {
        // The copy in andList was made before the object was removed, so size 1 means this click
        // found the task's last object; earlier finds run no conditions.
        if (task.objectNames.size() != 1) continue;
        if (!RunTaskConditions(task, true, grants, events)) return out;
    }
    out.stop = false;
    // A picked-up tool flies no cigars; -1 stands for none, and its grants are reported as dropped
    // below.
    const int cigars = pass.isTool ? -1 : grants.cigars;
    const std::string cigarTask = pass.isTool ? std::string() : grants.cigarTask;

    // The panel.
    if (pass.isTool) {
        if (!pass.andList.empty()) CountDown(pass.andList.front().name);
    } else if (pass.andTouched && !ignoreAdding.count(pass.andList.front().name)) {
        const std::string taskName = pass.andList.front().name;
        RemoveDelayedTask(taskName);
        out.leavesScene = true;
        // Three cases: no cigars, cigars for another task, or cigars for this task; in the last,
        // nothing counts here and ArrivedAtCigars counts it on arrival.
        if (cigars < 0) {
            // A find that also grants cigars flies to the cigars alone, and
            // its counter goes down when it arrives there.
            CountDown(taskName);
            out.toPanel = true;
            out.panelTask = taskName;
        } else if (cigarTask != taskName) {
            // The cigars arrive for another task: this find counts now.
            CountDown(taskName);
        }
    }
    out.cigars = cigars;
    out.cigarTask = cigarTask;
    if (pass.isTool) {
        out.droppedCigars = grants.cigars;
        out.droppedCigarTask = grants.cigarTask;
        out.droppedMiniGame = grants.miniGame;
        out.droppedMiniGameTask = grants.miniGameTask;
    }
    // Any granted cigars make the find leave the scene, with or without a panel task.
    if (cigars >= 0) out.leavesScene = true;
    out.scores = cigars >= 0 || pass.isTool || pass.andTouched;
    return out;
}

bool SceneRules::RunTaskConditions(const TaskRecord& task, bool andPass, Granted& grants, Events& events) {
    for (size_t q = 0; q < conditions.size();) {
        if (!Contains(conditions[q].conditions, task.name)) {
            ++q;
            continue;
        }
        // A condition naming several tasks only loses this name, and runs once its last remaining
        // task finishes. Example: {"A","B"} after A becomes {"B"}.
        if (conditions[q].conditions.size() > 1) {
            EraseFirst(conditions[q].conditions, task.name);
            ++q;
            continue;
        }
        // Events without a meaning here (a comic page, a hint...) go to the
        // level unchanged once the condition has run.
        std::vector<ActionRecord> forwarded;
        for (size_t k = 0; k < conditions[q].actions.size();) {
            const ActionRecord action = conditions[q].actions[k];
            if (action.event == "AddCigars") {
                // Each AddCigars overwrites the last, so the final one run in this click wins.
                grants.cigars = ReadInt(action.value);
                grants.cigarTask = task.name;
            } else if (action.event == "EnableHinting") {
                ignoreHinting.erase(action.value);
            } else if (action.event == "MiniGame" && grants.toolPickUp) {
                // Its result would find no click to replay: the task counts
                // down with the pick-up instead.
                grants.miniGame = action.value;
                grants.miniGameTask = task.name;
            } else if (action.event == "MiniGame") {
                // In an "Or" pass the mini-game is sent once and its action erased; k stays, since
                // the erase moved the next action there.
                if (!andPass) {
                    conditions[q].actions.erase(conditions[q].actions.begin() + long(k));
                    currentMiniGame = action.value;
                    events.Send(LevelEvents::kMiniGame, action.value);
                    continue;
                }
                // A new mini-game for an "And" task undoes the click's task changes until it has
                // been played.
                if (action.value != currentMiniGame) {
                    // The tasks already taken by this click come back until
                    // the mini-game has been played.
                    for (const DelayedTaskRecord& delayed : delayedTasks) {
                        // Entries whose task was erased come back as open tasks with their object
                        // lists from before the click; entries still open or cleared by
                        // ClaimReplay are skipped.
                        const bool open = std::any_of(tasks.begin(), tasks.end(), [&](const TaskRecord& t) {
                            return t.name == delayed.name;
                        });
                        if (!open && !delayed.name.empty()) tasks.push_back(delayed);
                    }
                    currentMiniGame = action.value;
                    events.Send(LevelEvents::kMiniGame, action.value);
                    // The condition keeps its MiniGame action, so the replayed click meets it
                    // again with currentMiniGame equal to its value.
                    return false;
                }
                // The replay after the game: the action is used up and both this task's entry and
                // the last queued entry are dropped.
                conditions[q].actions.erase(conditions[q].actions.begin() + long(k));
                RemoveDelayedTask(task.name);
                if (!delayedTasks.empty()) delayedTasks.pop_back();
                const bool named = std::any_of(conditions.begin(), conditions.end(), [&](const ConditionRecord& c) {
                    return c.conditions.size() > 1 && Contains(c.conditions, task.name);
                });
                // The task is erased only when no condition naming several tasks still waits on
                // it.
                if (!named) EraseTask(task.name);
                continue;
            } else {
                forwarded.push_back(action);
            }
            ++k;
        }
        // The condition is erased before its forwarded events go out; the scan restarts because
        // erase shifted the indices.
        conditions.erase(conditions.begin() + long(q));
        q = 0;
        for (const ActionRecord& action : forwarded) events.Send(action.event, action.value);
    }
    // Ran to the end: the task's queued entry, if any, is dropped.
    RemoveDelayedTask(task.name);
    return true;
}

// ---- items on their way

void SceneRules::ArrivedAtCigars(const std::string& taskName) {
    CountDown(taskName);
    // Every flight returns its own open item.
    ReturnOpenItem();
}

bool SceneRules::ArrivedInBag(const std::string& sprite, const std::string& objectName, const std::string& toolName,
                              const std::string& taskName, bool returnsOpenItem) {
    // An empty sprite skips the search; only the first record equal in all three fields is
    // removed.
    if (!sprite.empty()) {
        const auto it = std::find_if(toolRecords.begin(), toolRecords.end(), [&](const ToolRecord& record) {
            return record.spriteName == sprite && record.objectName == objectName && record.toolName == toolName;
        });
        if (it != toolRecords.end()) toolRecords.erase(it);
    }
    if (returnsOpenItem) ReturnOpenItem();
    if (taskName.empty()) return false;
    // True only for an item that belongs to a task while the last queued entry is not locking.
    return delayedTasks.empty() || !delayedTasks.back().locking;
}

// ---- the panel and the win

bool SceneRules::TakeOpeningCondition(ConditionRecord& fired) {
    // Each call takes the first condition without task names and erases it, so repeated calls
    // return them in file order until false.
    const auto it = std::find_if(conditions.begin(), conditions.end(),
                                 [](const ConditionRecord& c) { return c.conditions.empty(); });
    if (it == conditions.end()) return false;
    fired = *it;
    conditions.erase(it);
    return true;
}

// A counter counted below zero keeps Done false just as an open one does.
bool SceneRules::Done() const {
    for (const auto& counter : counters)
        if (counter.second.count != 0) return false;
    return AllTaken() && openItems == 0;
}

bool SceneRules::AllTaken() const {
    // Open tasks block only when no condition naming them adds cigars; with no tasks left the
    // result is hadTasks.
    return hadTasks && std::all_of(tasks.begin(), tasks.end(), [&](const TaskRecord& task) {
        return std::any_of(conditions.begin(), conditions.end(),
                           [&](const ConditionRecord& c) { return Contains(c.conditions, task.name) && Grants(c); });
    });
}

bool SceneRules::TakeWin(Events& events) {
    // winSent lets the win fire at most once.
    if (winSent || !Done()) return false;
    winSent = true;
    for (auto it = conditions.begin(); it != conditions.end();) {
        // Only conditions whose single name is "OnWin" run; each is copied and erased before its
        // actions are sent, and the scan restarts from the beginning.
        if (it->conditions.size() != 1 || it->conditions.front() != "OnWin") {
            ++it;
            continue;
        }
        const ConditionRecord fired = *it;
        conditions.erase(it);
        for (const ActionRecord& action : fired.actions) events.Send(action.event, action.value);
        it = conditions.begin();
    }
    events.Send(LevelEvents::kWin, "");
    return true;
}

// ---- mini-games

SceneObject* SceneRules::MiniGameDone(const std::string& file, bool& locking) {
    // locking is reset on every call; an empty queue gives null.
    locking = false;
    if (delayedTasks.empty()) return nullptr;
    const DelayedTaskRecord first = delayedTasks.front();
    // When the first entry held its task's last object, conditions naming that task alone lose
    // their MiniGame actions for this file, and any left empty are erased.
    if (!tasks.empty() && first.objectNames.size() == 1) {
        for (size_t q = 0; q < conditions.size();) {
            ConditionRecord& condition = conditions[q];
            if (condition.conditions.size() != 1 || condition.conditions.front() != first.name) {
                ++q;
                continue;
            }
            auto& actions = condition.actions;
            actions.erase(std::remove_if(actions.begin(), actions.end(),
                                         [&](const ActionRecord& a) { return a.event == "MiniGame" && a.value == file; }),
                          actions.end());
            if (actions.empty()) {
                conditions.erase(conditions.begin() + long(q));
                q = 0;
            } else {
                ++q;
            }
        }
    }
    const DelayedTaskRecord last = delayedTasks.back();
    // Only a locking entry with a live object finishes its task here: openItems is reset and every
    // task of that name is erased.
    if (last.sceneObject && last.locking) {
        locking = true;
        openItems = 0;
        // Only the task that waited is done; the others stay open.
        EraseTask(last.name);
    }
    // Past the empty check the queue is always cleared.
    delayedTasks.clear();
    return last.sceneObject;
}

bool SceneRules::TakeDelayed(DelayedTaskRecord& record) {
    if (delayedTasks.empty()) return false;
    // Entries come out oldest first.
    record = delayedTasks.front();
    delayedTasks.erase(delayedTasks.begin());
    return true;
}

bool SceneRules::PutOff(const DelayedTaskRecord& record) {
    // Entries are compared by object pointer only, so a second one for the same object is refused.
    const bool listed = std::any_of(solveLaterTasks.begin(), solveLaterTasks.end(),
                                    [&](const DelayedTaskRecord& r) { return r.sceneObject == record.sceneObject; });
    if (listed) return false;
    solveLaterTasks.push_back(record);
    return true;
}

std::vector<SceneObject*> SceneRules::ClicksToReplay() {
    // Entries claimed or forgotten have a null object and are dropped first; the rest come back in
    // queue order.
    delayedTasks.erase(std::remove_if(delayedTasks.begin(), delayedTasks.end(),
                                      [](const DelayedTaskRecord& r) { return r.sceneObject == nullptr; }),
                       delayedTasks.end());
    std::vector<SceneObject*> present;
    for (const DelayedTaskRecord& record : delayedTasks) present.push_back(record.sceneObject);
    return present;
}

bool SceneRules::ClaimReplay(SceneObject* object) {
    const auto record = std::find_if(delayedTasks.begin(), delayedTasks.end(),
                                     [&](const DelayedTaskRecord& r) { return r.sceneObject == object; });
    if (record == delayedTasks.end()) return false;
    // The entry stays but is cleared: the null object hides it from AnyReplayLeft and ItemCount,
    // the empty name from RemoveDelayedTask and from the put-back in RunTaskConditions.
    record->sceneObject = nullptr;
    record->name.clear();
    return true;
}

bool SceneRules::AnyReplayLeft() const {
    return std::any_of(delayedTasks.begin(), delayedTasks.end(),
                       [](const DelayedTaskRecord& r) { return r.sceneObject != nullptr; });
}

// Only the first entry with the name is removed.
void SceneRules::RemoveDelayedTask(const std::string& taskName) {
    const auto it = std::find_if(delayedTasks.begin(), delayedTasks.end(),
                                 [&](const DelayedTaskRecord& record) { return record.name == taskName; });
    if (it != delayedTasks.end()) delayedTasks.erase(it);
}

void SceneRules::ForgetObject(SceneObject* object) {
    // Entries keep their names and lose only the pointer, so ClicksToReplay drops them and
    // ItemCount stops counting them.
    for (DelayedTaskRecord& record : delayedTasks)
        if (record.sceneObject == object) record.sceneObject = nullptr;
    for (DelayedTaskRecord& record : solveLaterTasks)
        if (record.sceneObject == object) record.sceneObject = nullptr;
}

// ---- questions

TaskRecord SceneRules::Task(const std::string& taskName) const {
    for (const TaskRecord& task : tasks)
        if (task.name == taskName) return task;
    // An unknown name gives a default record with an empty name and no objects.
    return TaskRecord();
}

std::vector<TaskRecord> SceneRules::TasksMatching(const std::string& objectName) const {
    std::vector<TaskRecord> found;
    for (const TaskRecord& task : tasks)
        if (Contains(task.objectNames, objectName)) found.push_back(task);
    return found;
}

// Copies, so callers such as TakeTask may change conditions while walking the result.
std::vector<ConditionRecord> SceneRules::ConditionsFor(const std::string& taskName) const {
    std::vector<ConditionRecord> found;
    for (const ConditionRecord& condition : conditions)
        if (Contains(condition.conditions, taskName)) found.push_back(condition);
    return found;
}

std::set<std::string> SceneRules::WantedNames() const {
    std::set<std::string> wanted;
    for (const TaskRecord& task : tasks) {
        wanted.insert(task.objectNames.begin(), task.objectNames.end());
        // The whole toolToFind text goes in as one name.
        if (!task.toolToFind.empty()) wanted.insert(task.toolToFind);
    }
    return wanted;
}

int SceneRules::OpenNames() const {
    int count = 0;
    // A name listed by two tasks counts twice.
    for (const TaskRecord& task : tasks) count += int(task.objectNames.size());
    return count;
}

bool SceneRules::GlassMissing() const {
    const auto glass = counters.find("Magnifying glass");
    return glass != counters.end() && glass->second.count != 0;
}

unsigned SceneRules::CountToFind(const std::vector<std::string>& objectNames) const {
    unsigned count = 0;
    for (const std::string& objectName : objectNames) {
        std::string taskName;
        bool claimed = false, excluded = false;
        // The first task that lists the object claims it. Before the claim, only tasks that list
        // it or name it in toolToFind are checked; after it, every task is. An IgnoreAdding task
        // excludes the object when all open tasks share its name or the claiming task is "Cigar".
        for (const TaskRecord& task : tasks) {
            const bool lists = Contains(task.objectNames, objectName);
            if (lists && !claimed) {
                claimed = true;
                taskName = task.name;
            }
            if (!lists && task.toolToFind.find(objectName) == std::string::npos && !claimed) continue;
            if (!ignoreAdding.count(task.name)) continue;
            const bool allSame = std::all_of(tasks.begin(), tasks.end(),
                                             [&](const TaskRecord& t) { return t.name == task.name; });
            if (allSame || taskName == "Cigar") {
                excluded = true;
                break;
            }
        }
        if (excluded || !claimed) continue;
        // Of a difference pair only the first name counts. Example: with ("A","B") both open, the
        // count grows by 1.
        const bool secondOfPair = std::any_of(pairs.begin(), pairs.end(),
                                              [&](const PairRecord& p) { return p.secondName == objectName; });
        if (!secondOfPair) ++count;
    }
    return count;
}

std::vector<size_t> SceneRules::HintCandidates(const std::vector<std::string>& objectNames) const {
    // Objects of tool tasks are never offered as hints.
    std::set<std::string> foundWithTool;
    for (const TaskRecord& task : tasks)
        if (!task.toolToFind.empty()) foundWithTool.insert(task.objectNames.begin(), task.objectNames.end());
    std::vector<size_t> candidates;
    for (size_t i = 0; i < objectNames.size(); ++i)
        for (const TaskRecord& task : tasks) {
            if (!Contains(task.objectNames, objectNames[i])) continue;
            // An index is pushed once for each task listing it, so it can repeat.
            if (!foundWithTool.count(objectNames[i]) && !ignoreAdding.count(task.name) &&
                !ignoreHinting.count(task.name))
                candidates.push_back(i);
        }
    if (!candidates.empty()) return candidates;
    // With nothing else left, objects of tasks with hinting off are offered; a name no longer open
    // gives no objects.
    for (const std::string& taskName : ignoreHinting)
        for (const std::string& objectName : Task(taskName).objectNames)
            for (size_t i = 0; i < objectNames.size(); ++i)
                if (objectNames[i] == objectName) candidates.push_back(i);
    return candidates;
}

unsigned SceneRules::ItemCount(const std::string& name) const {
    int count = 0;
    const auto counter = counters.find(name);
    if (counter != counters.end()) count = counter->second.count;
    // Queued clicks with a live object for this task are added to the counter's value.
    for (const DelayedTaskRecord& delayed : delayedTasks)
        if (delayed.name == name && delayed.sceneObject) ++count;
    // A counter counted below zero is reported as 0.
    return count < 0 ? 0u : unsigned(count);
}

// ---- private

void SceneRules::EraseTask(const std::string& taskName) {
    // Removes every task of that name.
    tasks.erase(std::remove_if(tasks.begin(), tasks.end(), [&](const TaskRecord& t) { return t.name == taskName; }),
                tasks.end());
}

void SceneRules::CountDown(const std::string& taskName) {
    const auto counter = counters.find(taskName);
    // A task without a counter changes nothing; counts may fall below 0.
    if (counter != counters.end()) --counter->second.count;
}
