/*
 * Turns a parsed scene root into play-field state, with one pass over the root's children for each
 * section: units and then objects, tasks, conditions and pairs, put-off objects, and tools. A
 * local reader wraps each lookup. When an attribute or child is absent, or a number is not finite,
 * it logs an Error row naming the file and the element, and a default is used. StuckTasks and
 * EndsOnPlaceholder scan the same children again without logging, and ReadRules calls StuckTasks
 * after adding the tasks. All units go into a map by id before any object is built, so an object
 * may name a unit that appears later in the file.
 */
#include "scene/PlayFieldLoader.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>

#include "engine/Conversions.h"
#include "engine/FileNumbers.h"
#include "engine/HtmlLog.h"
#include "entities/core/EntityManager.h"
#include "entities/effects/CAnimationEffector.h"
#include "engine/EngineContext.h"
#include "scene/ActionTable.h"
#include "scene/Inventory.h"
#include "scene/LiveGroups.h"
#include "scene/PlayFieldPointer.h"
#include "scene/SceneKind.h"
#include "scene/SceneObject.h"
#include "scene/SceneObjectList.h"
#include "scene/SceneRecords.h"
#include "scene/SceneRules.h"
#include "scene/ScriptGlobals.h"

using ZOLTFramework::CAnimationEffector;
using Element = XMLDocument::XMLElement;

namespace {

// Reads the parts of a scene file and reports what is missing, naming the
// file, the element and the attribute or child.
class SceneReader {
public:
    // The reader keeps the scene path only so each row can name the file. It holds no other state,
    // which is why each loader method builds a fresh one.
    explicit SceneReader(const std::string& path) : file(path) {}

    // Returns the attribute's text whenever it is present, even if empty. Only absence logs a row
    // and yields def, which is "" unless the caller gives one.
    std::string Attribute(const Element& element, const char* attribute, const std::string& def = "") const {
        if (element.HasAttribute(attribute)) return element.GetStringAttribute(attribute);
        Missing(element, std::string("attribute \"") + attribute + "\"");
        return def;
    }
    // Does no check and logs nothing. An absent attribute gives whatever the element's own getter
    // returns.
    std::string Optional(const Element& element, const char* attribute) const {
        return element.GetStringAttribute(attribute);
    }
    // The text of the first child of that name; present tells whether there is one.
    static std::string ChildText(const Element& element, const char* child, bool* present = nullptr) {
        // Only the first child of that name counts, and later ones are ignored.
        RefPtr<Element> found = element.FindChild(child);
        if (present) *present = bool(found);
        return found ? found->GetValue() : std::string();
    }
    // A child that is present but empty is returned as "" and does not fall back to def. Only a
    // missing child logs a row.
    std::string RequiredChild(const Element& element, const char* child, const std::string& def) const {
        bool present = false;
        const std::string text = ChildText(element, child, &present);
        if (present) return text;
        Missing(element, std::string("child &lt;") + child + "&gt;");
        return def;
    }
    // A float, 0 when the text starts with no number; a number that is not
    // finite as a float (nan, inf, 1e39) reads as the default, with an Error row.
    float Float(const Element& element, const char* what, const std::string& text, float def) const {
        // The text is parsed as a double and narrowed to float only after FileNumbers::IsFinite
        // accepts it.
        if (FileNumbers::IsFinite(text)) return float(std::strtod(text.c_str(), nullptr));
        HtmlLog::Instance()->Error("Scene file \"" + HtmlLog::Shown(file) + "\": &lt;" + HtmlLog::Shown(element.GetName()) + "&gt; has " + what + " \"" +
                                   HtmlLog::Shown(text) + "\", which is not a finite number; " + ValueToString(def) + " is used.");
        return def;
    }
    // This only logs. Attribute, RequiredChild and BuildObjects each supply their own default
    // afterwards.
    void Missing(const Element& element, const std::string& what) const {
        HtmlLog::Instance()->Error("Scene file \"" + HtmlLog::Shown(file) + "\": &lt;" + HtmlLog::Shown(element.GetName()) + "&gt; has no " + what +
                                   "; a default is used.");
    }

    std::string file;
};

// Text that starts with no number reads as 0; a number beyond the range of
// int reads as the nearest limit.
int ToInt(const std::string& text) {
    // strtoll stops at the first non-digit, so "12px" gives 12 and "" gives 0. It saturates at the
    // long long limits, and the clamp then maps, for example, 3000000000 to 2147483647.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return int(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

SceneHeading PlayFieldLoader::ReadHeading(const std::string& resumedPath) const {
    const SceneReader reader(path);
    SceneHeading heading;
    const std::string resFile = reader.Attribute(root, "res_file");
    // res_file is used only to single out two scenes by substring. Any other value leaves both
    // flags false.
    heading.dark = resFile.find("data\\Scenes\\Sewer_system_door_generator") != std::string::npos;
    // The flag is set only when the scene was not read from the resumed state file. With
    // resumedPath empty it is always true for this scene.
    if (resFile.find("data\\Scenes\\Crime_place_nostatue") != std::string::npos) heading.opensMiniGame = path != resumedPath;
    // A missing res_group logs a row and reads as "-1". The result is then checked against
    // LiveGroups::kFirstSceneGroup.
    heading.resourceGroup = ToInt(reader.Attribute(root, "res_group", "-1"));
    // This only warns, and the group number is kept as read.
    if (heading.resourceGroup < LiveGroups::kFirstSceneGroup)
        HtmlLog::Instance()->Warning("Scene file \"" + HtmlLog::Shown(path) + "\": resource group " +
                                     std::to_string(heading.resourceGroup) +
                                     " is shared; it is not purged when the field closes.");
    // The attribute is optional and read without the reader, so its absence leaves nextScene empty
    // and logs nothing.
    if (root.HasAttribute("SceneToLoadOnFinish")) heading.nextScene = root.GetStringAttribute("SceneToLoadOnFinish");
    // Read and kept inert: a scene's starting cigars and elapsed time take no effect.
    (void)root.GetIntAttribute("CigarsCount");
    (void)root.GetFloatAttribute("TimePassed");
    return heading;
}

std::unique_ptr<SceneKind> PlayFieldLoader::ReadKind() const {
    (void)SceneReader(path).Attribute(root, "type");
    return SceneKind::Of(root, path);
}

void PlayFieldLoader::BuildObjects(ZOLTFramework::CEntity& field, SceneObjectsLayer& layer, SharedTimer& clock,
                                   SceneObjectList& objects, const std::function<void()>& measuringUnit) const {
    const SceneReader reader(path);
    EntityManager* manager = field.Manager();
    // Keyed by id. A later unit with the same id replaces an earlier one, and a unit with no id
    // child lands on 0.
    std::map<int, UnitRecord> units;
    for (const auto& child : root.GetChildren()) {
        if (!child || child->GetName() != "unit") continue;
        UnitRecord unit;
        bool hasImage = false, hasId = false;
        int id = 0;
        // Within one unit, a later sprite or animation child overwrites an earlier one, so the
        // last picture wins.
        for (const auto& part : child->GetChildren()) {
            if (!part) continue;
            const std::string& key = part->GetName();
            if (key == "sprite" || key == "animation") {
                unit.resourceName = part->GetValue();
                unit.isAnimation = key == "animation";
                hasImage = true;
                // The callback runs once for each matching picture child while units are read.
                // This happens before any object exists, and even if no object ever uses the unit.
                if (unit.resourceName == PlayFieldPointer::kMeasuringUnit && measuringUnit) measuringUnit();
            } else if (key == "id") {
                id = ToInt(part->GetValue());
                hasId = true;
            } else if (key == "delay") {
                // A delay that is not a finite number falls back to 0 with an Error row.
                unit.pause = reader.Float(*part, "the value", part->GetValue(), 0.0f);
            } else if (key == "start_delay") {
                unit.startDelay = reader.Float(*part, "the value", part->GetValue(), 0.0f);
            } else if (key == "last_frame_on_delay") {
                // The child's presence alone sets the flag, and its text is ignored.
                unit.restOnLastFrame = true;
            }
        }
        if (!hasImage) reader.Missing(*child, "child <sprite> or <animation>");
        if (!hasId) reader.Missing(*child, "child <id>");
        // The unit is stored even when its id or picture was missing, so its defaults remain
        // usable by objects that name it.
        units[id] = unit;
    }

    for (const auto& child : root.GetChildren()) {
        // Without a manager nothing can be spawned, so every object is passed over with no row.
        if (!child || child->GetName() != "object" || !manager) continue;
        // A missing id logs a row and reads as unit 0. That unit exists only if some unit had id 0
        // or no id at all.
        const int id = ToInt(reader.RequiredChild(*child, "id", "0"));
        const std::string objectName = reader.RequiredChild(*child, "name", "");
        const auto unit = units.find(id);
        if (unit == units.end()) {
            HtmlLog::Instance()->Error("Scene file \"" + HtmlLog::Shown(path) + "\": object \"" + HtmlLog::Shown(objectName) + "\" names unit " +
                                       std::to_string(id) + ", which does not exist; the object is skipped.");
            continue;
        }
        // Depth 1 by default: 0 would tie with the field, which empties the
        // lens list when it draws.
        const float z = reader.Float(*child, "the depth", reader.RequiredChild(*child, "z", "1"), 1.0f);
        const UnitRecord& u = unit->second;
        // Objects naming one unit share its picture and timing, each under its own name.
        auto* object = manager->Spawn<SceneObject>(u.resourceName, u.isAnimation, u.pause, u.startDelay,
                                                   u.restOnLastFrame, objectName, &layer);
        // Unlike z, a missing x or y child logs no missing-child row.
        object->SetPosXY(reader.Float(*child, "the x", SceneReader::ChildText(*child, "x"), 0.0f),
                         reader.Float(*child, "the y", SceneReader::ChildText(*child, "y"), 0.0f));
        object->SetDepth(z);
        object->SetSharedTimer(&clock);
        // Opacity starts at 0, and the effector's keys at times 0 and 0.5 raise it to 1, so each
        // object fades in over half a time unit.
        object->SetOpacity(0.0f);
        object->AttachTo(&field);
        auto* fadeIn = manager->Spawn<CAnimationEffector>();
        fadeIn->AttachTo(object);
        fadeIn->AddKey(CAnimationEffector::TRACK_OPACITY, 0.0f, 0.0f);
        fadeIn->AddKey(CAnimationEffector::TRACK_OPACITY, 0.5f, 1.0f);
        // Prepare runs after all keys have been added.
        fadeIn->Prepare();
        objects.Add(object);
        // Two objects with the same name both publish under the same key.
        SceneScript::Publish("PlayField_" + objectName, object);
    }
}

void PlayFieldLoader::ReadRules(const ActionTable& actions, SceneRules& rules) const {
    const SceneReader reader(path);
    for (const auto& child : root.GetChildren()) {
        if (!child || child->GetName() != "task") continue;
        TaskRecord task;
        // name is required. type and the texts are optional and are read without a row.
        task.name = reader.Attribute(*child, "name");
        task.type = reader.Optional(*child, "type");
        task.textSingular = reader.Optional(*child, "text_singular");
        task.textPlural = reader.Optional(*child, "text_plural");
        task.toolToFind = reader.Optional(*child, "tool_to_find");
        // tool_sprite is demanded whenever tool_to_find is present, even if empty. Every non-null
        // child of the task counts as an item whatever its element name, and each needs a name
        // attribute.
        if (child->HasAttribute("tool_to_find")) task.toolSprite = reader.Attribute(*child, "tool_sprite");
        for (const auto& item : child->GetChildren())
            if (item) task.objectNames.push_back(reader.Attribute(*item, "name"));
        rules.AddTask(task);
        HtmlLog::Instance()->Debug("task.name = " + HtmlLog::Shown(task.name));
    }
    // Warnings come after all tasks are added and remove none of them.
    for (const StuckTask& stuck : StuckTasks()) {
        if (stuck.noTask) {
            HtmlLog::Instance()->Warning("Scene file \"" + HtmlLog::Shown(path) +
                                         "\": it lists no task; the scene can never be won.");
            continue;
        }
        // For example, a task "A" whose item "key" matches no placed object gives a warning saying
        // it lists the item "key", which names no object of the scene.
        const std::string why = stuck.noItem ? "lists no item"
                                             : "lists the item \"" + HtmlLog::Shown(stuck.item) +
                                                   "\", which names no object of the scene";
        HtmlLog::Instance()->Warning("Scene file \"" + HtmlLog::Shown(path) + "\": the task \"" +
                                     HtmlLog::Shown(stuck.task) + "\" " + why + "; it can never count down.");
    }

    for (const auto& child : root.GetChildren()) {
        if (!child || child->GetName() != "task_condition") continue;
        ConditionRecord condition;
        // finished_task and action children may interleave. Each goes to its own list in file
        // order, and other children are ignored.
        for (const auto& part : child->GetChildren()) {
            if (!part) continue;
            if (part->GetName() == "finished_task") {
                condition.conditions.push_back(reader.Attribute(*part, "name"));
            } else if (part->GetName() == "action") {
                const std::string type = reader.Attribute(*part, "type");
                // The action's type is stored in the record and also tells the action table how to
                // resolve the name.
                condition.actions.push_back({type, actions.Resolve(type, reader.Attribute(*part, "name"))});
            }
        }
        rules.AddCondition(condition);
    }

    for (const auto& child : root.GetChildren()) {
        // Both names are required, and a missing one logs a row and becomes empty.
        if (child && child->GetName() == "pair")
            rules.AddPair({reader.Attribute(*child, "name1"), reader.Attribute(*child, "name2")});
    }
}

std::vector<StuckTask> PlayFieldLoader::StuckTasks() const {
    // As BuildObjects places them: a unit without an id is unit 0.
    std::set<int> units;
    // Holds the names of objects whose id matches some unit, mirroring the skip in BuildObjects.
    // The manager is not checked here.
    std::set<std::string> placed;
    // A missing id child gives empty text, which ToInt reads as 0, just as BuildObjects does.
    for (const auto& child : root.GetChildren())
        if (child && child->GetName() == "unit") units.insert(ToInt(SceneReader::ChildText(*child, "id")));
    for (const auto& child : root.GetChildren())
        if (child && child->GetName() == "object" && units.count(ToInt(SceneReader::ChildText(*child, "id"))))
            placed.insert(SceneReader::ChildText(*child, "name"));
    std::vector<StuckTask> stuck;
    bool anyTask = false;
    for (const auto& child : root.GetChildren()) {
        if (!child || child->GetName() != "task") continue;
        anyTask = true;
        const std::string task = child->GetStringAttribute("name");
        bool listsAny = false;
        for (const auto& item : child->GetChildren()) {
            if (!item) continue;
            listsAny = true;
            // An item is stuck even if an object of that name exists, when that object names no
            // unit.
            if (!placed.count(item->GetStringAttribute("name")))
                stuck.push_back({task, false, item->GetStringAttribute("name"), false});
        }
        // Only the placeholder kDummyTask may list no item without being reported.
        if (!listsAny && task != kDummyTask) stuck.push_back({task, true, "", false});
    }
    // A file with no task element is stuck unless it ends on the placeholder. A file whose only
    // marker is a kLastTaskElement naming kDummyTask yields nothing here.
    if (!anyTask && !EndsOnPlaceholder()) stuck.push_back({"", false, "", true});
    return stuck;
}

bool PlayFieldLoader::EndsOnPlaceholder() const {
    std::vector<std::string> tasks;
    bool marked = false;
    for (const auto& child : root.GetChildren()) {
        if (!child) continue;
        if (child->GetName() == "task") tasks.push_back(child->GetStringAttribute("name"));
        // Any one of several marker elements naming the placeholder is enough.
        if (child->GetName() == kLastTaskElement) marked = marked || child->GetStringAttribute("name") == kDummyTask;
    }
    // Once a task exists the marker is ignored, and only a single task named kDummyTask counts.
    // For example, tasks {kDummyTask, "A"} give false even when marked.
    return tasks.empty() ? marked : tasks.size() == 1 && tasks.front() == kDummyTask;
}

void PlayFieldLoader::PutOff(const SceneObjectList& objects, const std::function<void(SceneObject*)>& putOff) const {
    const SceneReader reader(path);
    for (const auto& child : root.GetChildren()) {
        if (!child || child->GetName() != "solve_later_object") continue;
        const std::string objectName = reader.Attribute(*child, "name");
        // The lookup is by name in the built list, so an object skipped by BuildObjects is
        // reported here as naming no object.
        if (SceneObject* object = objects.Find(objectName))
            putOff(object);
        else
            HtmlLog::Instance()->Warning("Scene file \"" + HtmlLog::Shown(path) + "\": solve_later_object \"" + HtmlLog::Shown(objectName) +
                                         "\" names no object; it is skipped.");
    }
}

void PlayFieldLoader::FillBag(Inventory& bag) const {
    const SceneReader reader(path);
    for (const auto& child : root.GetChildren()) {
        if (!child || child->GetName() != "tool") continue;
        // All four attributes are required. A missing scale logs one row and reads as "1", which
        // Float accepts as 1.0.
        bag.AddObject(reader.Attribute(*child, "spr_name"), reader.Attribute(*child, "obj_name"),
                      reader.Attribute(*child, "tool_name"),
                      reader.Float(*child, "the scale", reader.Attribute(*child, "scale", "1"), 1.0f));
    }
}
