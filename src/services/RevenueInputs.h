#pragma once
// What the ad networks hand to the revenue reports: AdMob's paid value and AppLovin MAX's ad info.
// The adapters fill these from their SDK's own types.
#include <cstdint>
#include <string>

namespace coinlume {

struct AdmobPaidValue {
    int64_t Value = 0;         // micro-units of the currency
    std::string CurrencyCode;  // ISO 4217, such as "EUR"
};

struct MaxAdInfo {
    std::string NetworkName;
    std::string AdUnitIdentifier;
    std::string AdFormat;  // the SDK's label: "BANNER", "MREC", "INTER", "REWARDED", "LEADER"...
    double Revenue = 0.0;  // US dollars
};

}  // namespace coinlume
