#include "quota_page.h"

#include "reference_feed.h"

#include <cstdio>

namespace ordersim {

bool isQuotaPage(const std::string& target) {
    const std::string path = target.substr(0, target.find('?'));
    return path == "/app/quill/stockinfo.phtml" || path == "/app/kestr/stockinfo.phtml";
}

std::string quotaPage(int date) {
    // A broker's page names its columns in both of its customers' languages.
    std::string page =
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>資券現沖配額 Margin and Short Quota</title>"
        "<style>body{font-family:sans-serif;font-size:13px;margin:8px}"
        "table{border-collapse:collapse;width:100%}th,td{border:1px solid #8c9ab4;padding:2px 6px;text-align:right}"
        "th{background:#dbe3f1;text-align:center}td:first-child{text-align:left}</style></head><body>";
    char line[256];
    std::snprintf(line, sizeof line, "<p>%04d/%02d/%02d 資券現沖配額 Quotas of the day</p>", date / 10000,
                  date / 100 % 100, date % 100);
    page += line;
    page += "<table><tr><th>代號<br>Code</th><th>融資配額(張)<br>Margin (lots)</th><th>融券配額(張)<br>Short (lots)</th>"
            "<th>現沖<br>Day trade</th></tr>";
    int i = 0;
    for (const std::string& code : DemoStockCodes()) {
        // Quotas that differ from stock to stock and stay the same from run to run; every
        // fifth stock may not be day-traded.
        const int margin = 500 + i * 137 % 900, shortSale = i % 4 == 3 ? 0 : 200 + i * 89 % 400;
        std::snprintf(line, sizeof line, "<tr><td>%s</td><td>%d</td><td>%d</td><td>%s</td></tr>", code.c_str(), margin,
                      shortSale, i % 5 == 4 ? "N" : "Y");
        page += line;
        ++i;
    }
    page += "</table></body></html>";
    return page;
}

} // namespace ordersim
