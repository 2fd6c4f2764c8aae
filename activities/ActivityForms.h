#pragma once

// Registers the activity forms in the host's table of form factories
// ("Activity1" ...), so the host can open them by number.

void RegisterActivityForms();
