#include "frame/FrameComponents.h"

#include "platform/scene/ComponentRegistry.h"

void FrameComponents::Register()
{
}
