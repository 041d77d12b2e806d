/*
 * Folds JSON answers into one object and writes it out. For a backlog, mergeAll goes from the
 * newest answer to the oldest and uses memberNames, a cheap scan, to skip answers that would add
 * nothing; the others go to mergeNew, which parses them. The set of names passed along the backlog
 * is what lets newer values win.
 */
#include "tessel/jsonconsole/json_merger.h"

#include <json/writer.h>

#include <QDebug>
#include <QSaveFile>
#include <QString>

namespace tessel {

JsonMerger::JsonMerger()
{
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    builder["collectComments"] = false;
    reader_.reset(builder.newCharReader());
}

JsonMerger::~JsonMerger() = default;

int JsonMerger::merge(std::string_view answer)
{
    std::unordered_set<std::string> merged;
    return mergeNew(answer, merged);
}

// Takes only the members whose names are not yet in the set, and adds those names to it. With
// {"a":1,"b":2} followed by {"a":3}, the newer answer is handled first and sets a to 3; the older
// one then adds only b, so the counts sum to 2.
int JsonMerger::mergeNew(std::string_view answer, std::unordered_set<std::string>& merged)
{
    Json::Value parsed;
    std::string errors;
    // A valid array parses but is refused by the second test, in which case the logged error text
    // is empty.
    if (!reader_->parse(answer.data(), answer.data() + answer.size(), &parsed, &errors) || !parsed.isObject()) {
        ++bad_;
        qWarning().noquote() << "JSON console: an answer that is not a JSON object was dropped:"
                             << QString::fromStdString(errors).trimmed();
        return 0;
    }
    int count = 0;
    for (auto it = parsed.begin(); it != parsed.end(); ++it) {
        if (!merged.insert(it.name()).second)
            continue;   // a newer answer set it
        merged_[it.name()] = std::move(*it);
        ++count;
    }
    return count;
}

// Collects the top-level names as views into s, so they must not outlive it. From
// {"p":{"x":[1,2]},"q":"}"} it gets p and q: the inner comma is at depth 2 and the last but one
// brace is inside a string. On false the list may be partly filled and must be ignored; the parser
// then judges the answer.
bool JsonMerger::memberNames(std::string_view s, std::vector<std::string_view>& names)
{
    std::size_t i = 0;
    const auto blanks = [&] {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n'))
            ++i;
    };
    blanks();
    if (i >= s.size() || s[i++] != '{')
        return false;
    blanks();
    if (i < s.size() && s[i] == '}')
        return true;
    while (i < s.size()) {
        blanks();
        if (i >= s.size() || s[i++] != '"')
            return false;
        const std::size_t start = i;
        while (i < s.size() && s[i] != '"') {
            if (s[i] == '\\')
                return false;   // a name with escapes: the parser reads it
            ++i;
        }
        if (i >= s.size())
            return false;
        names.push_back(s.substr(start, i - start));
        ++i;
        blanks();
        if (i >= s.size() || s[i++] != ':')
            return false;
        // The value, up to the ',' or '}' at this level.
        int depth = 0;
        bool inString = false, escape = false;
        for (; i < s.size(); ++i) {
            const char c = s[i];
            if (inString) {
                // The character after a backslash is skipped, so an escaped quote does not end the
                // string.
                if (escape)
                    escape = false;
                else if (c == '\\')
                    escape = true;
                else if (c == '"')
                    inString = false;
            } else if (c == '"') {
                inString = true;
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                if (depth == 0)
                    break;
                --depth;
            } else if (c == ',' && depth == 0) {
                break;
            }
        }
        if (i >= s.size())
            return false;
        if (s[i++] == '}')
            return true;
    }
    return false;
}

bool JsonMerger::write(const std::string& path) const
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    const std::string text = Json::writeString(builder, merged_) + "\n";
    QSaveFile file(QString::fromStdString(path));
    // If any step fails, commit() has not succeeded and the old file stays in place.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !file.commit()) {
        qWarning().noquote() << "JSON console: cannot write" << QString::fromStdString(path);
        return false;
    }
    return true;
}

} // namespace tessel
