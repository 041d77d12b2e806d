#pragma once
// A commodity's risk level from the risk service: the query "CMD=GETRISK&&MEXCH=m&SEXCH=s&
// SYMBOL=code" is scrambled and its answer downloaded into "RiskLight.txt" in the user
// directory. The answer's first ';'-separated field is read after its last '#': the level is
// the number of its comma-separated flags equal to "1". An answer that did not come or cannot
// be opened gives -1. The file is deleted once read. A newer request drops the one before it.

#include "tessel/risk/risk_service.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tessel {

class RiskLightRequest {
public:
    // file: the answer file (RiskLight.txt in the user directory).
    explicit RiskLightRequest(QString file, RiskClockSource clock = LocalRiskClock);

    // Asks for the commodity's level; `done` gets it when the answer is in (or failed).
    void ask(std::uint16_t mainExch, std::uint16_t subExch, const std::u16string& code, std::function<void(int)> done);
    bool busy() const { return download_.busy(); }

    // The level of an answer text.
    static int LevelOf(const QString& answer);
    static std::u16string Query(std::uint16_t mainExch, std::uint16_t subExch, const std::u16string& code);

private:
    int readAndDelete() const;

    QString file_;
    RiskClockSource clock_;
    RiskDownload download_;
};

} // namespace tessel
