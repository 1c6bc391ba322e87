#pragma once

#include <QPainterPath>

namespace quorvel::resources {

// The classic pointer arrow with its tip at (0, 0), 15 wide and 25 tall.
QPainterPath arrow_path();

}  // namespace quorvel::resources
