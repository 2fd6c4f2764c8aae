#pragma once

// Errors raised by the data layer's own containers and converters: a text that
// is not a valid value for its property, and a bad index or duplicate in one of
// the string or integer lists.

#include "platform/Exception.h"

QUILO_DECLARE_EXCEPTION(EConvertError, Exception);
QUILO_DECLARE_EXCEPTION(EStringListError, Exception);
