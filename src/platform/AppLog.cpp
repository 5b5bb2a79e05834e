/*
 * Appends lines to a log file chosen by SetPath, opening and closing it for each line, and passes
 * failure reports to a sink at most once per name.
 */
#include "platform/AppLog.h"

#include <cstdio>
#include <set>
#include <utility>

#include "platform/FileSystem.h"

void AppLog::SetPath(const std::string& path) {
    m_path = path;
    if (m_path.empty()) return;
    // Each SetPath empties the file; an empty path turns Write off.
    FileSystem::WriteFileAtomic(m_path, "");
}

void AppLog::Write(const std::string& line) {
    if (m_path.empty()) return;
    FILE* f = FileSystem::OpenInPlace(m_path, true);
    if (!f) return;
    std::fputs(line.c_str(), f);
    std::fputc('\n', f);
    std::fclose(f);
}

namespace {

struct FailureReport {
    AppLog::FailureSink sink;
    std::set<std::string> names;
};

FailureReport& Failures() {
    static FailureReport report;
    return report;
}

}  // namespace

void AppLog::SetFailureSink(FailureSink sink) {
    Failures().sink = std::move(sink);
    Failures().names.clear();
}

void AppLog::ReportFailure(const std::string& name, const std::string& text) {
    FailureReport& report = Failures();
    // With no sink, names are not recorded at all. Otherwise a repeated name is dropped until
    // SetFailureSink clears the set.
    if (report.sink && report.names.insert(name).second) report.sink(text);
}
