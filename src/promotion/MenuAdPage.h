#pragma once
// The promotion panel: one portrait or landscape banner of the catalogue over the screen; a tap
// on the banner opens its game's link. The panel starts hidden, so its routines run on the
// component that starts them (the promotion manager or the feed reader); they check after every
// wait that the panel still exists, since it dies with its scene while the manager lives on.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/present/Image.h"

namespace promotion {

class MenuAdPage : public engine::Component {
public:
    static inline MenuAdPage* instance = nullptr;

    engine::Handle<engine::Image> MenuAdImg;
    bool portraitloaded = false;
    bool iconLoaded = false;
    bool LandscapeLoaded = false;

    engine::Routine LoadImg();
    engine::Routine Loadland();
    engine::Routine ShowAdInGamea();
    void Openad();
    void Close();

    // The banner's target link on show (tests).
    const std::string& shownLink() const { return url; }

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine Show(bool landscape, float delay);
    // Shows a random usable entry; false (and a log line) when the set has none.
    bool TakeEntry(const std::vector<engine::Sprite>& images, const std::vector<std::string>& links);
    std::string url;
    engine::Vec2 bannerBox{0.f, 0.f};
};

}  // namespace promotion
