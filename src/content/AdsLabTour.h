#pragma once
// A headless walk through the ads lab (--ads-tour): presses the panel's buttons as a person would and
// writes what the package did to the log. With a faulty --ads-profile it shows the package's rules at
// work: an app-open request refused while another full-screen ad is on screen, and a show that never
// reports back ended by the time limit. Main thread.
#include <string>

#include "engine/core/Component.h"

namespace content {

class AdsLabTour : public engine::Component {
public:
    void Start() override;

    // Adds the tour to the running scene.
    static void Begin(engine::Engine& engine);

private:
    engine::Routine Walk();
    void Press(const std::string& label);
    void Report(const std::string& step);
};

}  // namespace content
