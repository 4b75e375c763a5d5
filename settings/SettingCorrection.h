#pragma once

#include "settings/GamePanelCorrection.h"

// The one-page view's correction switch: the game panel's, standing on its own.
class SettingCorrection : public GamePanelCorrection {};
