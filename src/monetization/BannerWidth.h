#pragma once

namespace coinlume {

// Full: AdMob banners take the screen's width (anchored adaptive), MAX keeps its default width.
// Half: banners of both networks are 320 density-independent pixels wide.
enum class BannerWidth { Full = 0, Half = 1 };

}  // namespace coinlume
