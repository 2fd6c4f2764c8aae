// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Registers the data layer's persistent classes by name, so that the XML
// reader can create the objects that files name. Safe to call more than once.
void RegisterPersistentClasses();
