#pragma once
// A text label: its text drawn in its element's rectangle.  fontSize is in canvas units (the
// draw list gives pixels).  Text is not shrunk to fit: bestFit is kept for scene files and
// must stay off.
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
