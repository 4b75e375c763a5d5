#pragma once

// The interface layer must not know the game: the layer check rejects this include.
#include "engine/NBackExam.h"
