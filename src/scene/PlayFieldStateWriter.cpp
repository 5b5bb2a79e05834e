/*
 * Writes a play field's live state back as a scene document that PlayFieldLoader can read again.
 * Write copies the original root's attributes and the children still in use. It drops objects no
 * longer alive and units whose picture no live object shows, except three measuring units. The
 * rule and tool sections of the original are never copied. Instead they are rebuilt from the
 * rules, pointer, flights and bag, so each appears once, and the original pairs go after them.
 * StateFilePath derives where the state file lives, and ForgetStateFile unhooks it from the
 * player.
 */
#include "scene/PlayFieldStateWriter.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Conversions.h"
#include "profiles/Player.h"
#include "profiles/SaveSlots.h"
#include "scene/Inventory.h"
#include "scene/InventoryObject.h"
#include "scene/PlayFieldFlights.h"
#include "scene/PlayFieldPointer.h"
#include "scene/SceneObject.h"
#include "scene/SceneObjectList.h"
#include "scene/SceneRules.h"

namespace {

using Element = XMLDocument::XMLElement;

// These units are kept even when no live object shows their picture. They are compared against
// each unit's resource name.
const char* const kKeptUnits[] = {"compass_Crime_place_measure", "compursor_Crime_place_measure",
                                  "line_Crime_place_measure"};

std::string ChildText(const Element& element, const std::string& childName) {
    const RefPtr<Element> child = element.FindChild(childName);
    return child ? child->GetValue() : std::string();
}

// Degrees as the loader reads them back: whole numbers without a fraction.
std::string Degrees(float radians) {
    // Uses a float pi. Values within 0.001 of a whole number snap to it, so 1.5708 radians become
    // 90.0002 and then 90.
    float degrees = radians * 180.0f / 3.14159265358979f;
    const float rounded = std::round(degrees);
    if (std::fabs(degrees - rounded) < 1e-3f) degrees = rounded;
    if (degrees == 0.0f) degrees = 0.0f;  // no "-0"
    return ValueToString(degrees) + "d";
}

// Builds the element with the four attributes that FillBag requires, so a written tool reloads
// without Error rows.
RefPtr<Element> ToolElement(const std::string& sprite, const std::string& object, const std::string& tool,
                            float scale) {
    RefPtr<Element> element(new Element("tool"));
    element->AddAttribute("spr_name", sprite);
    element->AddAttribute("obj_name", object);
    element->AddAttribute("tool_name", tool);
    element->AddAttribute("scale", ValueToString(scale));
    return element;
}

}  // namespace

void PlayFieldStateWriter::Write(const Element& sceneRoot, Element& root) const {
    std::set<std::string> liveResources, liveNames;
    // Null or dead objects are left out, so their objects are dropped below, and so are their
    // units unless another live object shares the picture.
    for (SceneObject* object : objects.All()) {
        if (!object || object->IsDead()) continue;
        liveResources.insert(object->GetResourceName());
        liveNames.insert(object->GetName());
    }
    // Attributes are copied whole, so res_file, res_group and type reload unchanged.
    root.GetAttributes() = sceneRoot.GetAttributes();
    std::vector<RefPtr<Element>> kept, pairElements;
    for (const RefPtr<Element>& child : sceneRoot.GetChildren()) {
        const std::string& section = child->GetName();
        if (section == "pair") {
            // Pairs are held back and appended after the rebuilt rules, in their original order.
            pairElements.push_back(child);
            continue;
        }
        // These sections are rebuilt from live state below. Copying them as well would make the
        // loader read them twice.
        if (section == "task" || section == "task_condition" || section == "tool" || section == "solve_later_object" ||
            section == kLastTaskElement)
            continue;
        if (section == "unit") {
            // The picture as the loader reads it: the last "sprite" or
            // "animation" child.
            std::string resource;
            for (const RefPtr<Element>& part : child->GetChildren())
                if (part && (part->GetName() == "sprite" || part->GetName() == "animation")) resource = part->GetValue();
            // A unit with no picture child keeps an empty resource, and it is kept only if some
            // live object has an empty resource name.
            bool keep = liveResources.count(resource) > 0;
            for (const char* unit : kKeptUnits) keep = keep || resource == unit;
            if (!keep) continue;
        }
        // Objects are matched through their name child against the names of live objects.
        if (section == "object" && !liveNames.count(ChildText(*child, "name"))) continue;
        kept.push_back(child);
    }
    // This replaces every child, so root holds only the kept ones before the appends that follow.
    root.GetChildren() = kept;

    WriteRules(root);
    for (const RefPtr<Element>& pair : pairElements) root.AddChild(pair);
    // Put-off objects are written by name from the list's current set, not copied from the
    // original.
    for (SceneObject* object : objects.PutOff())
        if (object) root.CreateChild("solve_later_object")->AddAttribute("name", object->GetName());
    WriteBag(root);
}

void PlayFieldStateWriter::WriteRules(Element& root) const {
    const std::vector<TaskRecord>& tasks = rules.Tasks();
    const std::set<std::string>& ignoreAdding = rules.IgnoreAdding();
    const std::set<std::string>& ignoreHinting = rules.IgnoreHinting();
    // Counters still counting whose task left the list (two "And" tasks
    // naming one object: the click takes both, counting one down): the level
    // is not done, so the state keeps them as tasks, which name nothing left
    // to find.
    std::vector<TaskRecord> pending;
    // A count of zero or less means the counter is done. A counter whose name is still a task is
    // written with that task instead.
    for (const auto& counter : rules.Counters()) {
        if (counter.second.count <= 0) continue;
        if (std::any_of(tasks.begin(), tasks.end(), [&](const TaskRecord& t) { return t.name == counter.first; }))
            continue;
        TaskRecord task;
        task.name = counter.first;
        task.type = "And";
        task.textSingular = counter.second.textSingular;
        task.textPlural = counter.second.textPlural;
        pending.push_back(task);
    }
    // This applies only when the placeholder is the sole task and nothing is pending. The marker
    // is what EndsOnPlaceholder reads back.
    if (tasks.size() == 1 && tasks.front().name == kDummyTask && pending.empty()) {
        // The placeholder is written as no task, and said so.
        root.CreateChild(kLastTaskElement)->AddAttribute("name", kDummyTask);
    } else {
        std::vector<TaskRecord> written = tasks;
        written.insert(written.end(), pending.begin(), pending.end());
        for (const TaskRecord& task : written) {
            const RefPtr<Element> element = root.CreateChild("task");
            element->AddAttribute("name", task.name);
            // Empty texts are left out while type is always written. tool_sprite is written
            // alongside tool_to_find because the loader requires it then.
            if (!task.textSingular.empty()) element->AddAttribute("text_singular", task.textSingular);
            if (!task.textPlural.empty()) element->AddAttribute("text_plural", task.textPlural);
            element->AddAttribute("type", task.type);
            if (!task.toolToFind.empty()) {
                element->AddAttribute("tool_to_find", task.toolToFind);
                element->AddAttribute("tool_sprite", task.toolSprite);
            }
            for (const std::string& objectName : task.objectNames)
                element->CreateChild("object")->AddAttribute("name", objectName);
        }
    }

    std::set<std::string> ignoreAddingWritten;
    for (const ConditionRecord& condition : rules.Conditions()) {
        const RefPtr<Element> element = root.CreateChild("task_condition");
        for (const std::string& finished : condition.conditions)
            element->CreateChild("finished_task")->AddAttribute("name", finished);
        for (const ActionRecord& action : condition.actions) {
            const RefPtr<Element> actionElement = element->CreateChild("action");
            actionElement->AddAttribute("type", action.event);
            actionElement->AddAttribute("name", action.value);
        }
        // Only the first finished task is tested, yet every name in the condition is recorded, so
        // the loop below adds no separate IgnoreAdding condition for any of them.
        if (!condition.conditions.empty() && ignoreAdding.count(condition.conditions.front())) {
            const RefPtr<Element> actionElement = element->CreateChild("action");
            actionElement->AddAttribute("type", "IgnoreAdding");
            actionElement->AddAttribute("name", "IgnoreAdding");
            ignoreAddingWritten.insert(condition.conditions.begin(), condition.conditions.end());
        }
    }
    // Names whose whole condition the loader took away come back as
    // conditions of their own, so that a resumed scene counts and hints alike.
    for (const auto& kind : {std::make_pair(&ignoreAdding, "IgnoreAdding"), std::make_pair(&ignoreHinting, "IgnoreHinting")}) {
        for (const std::string& taskName : *kind.first) {
            // IgnoreHinting names are always written as conditions of their own.
            if (kind.first == &ignoreAdding && ignoreAddingWritten.count(taskName)) continue;
            const RefPtr<Element> element = root.CreateChild("task_condition");
            element->CreateChild("finished_task")->AddAttribute("name", taskName);
            const RefPtr<Element> actionElement = element->CreateChild("action");
            actionElement->AddAttribute("type", kind.second);
            actionElement->AddAttribute("name", kind.second);
        }
    }
    // The locked task is saved as one action whose name is the task, "^", and the rotation from
    // Degrees. With no locked object the angle is 0.
    if (!pointer.LockedTask().empty()) {
        const RefPtr<Element> element = root.CreateChild("task_condition");
        const RefPtr<Element> action = element->CreateChild("action");
        action->AddAttribute("type", "LockingTask");
        SceneObject* locked = pointer.LockedObject();
        action->AddAttribute("name", pointer.LockedTask() + "^" + Degrees(locked ? locked->GetRotation() : 0.0f));
    }
}

void PlayFieldStateWriter::WriteBag(Element& root) const {
    // Keyed by sprite and object name, so the first source to name a pair wins, in the order bag,
    // cursor, rule records, flights. An empty sprite is never written.
    std::set<std::pair<std::string, std::string>> written;
    auto writeTool = [&](const std::string& sprite, const std::string& objectName, const std::string& tool,
                         float scale) {
        if (sprite.empty() || !written.insert({sprite, objectName}).second) return;
        root.AddChild(ToolElement(sprite, objectName, tool, scale));
    };
    // The larger of the two scales is kept, since a tool carries one scale.
    for (InventoryObject* item : bag.GetObjects())
        if (item)
            writeTool(item->GetResourceName(), item->GetObjectName(), item->GetToolName(),
                      std::max(item->GetScaleX(), item->GetScaleY()));
    const PlayFieldPointer::CursorState& cursor = pointer.Cursor();
    // An item held by the cursor goes back into the bag with no tool name and scale 1.
    if (cursor.kind == PlayFieldPointer::CURSOR_HELD_ITEM) writeTool(cursor.spriteName, cursor.itemName, "", 1.0f);
    for (const ToolRecord& record : rules.ToolRecords())
        writeTool(record.spriteName, record.objectName, record.toolName, record.scale);
    // Only flights bound for the inventory that still have an object are written, and each is
    // saved as already in the bag.
    for (const FlightRecord& flight : flights.Records())
        if (flight.intoInventory && flight.object)
            writeTool(flight.object->GetResourceName(), flight.object->GetName(), "",
                      std::max(flight.object->GetScaleX(), flight.object->GetScaleY()));
}

std::string PlayFieldStateWriter::StateFilePath(const std::string& saveFile) {
    // Appends SaveSlots::kStateSuffix to the save file name.
    return saveFile + SaveSlots::kStateSuffix;
}

void PlayFieldStateWriter::ForgetStateFile(Player& player) {
    // The file itself goes with the next save of the players, once the
    // profile on disk has stopped naming it.
    player.PlayFieldPath.clear();
}
