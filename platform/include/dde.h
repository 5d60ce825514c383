// The classic header of dynamic data exchange.
#pragma once
#include "win16/dde.h"
