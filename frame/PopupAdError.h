#pragma once

#include "frame/PopupBase.h"

// The ad-failure popup; nothing opens it yet.
class PopupAdError : public PopupBase {};
