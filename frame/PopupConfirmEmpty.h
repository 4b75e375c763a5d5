#pragma once

#include "frame/PopupConfirm.h"

// The component of the two-button dialog; it adds nothing.
class PopupConfirmEmpty : public PopupConfirm {};
