#pragma once
// A text label: its text drawn in its element's rectangle, broken into lines between words.
// fontSize is in canvas units (the draw list gives pixels).  With bestFit the font is drawn
// smaller where a word would not fit the rectangle's width, so a figure never breaks across
// lines.
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/text_alignment.h"

namespace ch {

class TextLabel : public Graphic {
  CH_COMPONENT(TextLabel)
 public:
  std::string text;
  int fontSize = 14;
  TextAlignment alignment{};
  bool bestFit = false;
};

}  // namespace ch
