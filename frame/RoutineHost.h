#pragma once

#include "frame/MonoSingletonBase.h"

// A persistent object on which plain objects run routines, since routines need a
// component to run on.
class RoutineHost : public MonoSingletonBase<RoutineHost> {};
