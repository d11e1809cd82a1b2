#pragma once
// The singleton template lives in the engine layer (engine/base/Singleton.h); game code includes it here.
#include "engine/base/Singleton.h"
