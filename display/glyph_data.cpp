#include "display/glyph_data.h"

#include <cstddef>

#include "state/game_state.h"

namespace skel {

std::span<const std::uint8_t> suitImage(Suit suit) {
    return std::span<const std::uint8_t>(gs.glyphData)
        .subspan(
            static_cast<std::size_t>(kSuitImagesOffset + kSuitImageSize * (suitNumber(suit) - 1)),
            kSuitImageSize);
}

}  // namespace skel
