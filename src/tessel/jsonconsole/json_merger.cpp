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
    Json::Value parsed;
    std::string errors;
    if (!reader_->parse(answer.data(), answer.data() + answer.size(), &parsed, &errors) || !parsed.isObject()) {
        ++bad_;
        qWarning().noquote() << "JSON console: an answer that is not a JSON object was dropped:"
                             << QString::fromStdString(errors).trimmed();
        return 0;
    }
    int count = 0;
    for (auto it = parsed.begin(); it != parsed.end(); ++it) {
        merged_[it.name()] = std::move(*it);
        ++count;
    }
    return count;
}

bool JsonMerger::write(const std::string& path) const
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    const std::string text = Json::writeString(builder, merged_) + "\n";
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !file.commit()) {
        qWarning().noquote() << "JSON console: cannot write" << QString::fromStdString(path);
        return false;
    }
    return true;
}

} // namespace tessel
