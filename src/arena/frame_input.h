#pragma once
// The record lives with the keyboard (platform/frame_input.h), so that
// input sources below the arena can produce it.
#include "platform/frame_input.h"
