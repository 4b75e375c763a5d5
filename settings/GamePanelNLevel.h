#pragma once

#include "home/LevelChangerView.h"

// The settings popup's N stepper: the home screen's, so both keep one stored N within
// the same bounds. Showing again on enabling picks up a change made on the home screen.
class GamePanelNLevel : public LevelChangerView {};
