#pragma once
// Fills the promotion manager's catalogue from the feed document and downloads the images.
//
// The feed: a root element with up to three children, "moregames", "iconpromo" and
// "landscapepromo", each carrying its entries as numbered attributes (image links 1 to 10, a
// dense list in number order; target links 1 up to the number of image links found, paired by
// position). Each set's images download strictly one after the other, in index order; an image
// link already loaded for another entry of the set is shared, not downloaded again.
//
// Nothing starts the reading by itself: a host (PromoFeedLoader) fetches the document and hands
// it to ReadFeed.
#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/present/Sprite.h"

namespace promotion {

class AdManager;

class XMLReader : public engine::Component {
public:
    pugi::xml_node MainNode;
    pugi::xml_node MoreGamesNode, IconGameNode;
    int NextMGIndex = 0, NextIConIndex = 0, NextLandIndex = 0;

    // The host's step: parses the document into MainNode and starts the three readers. Relative
    // image links resolve against baseUrl; file image links download only when fileLinksAllowed
    // (a feed the game was given on its command line or bundled). A document that is not XML,
    // too large or too deeply nested changes nothing: one log line and false.
    bool ReadFeed(std::string_view text, std::string baseUrl, bool fileLinksAllowed);

    void Start() override {}

private:
    enum class Set { Portrait, Icon, Landscape };
    struct Lists {
        std::vector<std::string>& imageLinks;
        std::vector<std::string>& targetLinks;
        std::vector<engine::Sprite>& images;
    };
    static Lists ListsOf(AdManager& manager, Set set);
    int& NextIndexOf(Set set);

    engine::Routine LoadAllCommonXML();
    void ReadAllCommonXmlDataPortrail();
    void ReadAllCommonXmlDataCion();
    void ReadAllCommonXmlDataLandscape();
    void ReadSet(Set set);
    engine::Routine Downloadportrait(std::string url, int Index);
    engine::Routine DownloadiConImg(std::string url, int Index);
    engine::Routine Downloadlandscape(std::string url, int Index);
    engine::Routine DownloadEntry(Set set, std::string url, int Index, unsigned generation);
    void StartChain(Set set, int Index);
    void SetComplete(Set set);
    int IsFoundMGLink(int Index);
    int IsFoundicLink(int Index);
    int IsFoundlaLink(int Index);
    int IsFoundLink(Set set, int Index);
    engine::Routine RemoveCurrentApplink();

    pugi::xml_document document_;
    std::string baseUrl_;
    bool fileLinksAllowed_ = false;
    unsigned generation_ = 0;  // a newer document stops the chains of an older one
};

}  // namespace promotion
