// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Event types of the sound components: a plain notification with its sender,
// and a progress notification that also carries a position in milliseconds.

#include "platform/TComponent.h"

#include <cstdint>
#include <functional>

using TKVNotifyEvent = std::function<void(TComponent* sender)>;
using TKVProgressEvent = std::function<void(TComponent* sender, int32_t position)>;
