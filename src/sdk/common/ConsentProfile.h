#pragma once
// The simulated user and service behind the consent SDK stand-in.
#include <string>
#include <string_view>

namespace sdk {

struct ConsentProfile {
    bool inEea = false;                   // the user's geography when no debug geography applies
    bool userAccepts = true;              // the simulated user's choice on a shown form
    double userAnswerDelaySeconds = 2.0;  // headless: the simulated user answers this long after the
                                          // form shows; negative: it never does (a person or a test must)
    double updateLatencySeconds = 0.3;
    double formLoadLatencySeconds = 0.5;
    bool updateNeverCompletes = false;  // fault: the information update never answers
    std::string updateErrorMessage;     // fault: non-empty, the update answers with this error
    std::string formErrorMessage;       // fault: non-empty, forms fail to load with this error
    // The hashed id the stand-in device reports; debug geography applies only when a request lists it.
    std::string deviceHashedId = "6A1F0C2D9B3E4F5A8C7D0E1B2A3F4C5D";
};

// Negative latencies become their defaults (one log line each). A negative answer delay is valid.
void Sanitize(ConsentProfile& profile);

}  // namespace sdk
