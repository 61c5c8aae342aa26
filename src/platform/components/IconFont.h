#pragma once
// IconFont: the app's named icons ("fa-key", "fa-mobile", ...) as pictures and as
// one-character texts.
//
// A picture is drawn, not looked up: any "fa-*" name gives one. Its label records
// what is drawn so the outline and tests can read it:
//   "icon:<name> <colour>"               e.g. "icon:fa-key rgb(128,128,128)"
//   "icon:<name> <colour> on <colour>"   when a background colour is given.
// As a text, an icon is the private-use character of the icon font; iconString()
// knows the icons the app writes into titles and answers "" for any other name.
// Such a title is set in fontOfSize().
#include <optional>
#include <string>

#include "uikit/Graphics.h"

namespace IconFont {
ImagePtr imageWithIcon(const std::string& name, Color color, double size);
ImagePtr imageWithIcon(const std::string& name, std::optional<Color> background, Color color, Size size);
std::string iconString(const std::string& name);
// The code point of a known icon, 0 for others.
char32_t codePoint(const std::string& name);
Font fontOfSize(double size);
// The icon name a picture of imageWithIcon was drawn from ("" for other pictures).
std::string iconName(const ImagePtr& image);
}  // namespace IconFont
