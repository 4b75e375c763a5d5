// Built only by the layer test, with the interface layer's include roots: the game's
// headers are out of its sight, so this include must fail to compile.
#include "engine/NBackExam.h"
