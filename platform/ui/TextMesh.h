#pragma once

#include "platform/ui/Text.h"

// A label placed in the scene rather than laid out by a canvas: a text mesh. It has
// the settings and the drawing of a label; only its kind differs, so components that
// drive a text mesh find this one and not a canvas label.
class TextMesh : public Text {};
