#pragma once

// The provider container: providers, refs, notifiers, asynchronous values and the widget binding.
#include "core/state/consumer.h"
#include "core/state/provider_container.h"
