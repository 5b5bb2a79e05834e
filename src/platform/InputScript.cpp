/*
 * Turns input script text into lists of events, one list per frame, and hands them out frame by
 * frame. Parse reads the text line by line, checks the frame number and the arguments for each
 * kind, reports and counts bad lines, and passes each good event to Add. Add files the event under
 * its frame in a map, and a Press becomes a Down there and an Up one frame later. Take removes and
 * returns one frame's events, so each event is handed out once, in the order it was added.
 * LoadFile reads a whole file and parses it, adding to any events already held.
 */
#include "platform/InputScript.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "platform/FileSystem.h"
#include "platform/TextEncoding.h"

namespace {

// Base 10, and the whole word must be used, so "5x" fails. An out-of-range value comes back
// clamped by strtol, and the callers' range checks then refuse it.
bool ParseInt(const std::string& s, long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtol(s.c_str(), &end, 10);
    return *end == 0;
}

// Same whole-word rule as ParseInt, so "12.5" passes and "12,5" fails.
bool ParseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = float(std::strtod(s.c_str(), &end));
    return *end == 0;
}

// The events named by one word and nothing else.
bool WordEvent(const std::string& word, InputEvent::Kind& kind) {
    // The matches are exact and case-sensitive, so "Focus" or "focused" is not an event.
    static const std::pair<const char*, InputEvent::Kind> kWords[] = {
        {"close", InputEvent::Close},         {"snapshot", InputEvent::Snapshot},
        {"unfocus", InputEvent::FocusLost},   {"focus", InputEvent::FocusGained},
        {"minimise", InputEvent::Minimise},   {"restore", InputEvent::Restore},
    };
    for (const auto& entry : kWords)
        if (word == entry.first) {
            kind = entry.second;
            return true;
        }
    return false;
}

}  // namespace

// For Press 3, a Down goes under frame 3 and an Up under frame 4, after anything frame 4 already
// holds. Other kinds keep their kind and go under the given frame.
void InputScript::Add(int frame, const InputEvent& ev) {
    if (ev.kind == InputEvent::Press) {
        InputEvent down = ev, up = ev;
        down.kind = InputEvent::Down;
        up.kind = InputEvent::Up;
        m_events[frame].push_back(down);
        m_events[frame + 1].push_back(up);
    } else {
        m_events[frame].push_back(ev);
    }
}

// Swapping the list out and erasing the entry means a frame's events are returned only once. A
// second Take of the same frame, or a Take of a frame with no events, gives an empty list.
std::vector<InputEvent> InputScript::Take(int frame) {
    std::vector<InputEvent> out;
    auto it = m_events.find(frame);
    if (it == m_events.end()) return out;
    out.swap(it->second);
    m_events.erase(it);
    return out;
}

int InputScript::Parse(const std::string& text, const std::string& source) {
    int skipped = 0;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // A line with a Windows line end loses its carriage return, which would otherwise stick to
        // the last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A '#' anywhere ends the line's content, even inside char text, so a script cannot type
        // '#'.
        const size_t hash = line.find('#');
        std::string body = hash == std::string::npos ? line : line.substr(0, hash);
        std::istringstream words(body);
        std::string frameText, kind;
        if (!(words >> frameText)) continue;  // blank or comment only
        words >> kind;

        long frame = 0;
        InputEvent ev;
        // The upper bound keeps frame + 1 in Add within int range for a Press on the last allowed
        // frame.
        bool ok = ParseInt(frameText, frame) && frame >= 1 && frame < 0x7FFFFFF0;
        std::string a, b, extra;
        if (ok && (kind == "move")) {
            ev.kind = InputEvent::Move;
            // The line needs exactly two numbers, and a third word makes it malformed.
            ok = (words >> a >> b) && ParseFloat(a, ev.x) && ParseFloat(b, ev.y) && !(words >> extra);
        } else if (ok && (kind == "down" || kind == "up" || kind == "press")) {
            ev.kind = kind == "down" ? InputEvent::Down : kind == "up" ? InputEvent::Up : InputEvent::Press;
            long key = 0;
            // Key codes run from 1 to 255; 0 and larger codes are refused.
            ok = (words >> a) && ParseInt(a, key) && key > 0 && key < 256 && !(words >> extra);
            ev.key = int(key);
        } else if (ok && kind == "char") {
            ev.kind = InputEvent::Char;
            // Everything after "char " up to the comment, as typed.
            const size_t at = body.find("char");
            std::string t = body.substr(at + 4);
            // Only one separator is dropped. In "5 char  ab " the text becomes " ab": the second
            // space is typed, and the trailing one is not.
            if (!t.empty() && (t[0] == ' ' || t[0] == '\t')) t.erase(0, 1);
            while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
            // As from the keyboard: characters Windows-1250 lacks are refused.
            ev.text = TypedToCp1250(t);
            ok = !t.empty();
            // If conversion leaves nothing, the line is dropped without a report and is not
            // counted as skipped.
            if (ok && ev.text.empty()) continue;
        } else if (ok && WordEvent(kind, ev.kind)) {
            // Word events take no arguments.
            ok = !(words >> extra);
        } else {
            // An unknown kind, a missing kind and a bad frame number all end up here.
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "%s:%d: skipping malformed line \"%s\"\n", source.c_str(), lineNo, line.c_str());
            ++skipped;
            continue;
        }
        Add(int(frame), ev);
    }
    return skipped;
}

bool InputScript::LoadFile(const std::string& path) {
    std::string text;
    if (!FileSystem::ReadFile(path, text)) {
        std::fprintf(stderr, "Input script \"%s\" cannot be read\n", path.c_str());
        return false;
    }
    // The skipped count is not passed on, so a readable file counts as loaded even if every line
    // was skipped.
    Parse(text, path);
    return true;
}
