#include "core/kit/ui/chrome_colours.h"

namespace core_ui::looks {

ChromeColours chrome_colours() {
  const auto& s = look_state();
  if (s.on_ground.load(std::memory_order_relaxed)) {
    return {look_token_colour(Token::Raised),    look_token_colour(Token::FillSelected),
            look_token_colour(Token::Raised),    look_token_colour(Token::Text),
            look_token_colour(Token::TextMuted), look_token_colour(Token::Line),
            token_colour(Token::Alert),          look_token_colour(Token::AccentSoft)};
  }
  if (s.high_contrast.load(std::memory_order_relaxed))
    return {0x000000, 0x121212, 0x2A2A2A, 0xFFFFFF, 0xD8D8D8, 0xB4B4B4, 0xFFFF00, 0x3D3A00};
  return {token_colour(Token::Fill),   token_colour(Token::FillSelected), token_colour(Token::AccentSoft),
          token_colour(Token::Text),   token_colour(Token::TextMuted),    token_colour(Token::Line),
          token_colour(Token::Accent), token_colour(Token::AccentSoft)};
}

}  // namespace core_ui::looks
