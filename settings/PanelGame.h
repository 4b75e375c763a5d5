#pragma once

#include "platform/scene/Component.h"

// Marks the settings popup's game panel, which carries the game setting controls.
class PanelGame : public Component {};
