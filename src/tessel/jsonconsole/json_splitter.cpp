/*
 * Collects in current_ the text of an object that feed() could not hand on from a single read.
 * Past kMaxObject, the skipping flag makes append() ignore the rest until that object's closing
 * brace.
 */
#include "tessel/jsonconsole/json_splitter.h"

#include <QDebug>

namespace tessel {

void JsonSplitter::append(std::string_view part)
{
    if (skipping_)
        return;
    if (current_.size() + part.size() > kMaxObject) {
        dropTooLarge();
        return;
    }
    current_.append(part);
}

void JsonSplitter::dropTooLarge()
{
    qWarning() << "JSON console: an answer of more than" << kMaxObject << "bytes was dropped";
    ++dropped_;
    skipping_ = true;
    current_.clear();
    current_.shrink_to_fit();
}

void JsonSplitter::reset()
{
    current_.clear();
    depth_ = 0;
    inString_ = escape_ = skipping_ = false;
}

} // namespace tessel
