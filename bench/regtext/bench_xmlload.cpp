// Loading a 10 MB watch-list export: groups of symbols, each group with its own children.
#include "basic/xmldocument.h"

#include "../bench_main.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Appends whole groups until the text reaches the target. The size is checked only between groups,
// so the result runs past targetBytes by up to one group of 100 symbols plus the closing tag.
std::string makeDocument(size_t targetBytes)
{
    // The \xBF escape ends at '<' because that is no hex digit; a digit or a letter a to f there
    // would be read into the escape.
    std::string doc = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<WatchList version=\"2\">\r\n"
                      "\t<Profile>demo</Profile>\r\n";
    for (int g = 0; doc.size() < targetBytes; ++g) {
        doc += "\t<Group name=\"Group " + std::to_string(g) + "\">\r\n";
        for (int s = 0; s < 100; ++s)
            doc += "\t\t<Symbol code=\"" + std::to_string(1000 + s) + "\" exch=\"1\" name=\"\xE5\x8F\xB0\xE7\xA9\x8D\xE9\x9B\xBB\"></Symbol>\r\n";
        doc += "\t</Group>\r\n";
    }
    doc += "</WatchList>\r\n";
    return doc;
}

} // namespace

static void BM_XmlLoad10MB(benchmark::State &state)
{
    const auto path = std::filesystem::temp_directory_path() / "bench_xmlload.xml";
    const std::string doc = makeDocument(10u << 20);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadFile opens it.
    std::ofstream(path, std::ios::binary) << doc;
    const std::u16string wpath = QString::fromStdString(path.string()).toStdU16String();
    for (auto _ : state) {
        KtXmlDocument xml;
        if (!xml.LoadFile(wpath))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(xml.GetElement(nullptr, 0));
    }
    // Counts the document's real size, not the 10,485,760 bytes asked for, so the overshoot is in
    // the rate.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.size()));
    std::filesystem::remove(path);
}
BENCHMARK(BM_XmlLoad10MB)->Unit(benchmark::kMillisecond);

TESSEL_BENCHMARK_MAIN()
