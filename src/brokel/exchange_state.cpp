/*
 * Turns kind numbers into letters and back, and writes small JSON notices from name and value
 * pairs.
 */
#include "brokel/exchange_state.h"

#include <json/json.h>

namespace brokel {

char KindToLetter(int kind) {
    switch (kind) {
    case 1: return 'C';
    case 2: return 'F';
    case 3: return 'D';
    case 7: return 'T';
    case 8: return 'O';
    case 10: return 'E';
    case 16: return 'S';
    default: return 0;
    }
}

int LetterToKind(char letter) {
    // This list has to name the same kinds as the switch, or a letter could not be turned back.
    for (int kind : {1, 2, 3, 7, 8, 10, 16})
        if (KindToLetter(kind) == letter) return kind;
    return 0;
}

std::string jsonNotice(const std::vector<std::pair<std::string, std::string>>& members) {
    Json::Value object(Json::objectValue);
    // A repeated name overwrites the earlier value.
    for (const auto& [name, value] : members) object[name] = value;
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true; // code-page bytes pass as they are
    return Json::writeString(builder, object) + "\n";
}

} // namespace brokel
