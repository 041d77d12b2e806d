// The client's reference tables: loading at initialisation, saving the symbol tables and the
// symbol-table queries.
#include "brokel/order_client.h"

namespace brokel {

namespace {
// Trace of a symbol-table save, 8-bit text in code page 936.
constexpr const char* kSymbolSaveTrace = "2-5 \xBD\xBB\xD2\xD7\xC9\xCC\xC6\xB7\xB4\xFA\xB4" "a: \x83\xA6\xB4\xE6\x99n\xB0\xB8";
} // namespace

void OrderClient::loadReferenceFiles() {
    reference_.setFolder(workFolder_);
    if (symbolsEnable == 1) {
        tradeInfo_ = std::make_unique<TradeInfoTable>();
        tradeInfo_->load(workFolder_ + "Order/Symbols/");
    }
    reference_.loadVersions(symbolsEnable == 1);
    const SystemSettings system = reference_.loadSystemIni();
    if (system.present) {
        caMode = system.caMode;
        if (system.harvoMode > 0) {
            harvoMode = true;
            symbolsEnable = 1;
        }
    }
    std::vector<std::string> problems;
    reference_.loadFieldRef();
    reference_.loadExchCate();
    reference_.loadRelation(problems);
    if (revSymData) {
        if (symbolsEnable == 1) reference_.loadSymbolFiles(problems);
        reference_.linkClassRows(ReferenceData::kAny, true);
        if (tradeInfo_ && symbolsEnable == 1) reference_.linkTickRows(*tradeInfo_);
    }
    for (const auto& problem : problems) debug(kDebugParse, "%s", problem.c_str());
    referenceProblems_ = std::move(problems);
    // The loads replaced the rows that entries already in the book pointed at.
    for (const auto& entry : orderBook_.entries()) resolveEntryRefs(*entry);
}

void OrderClient::saveSymbolFiles() {
    if (!revSymData || symbolsEnable != 1) return;
    debug(kDebugParse, "%s", kSymbolSaveTrace);
    std::vector<std::string> problems;
    reference_.saveSymbolFiles(problems);
    for (const auto& problem : problems) debug(kDebugParse, "%s", problem.c_str());
    reference_.saveVersions(symbolsEnable == 1);
}

void OrderClient::querySymbolTable(uint32_t argument) {
    if (symbolsEnable != 1 || !revSymData) return;
    for (auto& body : reference_.symbolTableQueries(argument)) buildFrame(std::move(body), true);
}

} // namespace brokel
