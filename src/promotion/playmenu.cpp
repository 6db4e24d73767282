/*
 * Menu button handlers: one loads scene 2, the other opens the privacy address.
 */
#include "promotion/playmenu.h"

#include "engine/core/Engine.h"
#include "promotion/PromoEntries.h"

namespace promotion {

void playmenu::play() {
    engine().LoadScene(2);
}

void playmenu::PP() {
    OpenPromoLink(privacyUrl);
}

}  // namespace promotion
