#pragma once

// A flight file that reaches for the design file's layer: not below flight/.
#include "designfile/DesignFile.h"
