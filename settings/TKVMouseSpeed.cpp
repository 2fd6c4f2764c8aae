// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/TKVMouseSpeed.h"

// Qt gives programs no access to the pointer speed, and Wayland keeps it for
// the compositor alone; the program therefore leaves the user's speed as it is.
bool TKVMouseSpeed::Available() { return false; }

int TKVMouseSpeed::Get() { return DefaultSpeed; }

bool TKVMouseSpeed::Set(int) { return false; }
