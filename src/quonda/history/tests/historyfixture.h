#pragma once
// A history centre over basics tables with a few symbols, its frames recorded as texts, its
// events recorded, its files in the test's scratch folder; and server frames built as the
// quote server writes them.

#include "quonda/history/historycentre.h"
#include "quonda/history/historyresolver.h"
#include "quonda/quotes/quoteresolver.h"
#include "quonda/quotes/tests/quotesfixture.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace historytest {

struct Event {
    _REGHIS* reg;
    bool hasRecord;
    _HISDATA record;
};

int64_t Local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0);

// Compact fields; id 59 ends a record.
QByteArray Fields(std::initializer_list<std::pair<int, uint32_t>> values);
// 0xFF, L, exchange, code, body, 0xFE.
QByteArray ServerFrame(int exchange, const QByteArray& code, const QByteArray& body);

class HistoryTest : public ::testing::Test, protected quotestest::RegistryFixture {
protected:
    void SetUp() override;

    void hand(const QByteArray& frame);
    // Start frame of a request and an end frame.
    QByteArray startFrame(int exch, const QByteArray& code, int date, int period, int gap, int sexc = 255);
    QByteArray endFrame(int exch, const QByteArray& code);
    void writeTicks(_REGHIS* reg, const std::vector<_HISDATA>& ticks);
    std::vector<_HISDATA> fileRecords(_REGHIS* reg);

    std::string root;
    _SINFO* stock = nullptr;
    _SINFO* other = nullptr;
    history::HistoryCentre centre{tables, registry, [this](const uint8_t* f, int n) {
        frames.push_back(quotestest::Printable(f, n));
    }};
    history::HistoryResolver resolver{centre};
    quotes::QuoteResolver quotes{registry, nullptr};
    std::vector<Event> events;
    std::vector<std::string> logs;
};

} // namespace historytest
