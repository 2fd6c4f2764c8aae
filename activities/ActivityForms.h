// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Registers the activity forms in the host's table of form factories
// ("Activity1" ...), so the host can open them by number.

class TFormFactories;

void RegisterActivityForms(TFormFactories& forms);
